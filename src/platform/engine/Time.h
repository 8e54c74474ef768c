#pragma once
#include <cstdint>

namespace engine {

/// Clocks of the running engine. Frame time is the real frame time, capped at maximumDeltaTime, times
/// the time scale; unscaled values ignore the scale; realtime is wall time since the run began.
class Time {
public:
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double realtimeSinceStartup() const { return realtime_; }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// Changes the physics step at run time (for example to 0.0334 s on slow devices).
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 1e-4f ? dt : 1e-4f; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class Engine;
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0, realtime_ = 0;
    double fixedTime_ = 0, accumulator_ = 0;
    float fixedDeltaTime_ = 0.02f, timeScale_ = 1.f, maximumDeltaTime_ = 1.f / 3.f;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
