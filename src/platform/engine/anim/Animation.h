#pragma once
// The simple animation player: a set of named clips, one playing at a time. Play(name) starts a clip
// (a clip that is already playing goes on; Stop rewinds), the clip's wrap mode decides what happens
// at its end, and the clip's keys are sampled onto the object and its children each frame. With
// playAutomatically the default clip starts each time the component becomes enabled and active.
// Disabling the component or its object freezes the pose; enabling goes on from there.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/AnimationSystem.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }
    float length() const { return clip_->length(); }
    /// Seconds since the clip started; past the length for looping clips.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);

    /// Playback rate; negative plays backwards.
    float speed = 1;
    /// Taken from the clip when added; may be changed per player.
    WrapMode wrapMode = WrapMode::Once;

private:
    friend class Animation;
    std::string name_;
    AnimationClipPtr clip_;
    double time_ = 0;
    bool startEvents_ = true;
    ClipBinding binding_;
};

class Animation : public Component {
public:
    /// The default clip (added under its own name if it is not added already).
    AnimationClipPtr clip;
    bool playAutomatically = true;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;

    void AddClip(AnimationClipPtr clip);
    void AddClip(AnimationClipPtr clip, std::string name);
    void RemoveClip(std::string_view name);
    AnimationClipPtr GetClip(std::string_view name) const;
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    /// The state of a clip by name, or null.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays the named clip, stopping the one that played; false (and a log line, once per name)
    /// for a name this player does not have.
    bool Play(std::string_view name);
    /// Stops and rewinds; the pose stays where it is.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    /// Applies the current clip's pose at its current time now.
    void Sample();

    bool isPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    /// The clip that plays or played last, or null.
    AnimationState* currentState() const { return current_; }
    /// Time of the current clip over its length; 0 when none plays.
    float normalizedTime() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Animation() override;

private:
    friend class AnimationSystem;
    void Step(float dt, float unscaledDt, int64_t frame);
    void UpdateActive();
    void WarnOnce(std::string_view what, std::string_view name);
    AnimationState& Ensure(const AnimationClipPtr& c, std::string name);

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationState* current_ = nullptr;
    bool playing_ = false;
    int64_t playFrame_ = -1;  // a clip started during a frame shows its first pose that frame
    std::vector<std::string> warned_;
    AnimationSystem* system_ = nullptr;
    int activeSlot_ = -1;
};

}  // namespace engine
