#pragma once
// On the vehicle being loaded: at the loading zone it takes the vehicle out of the player's hands,
// lines it up with the truck's ramp, lowers the ramp if needed and drives the vehicle up at a fixed
// throttle, watched by a loading camera.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/Rigidbody.h"

namespace velmorin {

class TruckLoading : public engine::Component {
public:
    /// The truck's ramp.
    engine::Ref<engine::GameObject> loadingPlank;
    /// Local rotation of the lowered ramp, degrees.
    engine::Vec3 plankRot{0.f};
    /// Local x and z the vehicle is snapped to.
    engine::Vec3 playertargetPos{0.f};
    /// Local rotation the vehicle turns to, degrees.
    engine::Vec3 playertargetRos{0.f};
    engine::Ref<engine::Rigidbody> rb;
    /// The loading camera.
    engine::Ref<engine::GameObject> Camera_;
    /// The ramp is already down: drive up at once.
    bool car = false;

    /// Throttle of the climb up the ramp.
    static constexpr float kClimbThrottle = 0.4f;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Cam_Change();

private:
    void LineUp(engine::GameObject& zone);
    void DriveUp();
    void SetSounds(bool on);
};

}  // namespace velmorin
