#pragma once
// Runs an AnimatorController on an object: the current state's clock, parameters set by scripts,
// and transitions (any-state ones first, then the current state's, the first that holds fires; one
// per frame). A trigger stays set until a transition that uses it fires, which consumes it.
// Unknown state or parameter names are logged once per animator and ignored.
//
// Disabling the component freezes the pose and state; deactivating the object returns it to the
// default state with default parameters when it comes back (unless keepStateOnDisable).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/anim/AnimationSystem.h"
#include "platform/engine/anim/AnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
    std::string_view name;
    /// Time in the state over its length: 1 at the end of one run, past 1 for loops.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
public:
    float speed = 1;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;
    bool keepStateOnDisable = false;

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    /// Switches to a state at once, starting at `normalizedTime`.
    void Play(std::string_view stateName, float normalizedTime = 0);

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Empty when there is no controller.
    std::string_view currentStateName() const;
    float normalizedTime() const { return static_cast<float>(normalizedTime_); }
    bool IsName(std::string_view stateName) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    /// Back to the default state and the default parameter values.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    friend class AnimationSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void Step(float dt, float unscaledDt, int64_t frame);
    void UpdateActive();
    void Enter(int state, double normalizedTime);
    bool Holds(const AnimatorTransition& t) const;
    void SampleState(double fromSeconds, double toSeconds, bool includeFrom);
    double StateLength(int state) const;
    /// Parameter index by name, checking its type; logs once and returns -1 when unusable.
    int Param(std::string_view name, AnimatorParameterType type, bool write) const;
    void WarnOnce(std::string message, std::string_view key) const;

    AnimatorControllerPtr controller_;
    std::vector<Value> values_;
    int state_ = -1;
    double normalizedTime_ = 0;
    int64_t enterFrame_ = -1;  // a state entered during a frame shows its first pose that frame
    bool startEvents_ = true;
    bool needsRebind_ = true;
    ClipBinding binding_;
    mutable std::vector<std::string> warned_;
    AnimationSystem* system_ = nullptr;
    int activeSlot_ = -1;
};

}  // namespace engine
