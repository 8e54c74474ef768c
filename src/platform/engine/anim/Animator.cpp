/*
 * Runs a controller's state machine for one object. SetController prepares the controller and
 * calls Rebind, which fills values_ with one entry per parameter and enters the default state;
 * Play and fired transitions start their states through the same Enter. While the animator is
 * listed with the AnimationSystem, Step advances the normalized clock, looks for the first
 * transition that may fire and samples the pose of the state that results. Setters, getters and
 * conditions share values_, which is indexed like the controller's parameters.
 */
#include "platform/engine/anim/Animator.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

namespace {
int64_t CurrentFrame() { return Engine::Current().time().frameCount(); }
}  // namespace

// An animator can die while still listed, even from an event in its own Step, so it takes itself
// off the list here.
Animator::~Animator() {
    if (system_ && activeSlot_ >= 0) system_->animators_.Remove(activeSlot_);
}

// The key, not the message, decides what counts as a repeat: Play and parameter calls share
// "#nocontroller", so only the first of them is logged, while the "state:" and "param:" prefixes
// keep a state and a parameter of the same name apart.
void Animator::WarnOnce(std::string message, std::string_view key) const {
    for (const auto& w : warned_)
        if (w == key) return;
    warned_.emplace_back(key);
    LogWarning("animator on '" + name() + "': " + message);
}

// A null controller is accepted: Rebind then leaves state_ at -1 and the animator comes off the
// list.
void Animator::SetController(AnimatorControllerPtr c) {
    controller_ = std::move(c);
    binding_ = {};
    if (controller_) {
        controller_->Prepare();
        if (controller_->defaultState() < 0) WarnOnce("controller '" + controller_->name + "' has no states", "#nostates");
    }
    Rebind();
}

// state_ drops to -1 first, so an animator without a controller or without states ends up idle.
// The values are pushed in parameter order, because Param and Holds use one index for both arrays.
void Animator::Rebind() {
    needsRebind_ = false;
    values_.clear();
    state_ = -1;
    if (controller_) {
        for (const AnimatorParameter& p : controller_->parameters())
            values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
        if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0);
    }
    UpdateActive();
}

// A non-finite start time becomes 0, since a NaN would stay in the clock through every later step.
// enterFrame_ holds the clock still for the rest of this frame, and startEvents_ makes the next
// sampling include events at the starting time itself.
void Animator::Enter(int state, double normalizedTime) {
    state_ = state;
    normalizedTime_ = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
    enterFrame_ = CurrentFrame();
    startEvents_ = true;
}

void Animator::Awake() {
    system_ = &gameObject().engine().GetSystem<AnimationSystem>();
    if (needsRebind_) Rebind();
}

// A rebind is pending here after the object was deactivated, or if no controller was ever set.
void Animator::OnEnable() {
    if (needsRebind_) Rebind();
    UpdateActive();
}

// This only marks the reset. The rebind itself waits until OnEnable or Play, so the old state can
// still be queried in the meantime.
void Animator::OnDisable() {
    // Switching the object off resets the machine; disabling only the component freezes it.
    if (!gameObject().activeInHierarchy() && !keepStateOnDisable) needsRebind_ = true;
    UpdateActive();
}

// Without system_, which Awake sets, there is no list to join; OnEnable calls this again, so a
// controller set early is still picked up.
void Animator::UpdateActive() {
    if (!system_) return;
    if (controller_ && state_ >= 0 && isActiveAndEnabled())
        system_->animators_.Add(this, activeSlot_);
    else
        system_->animators_.Remove(activeSlot_);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!controller_) {
        WarnOnce("Play('" + std::string(stateName) + "') without a controller", "#nocontroller");
        return;
    }
    const int s = controller_->FindState(stateName);
    if (s < 0) {
        WarnOnce("no state named '" + std::string(stateName) + "'", std::string("state:") + std::string(stateName));
        return;
    }
    // A pending rebind has to run now; left for OnEnable, it would replace the state entered below
    // with the default one.
    if (needsRebind_) Rebind();
    Enter(s, normalizedTime);
    UpdateActive();
}

// Turns a name into an index that is valid for both parameters() and values_. A trigger may be
// read as a bool but not written as one, so GetBool works on triggers while SetBool on one is
// refused.
int Animator::Param(std::string_view paramName, AnimatorParameterType type, bool write) const {
    if (!controller_) {
        WarnOnce("parameter '" + std::string(paramName) + "' used without a controller", "#nocontroller");
        return -1;
    }
    const int i = controller_->FindParameter(paramName);
    if (i < 0) {
        WarnOnce("no parameter named '" + std::string(paramName) + "'", std::string("param:") + std::string(paramName));
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters()[static_cast<size_t>(i)].type;
    const bool readsTrigger = !write && type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger;
    if (actual != type && !readsTrigger) {
        WarnOnce("parameter '" + std::string(paramName) + "' is of another type", std::string("type:") + std::string(paramName));
        return -1;
    }
    // A parameter added to the controller after the last Rebind has no value yet.
    if (static_cast<size_t>(i) >= values_.size()) return -1;
    return i;
}

void Animator::SetBool(std::string_view n, bool v) {
    if (int i = Param(n, AnimatorParameterType::Bool, true); i >= 0) values_[static_cast<size_t>(i)].b = v;
}
void Animator::SetInteger(std::string_view n, int v) {
    if (int i = Param(n, AnimatorParameterType::Int, true); i >= 0) values_[static_cast<size_t>(i)].i = v;
}
// A NaN would fail Greater and Less alike, so non-finite values are stored as 0.
void Animator::SetFloat(std::string_view n, float v) {
    if (int i = Param(n, AnimatorParameterType::Float, true); i >= 0)
        values_[static_cast<size_t>(i)].f = std::isfinite(v) ? v : 0.f;
}
// Triggers live in the same field as bools, which lets the If condition test both kinds in one
// way.
void Animator::SetTrigger(std::string_view n) {
    if (int i = Param(n, AnimatorParameterType::Trigger, true); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view n) {
    if (int i = Param(n, AnimatorParameterType::Trigger, true); i >= 0) values_[static_cast<size_t>(i)].b = false;
}
// An unusable name reads as false here, and as 0 in the two getters below.
bool Animator::GetBool(std::string_view n) const {
    const int i = Param(n, AnimatorParameterType::Bool, false);
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
int Animator::GetInteger(std::string_view n) const {
    const int i = Param(n, AnimatorParameterType::Int, false);
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
float Animator::GetFloat(std::string_view n) const {
    const int i = Param(n, AnimatorParameterType::Float, false);
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.f;
}
// Logs nothing for an unknown name, unlike the getters, so it suits probing.
bool Animator::HasParameter(std::string_view n) const { return controller_ && controller_->FindParameter(n) >= 0; }

// The view points into the controller's state description, so it must not outlive the controller.
std::string_view Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states()[static_cast<size_t>(state_)].name;
}

bool Animator::IsName(std::string_view stateName) const {
    return state_ >= 0 && currentStateName() == stateName;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!controller_ || state_ < 0) return {};
    const AnimatorStateDesc& s = controller_->states()[static_cast<size_t>(state_)];
    return {s.name, normalizedTime(), s.length, s.loop};
}

// Step divides by this. AddState leaves no zero length, but a builder can still change the state
// it gets back.
double Animator::StateLength(int state) const {
    const float len = controller_->states()[static_cast<size_t>(state)].length;
    return len > 0 ? len : 1.0;
}

// Every condition must hold, and an empty list holds, which is how a transition with only an exit
// time fires. Call it only for valid transitions: in others parameterIndex may still be -1.
bool Animator::Holds(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameterIndex)];
        const AnimatorParameterType type = controller_->parameters()[static_cast<size_t>(c.parameterIndex)].type;
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = v.b; break;
            case AnimatorConditionMode::IfNot: ok = !v.b; break;
            case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
            case AnimatorConditionMode::Less: ok = number < c.threshold; break;
            // The int to compare with is stored as a float, so it is rounded back first: 3 is kept
            // as 3.0 and compared as 3.
            case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

// n0 and n1 count state lengths, not seconds. They are scaled by the clip's own length, so the
// clip stretches to fill the state: in a 2 s state, a 0.5 s clip at n1 = 0.5 is sampled at 0.25 s.
void Animator::SampleState(double n0, double n1, bool includeFrom) {
    const AnimatorStateDesc& s = controller_->states()[static_cast<size_t>(state_)];
    if (!s.clip) return;
    const AnimationClip& c = *s.clip;
    const WrapMode wrap = s.loop ? WrapMode::Loop : WrapMode::ClampForever;
    const double len = c.length();
    c.Sample(gameObject(), c.LocalTime(n1 * len, wrap), binding_);
    // Events come after the pose, and last of all, because a handler may destroy this animator.
    // Backward play (n1 below n0) fires none.
    if (!c.events().empty() && n1 >= n0) c.FireEvents(Ref<GameObject>(&gameObject()), n0 * len, n1 * len, wrap, includeFrom);
}

void Animator::Step(float dt, float unscaledDt, int64_t frame) {
    if (!controller_ || state_ < 0) return;
    double step = (updateMode == AnimationUpdateMode::UnscaledTime ? unscaledDt : dt) * static_cast<double>(speed);
    // A state entered earlier in this frame is shown at its starting time before its clock moves.
    if (frame == enterFrame_) step = 0;
    const AnimatorStateDesc& st = controller_->states()[static_cast<size_t>(state_)];
    const double n0 = normalizedTime_;
    // For example, a step of 0.1 s in a 0.8 s state at speed 1 adds 0.125.
    const double n1 = n0 + step * st.speed / StateLength(state_);
    normalizedTime_ = n1;

    for (int index : controller_->TransitionsFrom(state_)) {
        const AnimatorTransition& t = controller_->transitions()[static_cast<size_t>(index)];
        if (!t.valid) continue;
        // Without this check, an any-state transition on a bool that stays true would restart its
        // target every frame.
        if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf) continue;
        if (t.hasExitTime) {
            const double e = t.exitTime;
            // For a looping state an exit time below 1 applies to each run. The floor comparison
            // catches a step that jumps over it: with e = 0.9, n0 = 0.85 and n1 = 1.05 the
            // fraction is only 0.05, but a run has ended, so it counts as reached. Otherwise total
            // time decides, so e = 2 in a loop waits for two full runs.
            const bool reached = st.loop && e < 1 ? (n1 - std::floor(n1) >= e || std::floor(n1) > std::floor(n0)) : n1 >= e;
            if (!reached) continue;
        }
        if (!Holds(t)) continue;
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters()[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(c.parameterIndex)].b = false;  // the transition uses the trigger up
        // Time past the exit point is not carried over; the new state starts at 0.
        Enter(t.to, 0);
        // The sampling below already covers the events at time 0; with the flag left set they
        // would fire again next frame.
        startEvents_ = false;
        SampleState(0, 0, true);  // the new state's first pose; may destroy this animator
        return;
    }
    // The flag is copied and cleared beforehand because members must not be touched after
    // SampleState, whose events may destroy this animator.
    const bool first = startEvents_;
    startEvents_ = false;
    SampleState(n0, n1, first);
}

}  // namespace engine
