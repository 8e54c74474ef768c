#pragma once
// On the taxi: the ride. At the pick-up stop the taxi stands for 5 s under a fixed view while the
// passengers walk to it and board; at the drop-off they get out and the level is won 5 s later,
// with effects from the second second on.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class Taxi_Pick_Drop : public engine::Component {
public:
    engine::Ref<engine::GameObject> Outer_Camera;
    engine::Ref<engine::GameObject> Inner_Camera;
    engine::Ref<engine::GameObject> Camera_pos;
    engine::Ref<engine::GameObject> black_screen;
    engine::Ref<engine::GameObject> Car_Sounds;
    engine::Ref<engine::GameObject> Pick_Passenger;
    engine::Ref<engine::GameObject> Pick_Point;
    engine::Ref<engine::GameObject> Drop_Passenger;
    bool Cam_Pos = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Regain_Control();
    void Celebrate();
    void Arrived();

private:
    void Freeze(engine::GameObject& stop);
    void Viewpoint(engine::GameObject& stop);
    void PlaceInnerCamera();
};

}  // namespace velmorin
