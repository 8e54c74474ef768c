#pragma once
// The jam's swipe input: a press and a release on the world give two points; a swipe longer than
// `swipeThreshold` world units sends the picked car along its own axis, anything shorter un-picks it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class PlayerMovement : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<PlayerMovement>> instance{};
    static PlayerMovement* Get() { return instance.Get().Get(); }

    /// World points of the press and the release; the zero vector means "not set".
    engine::Vec3 startPosition{0.f}, endPosition{0.f};
    engine::Ref<engine::GameObject> CurrentCar;
    /// Off until the level is activated.
    bool play = false;
    /// The main camera object.
    engine::Ref<engine::GameObject> cam;
    /// World units (X or Y) a swipe must exceed to move a car.
    float swipeThreshold = 2.f;

    void Awake() override;
    void Update() override;

    /// Sends the picked car off in direction `d` (+1 or -1) and drops the pick.
    void StarMove(int d);
    /// The world point of a screen point as the swipe measures it.
    engine::Vec3 WorldPoint(engine::Vec2 screen) const;

private:
    void Cancel();
};

}  // namespace velmorin
