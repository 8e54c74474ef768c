/*
 * Builds a state machine from names and turns it into indexes that animators can step through.
 * State names are resolved as soon as a transition is added, so both states must exist by then;
 * parameter names wait for Prepare, so a condition may name a parameter that is added later.
 * Prepare also rules out transitions that cannot work and builds byState_, the lists
 * TransitionsFrom returns. It runs on a const controller shared by animators, which is why the
 * resolved fields are mutable.
 */
#include "platform/engine/anim/AnimatorController.h"

#include <cmath>

#include "platform/engine/Console.h"

namespace engine {

// The condition calls return the transition so that they can be chained, and all conditions
// collected this way must hold together. They do not reset prepared_, so they belong before the
// controller's first use.
AnimatorTransition& AnimatorTransition::If(std::string p) {
    conditions.push_back({AnimatorConditionMode::If, std::move(p), 0});
    return *this;
}
AnimatorTransition& AnimatorTransition::IfNot(std::string p) {
    conditions.push_back({AnimatorConditionMode::IfNot, std::move(p), 0});
    return *this;
}
AnimatorTransition& AnimatorTransition::Greater(std::string p, float v) {
    conditions.push_back({AnimatorConditionMode::Greater, std::move(p), v});
    return *this;
}
AnimatorTransition& AnimatorTransition::Less(std::string p, float v) {
    conditions.push_back({AnimatorConditionMode::Less, std::move(p), v});
    return *this;
}
// The value is kept as a float and rounded back when tested, which is exact up to 16777216 either
// side of zero.
AnimatorTransition& AnimatorTransition::Equals(std::string p, int v) {
    conditions.push_back({AnimatorConditionMode::Equals, std::move(p), static_cast<float>(v)});
    return *this;
}
AnimatorTransition& AnimatorTransition::NotEqual(std::string p, int v) {
    conditions.push_back({AnimatorConditionMode::NotEqual, std::move(p), static_cast<float>(v)});
    return *this;
}
// Values above 1 are allowed and count whole runs of a looping state; negative or non-finite ones
// fall back to the end of the first run.
AnimatorTransition& AnimatorTransition::ExitTime(float t) {
    hasExitTime = true;
    exitTime = std::isfinite(t) && t >= 0 ? t : 1.f;
    return *this;
}
AnimatorTransition& AnimatorTransition::ToSelf(bool allowed) {
    canTransitionToSelf = allowed;
    return *this;
}

AnimatorController::AnimatorController(std::string n) : name(std::move(n)) {}

AnimatorStateDesc& AnimatorController::AddState(std::string stateName, float length, bool loop, AnimationClipPtr clip) {
    prepared_ = false;
    // The duplicate is still appended, but FindState returns the first match, so transitions and
    // Play cannot reach it by name.
    if (FindState(stateName) >= 0)
        LogWarning("animator controller '" + name + "': state '" + stateName + "' is added twice; the first one is used");
    if (!std::isfinite(length) || length < 0) length = 0;
    // A length of 0 with a 0.8 s clip gives 0.8; with no clip, or an empty one, it gives 1.
    // Invalid lengths were turned into 0 above and take the same path.
    if (length == 0) length = clip && clip->length() > 0 ? clip->length() : 1.f;
    states_.push_back({std::move(stateName), length, 1.f, loop, std::move(clip)});
    if (!defaultSet_ && defaultState_ < 0) defaultState_ = 0;
    // States sit in a deque, so this reference stays good while more states are added and can be
    // used to set the speed.
    return states_.back();
}

// The state must already have been added. On failure the earlier default stays in place.
bool AnimatorController::SetDefaultState(std::string_view stateName) {
    const int s = FindState(stateName);
    if (s < 0) {
        LogWarning("animator controller '" + name + "': no state '" + std::string(stateName) + "' to start in");
        return false;
    }
    defaultState_ = s;
    defaultSet_ = true;
    return true;
}

// Parameters sit in a vector, so the returned reference holds only until the next AddParameter;
// set the default values straight away. Animators copy them in Rebind.
AnimatorParameter& AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type) {
    prepared_ = false;
    if (FindParameter(paramName) >= 0)
        LogWarning("animator controller '" + name + "': parameter '" + paramName + "' is added twice");
    AnimatorParameter p;
    p.name = std::move(paramName);
    p.type = type;
    parameters_.push_back(std::move(p));
    return parameters_.back();
}

// The transition is stored even when its target is unknown, so the caller still has an object to
// chain conditions on; valid keeps it from firing.
AnimatorTransition& AnimatorController::AddTransitionIndex(int from, int to, std::string_view toName) {
    prepared_ = false;
    AnimatorTransition& t = transitions_.emplace_back();
    t.from = from;
    t.to = to;
    if (to < 0) {
        LogWarning("animator controller '" + name + "': transition to unknown state '" + std::string(toName) + "'");
        t.valid = false;
    }
    return t;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    const int f = FindState(from);
    AnimatorTransition& t = AddTransitionIndex(f, FindState(to), to);
    // FindState's -1 for an unknown source is the same value as kAnyState. Clearing valid is what
    // stops such a transition from firing out of every state.
    if (f < 0) {
        LogWarning("animator controller '" + name + "': transition from unknown state '" + std::string(from) + "'");
        t.valid = false;
    }
    return t;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    return AddTransitionIndex(AnimatorTransition::kAnyState, FindState(to), to);
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == paramName) return static_cast<int>(i);
    return -1;
}

// Works once until a state, parameter or transition is added. valid is only ever cleared here,
// never set again.
void AnimatorController::Prepare() const {
    if (prepared_) return;
    prepared_ = true;
    for (const AnimatorTransition& t : transitions_) {
        // With nothing to wait for, such a transition would pass Holds at once and fire on the
        // first step.
        if (t.conditions.empty() && !t.hasExitTime) {
            LogWarning("animator controller '" + name + "': a transition to '" +
                       (t.to >= 0 ? states_[static_cast<size_t>(t.to)].name : std::string("?")) +
                       "' has neither conditions nor an exit time; it never fires");
            t.valid = false;
        }
        for (const AnimatorCondition& c : t.conditions) {
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0) {
                LogWarning("animator controller '" + name + "': a transition uses unknown parameter '" + c.parameter + "'");
                t.valid = false;
                // Goes on with the remaining conditions, so that all problems of a transition are
                // logged in one go.
                continue;
            }
            const AnimatorParameterType type = parameters_[static_cast<size_t>(c.parameterIndex)].type;
            bool fits = true;
            // These pairs match the fields that Holds reads. Equals and NotEqual compare the int
            // field, which SetFloat never fills, and a trigger can be tested only for being set.
            switch (c.mode) {
                case AnimatorConditionMode::If: fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger; break;
                case AnimatorConditionMode::IfNot: fits = type == AnimatorParameterType::Bool; break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less: fits = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float; break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual: fits = type == AnimatorParameterType::Int; break;
            }
            if (!fits) {
                LogWarning("animator controller '" + name + "': condition on '" + c.parameter +
                           "' does not fit the parameter's type; the transition never fires");
                t.valid = false;
            }
        }
    }
    // Two passes per state put the any-state transitions first, each group in the order added.
    // With states A (0) and B (1), transition 0 from A to B and transition 1 from any state to A,
    // the lists are {1, 0} for A and {1} for B. Invalid transitions are listed too, and the
    // animator skips them.
    byState_.assign(states_.size(), {});
    for (size_t s = 0; s < states_.size(); ++s) {
        for (size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].from == AnimatorTransition::kAnyState) byState_[s].push_back(static_cast<int>(i));
        for (size_t i = 0; i < transitions_.size(); ++i)
            if (transitions_[i].from == static_cast<int>(s)) byState_[s].push_back(static_cast<int>(i));
    }
}

// Calling Prepare here rebuilds the lists if the controller grew since. The returned reference
// lasts until the next rebuild; an index outside the states gets the shared empty list.
const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    static const std::vector<int> none;
    Prepare();
    if (state < 0 || static_cast<size_t>(state) >= byState_.size()) return none;
    return byState_[static_cast<size_t>(state)];
}

}  // namespace engine
