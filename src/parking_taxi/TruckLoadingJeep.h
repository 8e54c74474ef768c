#pragma once
// On the jeep of a truck level: at the loading zone the jeep is taken out of the player's hands and
// lined up with the truck. Zone "loading": the ramp slides out and swings down, then the jeep drives
// up by itself. Zone "loading2": the truck tilts its deck down (its animation), the jeep drives up,
// and the truck lifts it back. Either way the loading camera hands over to the scene's first extra
// camera when the loading ends.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin {

class TruckLoadingJeep : public engine::Component {
public:
    /// The throttle the jeep climbs with.
    static constexpr float kClimbThrottle = 0.4f;

    engine::Ref<engine::GameObject> loadingPlank;
    /// Local position and rotation of the lowered ramp.
    engine::Vec3 plankPos{0.f};
    engine::Vec3 plankRot{0.f};
    /// Local x and z the jeep is put at, and the rotation it turns to.
    engine::Vec3 playertargetPos{0.f};
    engine::Vec3 playertargetRos{0.f};
    engine::Ref<engine::Rigidbody> rb;
    /// The loading camera; off until a loading starts.
    engine::Ref<engine::GameObject> Camera_;
    /// The truck's animator ("Truck_Loading", "Truck_Loading_Return").
    engine::Ref<engine::GameObject> Truck_Anim;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Car_Move();
    void Animator_back();
    void KinematicTrue();
    void KinematicTrue2();

private:
    void LineUp(engine::GameObject& zone);
    void NewCam(bool on);
};

}  // namespace velmorin
