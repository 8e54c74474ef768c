/*
 * Plays one named clip at a time on an object and its children. Play picks a state and
 * UpdateActive puts the player on the AnimationSystem's list; Step then moves the state's clock,
 * samples the clip at the wrapped time and fires the events passed. Listing depends on playing_,
 * current_ and the component being enabled, so a change to any of these must be followed by
 * UpdateActive. current_ points into states_, whose elements are held by unique_ptr and so stay in
 * place as clips are added.
 */
#include "platform/engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

// NaN or infinity becomes 0, since a bad value in time_ would stay there through every later step.
void AnimationState::SetTime(float seconds) { time_ = std::isfinite(seconds) ? seconds : 0.0; }

// Not wrapped: 5 s into a looping 2 s clip gives 2.5. A clip without length gives 0 instead of
// dividing by zero.
float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.f;
}

void AnimationState::SetNormalizedTime(float t) { SetTime(t * length()); }

Animation::~Animation() {
    if (system_ && activeSlot_ >= 0) system_->animations_.Remove(activeSlot_);
}

// A name already in use keeps its state object, with its time and speed, and only takes over the
// new clip. The binding is cleared because its targets were resolved for the old clip's tracks.
AnimationState& Animation::Ensure(const AnimationClipPtr& c, std::string stateName) {
    for (auto& s : states_)
        if (s->name_ == stateName) {
            if (s->clip_ != c) {
                s->clip_ = c;
                s->wrapMode = c->wrapMode;
                s->binding_ = {};
            }
            return *s;
        }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(stateName);
    s->clip_ = c;
    s->wrapMode = c->wrapMode;
    states_.push_back(std::move(s));
    return *states_.back();
}

void Animation::AddClip(AnimationClipPtr c) {
    if (!c) {
        LogWarning("animation on '" + name() + "': cannot add an empty clip");
        return;
    }
    std::string n = c->name;
    Ensure(c, std::move(n));
}

void Animation::AddClip(AnimationClipPtr c, std::string stateName) {
    if (!c) {
        LogWarning("animation on '" + name() + "': cannot add an empty clip");
        return;
    }
    Ensure(c, std::move(stateName));
}

void Animation::RemoveClip(std::string_view stateName) {
    for (auto it = states_.begin(); it != states_.end(); ++it)
        if ((*it)->name_ == stateName) {
            // current_ must be cleared and the player taken off the list before the erase below
            // frees the state.
            if (current_ == it->get()) {
                current_ = nullptr;
                playing_ = false;
                UpdateActive();
            }
            states_.erase(it);
            return;
        }
}

AnimationState* Animation::GetState(std::string_view stateName) const {
    for (const auto& s : states_)
        if (s->name_ == stateName) return s.get();
    return nullptr;
}

AnimationClipPtr Animation::GetClip(std::string_view stateName) const {
    AnimationState* s = GetState(stateName);
    return s ? s->clip_ : nullptr;
}

void Animation::WarnOnce(std::string_view what, std::string_view key) {
    for (const auto& w : warned_)
        if (w == key) return;
    warned_.emplace_back(key);
    LogWarning("animation on '" + name() + "': " + std::string(what));
}

bool Animation::Play() {
    if (!clip) {
        WarnOnce("no default clip to play", "");
        return false;
    }
    AnimationState* s = GetState(clip->name);
    // The name may be missing or may belong to a different clip; in both cases Ensure makes it
    // refer to the default clip.
    if (!s || s->clip_ != clip) s = &Ensure(clip, clip->name);
    return Play(s->name_);
}

bool Animation::Play(std::string_view stateName) {
    AnimationState* s = GetState(stateName);
    if (!s) {
        WarnOnce("no clip named '" + std::string(stateName) + "'", stateName);
        return false;
    }
    if (playing_ && current_ == s) return true;  // a clip that plays goes on
    // The clip being replaced is rewound, but the new one starts from its own time_, so a SetTime
    // made before Play is kept.
    if (current_ && current_ != s) current_->time_ = 0;
    current_ = s;
    playing_ = true;
    s->startEvents_ = true;
    // Step compares this with its own frame number and does not advance the clip in the frame it
    // was started.
    playFrame_ = Engine::Current().time().frameCount();
    UpdateActive();
    return true;
}

// current_ is kept, so Sample after Stop applies the pose at time 0.
void Animation::Stop() {
    if (current_) current_->time_ = 0;
    playing_ = false;
    UpdateActive();
}

void Animation::Stop(std::string_view stateName) {
    if (current_ && current_->name_ == stateName) {
        Stop();
        return;
    }
    if (AnimationState* s = GetState(stateName)) s->time_ = 0;
}

// Does not start or stop playback; setting startEvents_ lets events at time 0 fire again on the
// next step.
void Animation::Rewind() {
    if (!current_) return;
    current_->time_ = 0;
    current_->startEvents_ = true;
}

void Animation::Sample() {
    if (!current_) return;
    const AnimationClip& c = *current_->clip_;
    c.Sample(gameObject(), c.LocalTime(current_->time_, current_->wrapMode), current_->binding_);
}

bool Animation::IsPlaying(std::string_view stateName) const {
    return playing_ && current_ && current_->name_ == stateName;
}

float Animation::normalizedTime() const { return playing_ && current_ ? current_->normalizedTime() : 0.f; }

void Animation::Awake() {
    system_ = &gameObject().engine().GetSystem<AnimationSystem>();
    if (clip && !GetState(clip->name)) AddClip(clip);
}

// A player disabled in mid-clip still has playing_ set, so it skips Play and is only put back on
// the list, going on from its old time.
void Animation::OnEnable() {
    if (playAutomatically && clip && !playing_)
        Play();
    else
        UpdateActive();
}

void Animation::OnDisable() { UpdateActive(); }

void Animation::UpdateActive() {
    // Before Awake there is no list to join; playing_ stays set, and a later call adds the player.
    if (!system_) return;
    if (playing_ && current_ && isActiveAndEnabled())
        system_->animations_.Add(this, activeSlot_);
    else
        system_->animations_.Remove(activeSlot_);
}

void Animation::Step(float dt, float unscaledDt, int64_t frame) {
    AnimationState* s = current_;
    if (!s || !playing_) return;
    double step = updateMode == AnimationUpdateMode::UnscaledTime ? unscaledDt : dt;
    if (frame == playFrame_) step = 0;
    const AnimationClip& c = *s->clip_;
    const double len = c.length();
    const double t0 = s->time_;
    double t1 = t0 + step * s->speed;
    bool ends = false;
    // Only Once can end. With length 1, time 0.98 and a step of 0.05, 1.03 is cut to 1, so the
    // last pose is shown exactly and an event at 1 still fires. Backwards playback ends at 0, so
    // it needs a start time above 0. The other modes let time_ run on past the length.
    if (s->wrapMode == WrapMode::Once) {
        if (s->speed >= 0 && t1 >= len) {
            t1 = len;
            ends = true;
        } else if (s->speed < 0 && t1 <= 0) {
            t1 = 0;
            ends = true;
        }
    }
    s->time_ = t1;
    c.Sample(gameObject(), c.LocalTime(t1, s->wrapMode), s->binding_);
    // Playback that runs backwards fires no events.
    if (!c.events().empty() && t1 >= t0) {
        const bool first = s->startEvents_;
        s->startEvents_ = false;
        // An event may destroy this component, so the weak reference is checked before any member
        // is used again.
        Ref<Animation> self(this);
        c.FireEvents(Ref<GameObject>(&gameObject()), t0, t1, s->wrapMode, first);
        if (!self) return;
    }
    s->startEvents_ = false;
    // An event may have started another clip or stopped this one; only end what still plays.
    if (ends && playing_ && current_ == s && s->time_ == t1) {
        playing_ = false;
        s->time_ = 0;
        UpdateActive();
    }
}

}  // namespace engine
