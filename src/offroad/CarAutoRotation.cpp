/*
 * Rolls the vehicle once around its Z axis while CarRotation is set. Each physics step holds the
 * roll camera and the roll gravity in place and advances RotationAngle; past 359 degrees the
 * vehicle is set upright, and the player camera, normal gravity and controls come back. Gravity is
 * changed on the shared physics world, so other bodies that use it feel the change until the roll
 * ends.
 */
#include "offroad/CarAutoRotation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

void CarAutoRotation::Awake() {
    if (!instance.Get()) instance = engine::Ref<CarAutoRotation>(this);
}

void CarAutoRotation::Start() {
    Player = gameObject().GetComponentInParent<vehicle::VehicleController>();
    Rb = gameObject().GetComponentInParent<engine::Rigidbody>();
}

// Switches the chase behaviour and the Camera on its object together; without an active player
// camera it does nothing.
void CarAutoRotation::SetPlayerCamera(bool on) {
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    vehicle::ChaseCamera* chase = m ? m->activePlayerCamera.Get() : nullptr;
    if (!chase) return;
    chase->SetEnabled(on);
    if (auto* camera = chase->gameObject().GetComponent<engine::Camera>()) camera->SetEnabled(on);
}

void CarAutoRotation::FixedUpdate() {
    if (!CarRotation) return;
    engine::Time& time = gameObject().engine().time();
    SetPlayerCamera(false);
    if (engine::GameObject* c = cam.Get()) c->SetActive(true);

    // One step covers fixedDeltaTime of game time, which is fixedDeltaTime / timeScale of real time:
    // the roll keeps its real-time pace in slow motion.
    const float scale = time.timeScale();
    // At time scale 0.5 a step of 0.02 s counts as 0.04 s. A scale of 0 adds nothing, which avoids
    // a division by zero.
    const float realStep = scale > 0 ? time.fixedDeltaTime() / scale : 0.f;
    RotationAngle += kRollSpeed * realStep;

    engine::Transform& t = transform();
    // Pitch and heading are read back each step, but the roll comes from RotationAngle, since an
    // angle read back from a rotation can wrap and would upset the end test.
    const engine::Vec3 e = t.eulerAngles();
    const engine::Quat rolled = engine::EulerDegrees(engine::Vec3(e.x, e.y, RotationAngle));
    engine::Physics& physics = engine::Physics::Get();
    physics.SetGravity(engine::Vec3(0.f, kRollGravity, 0.f));
    if (engine::Rigidbody* rb = Rb.Get()) {
        rb->SetRotation(rolled);
        // Clears the spin so that physics adds no turn of its own to the scripted roll.
        rb->SetAngularVelocity(engine::Vec3(0.f));
    } else {
        t.SetRotation(rolled);
    }

    // Steps rarely land on exactly 360, so the roll ends just past 359 and the final pose is set
    // outright: heading kept, pitch and roll zero. Resetting the angle readies the next roll.
    if (RotationAngle > 359.f) {
        CarRotation = false;
        RotationAngle = 0;
        const engine::Quat upright = engine::EulerDegrees(engine::Vec3(0.f, e.y, 0.f));
        if (engine::Rigidbody* rb = Rb.Get())
            rb->SetRotation(upright);
        else
            t.SetRotation(upright);
        if (engine::GameObject* c = cam.Get()) c->SetActive(false);
        physics.SetGravity(engine::Vec3(0.f, kGravity, 0.f));
        SetPlayerCamera(true);
        if (vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance()) m->ShowControls();
        if (engine::GameObject* p = parasute.Get()) p->SetActive(true);
    }
}

}  // namespace velmorin
