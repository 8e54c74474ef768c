#pragma once
// The start of a race level: an animated camera flies over the course, a 7-second countdown shows,
// then the opponents set off along their paths and the player gets the controls.
// RaceLevel_Manager starts the race at once; RaceLevel_Manager1, 2 and 3 fly over for 24, 18 and
// 16 s first.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class RaceLevel_Manager : public engine::Component {
public:
    /// The opponents, each with a path mover.
    std::vector<engine::Ref<engine::GameObject>> Race_Cars;
    engine::Ref<engine::GameObject> Animated_Camera;
    /// The countdown display.
    engine::Ref<engine::GameObject> Counting;

    void Start() override;
    /// While the start runs, nothing else may hand the player the controls.
    void LateUpdate() override;
    void Animation_False();
    void Counting_False();

    /// Seconds of fly-over before the countdown; negative: none, the race starts at once.
    virtual float FlyOver() const { return -1.f; }
    static constexpr float kCountdown = 7.f;

protected:
    void StartOpponents();
    bool holding_ = false;
};

class RaceLevel_Manager1 : public RaceLevel_Manager {
public:
    float FlyOver() const override { return 24.f; }
};

class RaceLevel_Manager2 : public RaceLevel_Manager {
public:
    float FlyOver() const override { return 18.f; }
};

class RaceLevel_Manager3 : public RaceLevel_Manager {
public:
    float FlyOver() const override { return 16.f; }
};

}  // namespace velmorin
