#pragma once
// A state machine description for animators, built in code by scene builders and shared by every
// animator that uses it:
//
//   auto c = std::make_shared<engine::AnimatorController>("Door");
//   c->AddParameter("slide", engine::AnimatorParameterType::Bool);
//   c->AddState("Closed", 1.f, true);
//   c->AddState("Open", 0.8f, false, openClip);
//   c->AddTransition("Closed", "Open").If("slide");
//   c->AddTransition("Open", "Closed").IfNot("slide").ExitTime(1.f);
//
// The first state added is the default state unless SetDefaultState names another. Finish building
// before an animator uses the controller.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

enum class AnimatorConditionMode {
    If,        ///< bool true, or trigger set
    IfNot,     ///< bool false
    Greater,   ///< int or float above the threshold
    Less,      ///< int or float below the threshold
    Equals,    ///< int equal to the threshold
    NotEqual,  ///< int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    mutable int parameterIndex = -1;  // resolved when the controller is prepared
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorStateDesc {
    std::string name;
    /// Seconds at speed 1 (taken from the clip when 0).
    float length = 1;
    float speed = 1;
    bool loop = false;
    /// Optional keyed transforms sampled while the state plays.
    AnimationClipPtr clip;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalized time of the source state at which the transition may fire.
    float exitTime = 1;
    /// Any-state transitions only: may fire while the target state already plays.
    bool canTransitionToSelf = false;
    mutable bool valid = true;  // cleared when a state or condition is bad

    AnimatorTransition& If(std::string parameter);
    AnimatorTransition& IfNot(std::string parameter);
    AnimatorTransition& Greater(std::string parameter, float threshold);
    AnimatorTransition& Less(std::string parameter, float threshold);
    AnimatorTransition& Equals(std::string parameter, int value);
    AnimatorTransition& NotEqual(std::string parameter, int value);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& ToSelf(bool allowed = true);
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    std::string name;

    /// Adds a state; a length of 0 takes the clip's length (or 1 s without a clip).
    AnimatorStateDesc& AddState(std::string name, float length = 1, bool loop = false, AnimationClipPtr clip = nullptr);
    /// False (and a log line) when there is no such state.
    bool SetDefaultState(std::string_view name);
    AnimatorParameter& AddParameter(std::string name, AnimatorParameterType type);
    /// A transition between two named states; a name that is not a state is logged and the
    /// transition never fires.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    /// A transition from whatever state plays; checked before the current state's transitions.
    AnimatorTransition& AddAnyStateTransition(std::string_view to);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int defaultState() const { return defaultState_; }
    const std::deque<AnimatorStateDesc>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

    /// Resolves parameter names and checks the transitions (once; logs what is wrong).
    void Prepare() const;
    /// Indexes into transitions(): any-state ones first, then those of `state`, in the order added.
    const std::vector<int>& TransitionsFrom(int state) const;

private:
    AnimatorTransition& AddTransitionIndex(int from, int to, std::string_view toName);

    std::deque<AnimatorStateDesc> states_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = -1;
    bool defaultSet_ = false;
    // Filled by Prepare.
    mutable bool prepared_ = false;
    mutable std::vector<std::vector<int>> byState_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
