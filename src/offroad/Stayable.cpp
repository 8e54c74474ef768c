/*
 * Sorts each physics step into three cases: a wheel on the ground ends it at once, ground within
 * the ray's length arms `check`, and neither means the vehicle is high up. In that last case the
 * steering shifts the model, and the armed `check` is used up to stop the spin a single time,
 * until the ray finds ground again.
 */
#include "offroad/Stayable.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"

namespace velmorin {

void Stayable::Start() {
    car = gameObject().GetComponentInParent<vehicle::VehicleController>();
    Rb = gameObject().GetComponentInParent<engine::Rigidbody>();
}

void Stayable::Shift(float sign) {
    const float steer = car ? car->steerInput : 0.f;
    // Full steering over a 0.02 s step moves the model 1 * 40 * 0.02 = 0.8 m along world Z,
    // whichever way the vehicle faces.
    rotationAmount = steer * sign * kShift * gameObject().engine().time().deltaTime();
    if (engine::GameObject* model = carModel.Get()) {
        engine::Vec3 p = model->transform().position();
        p.z += rotationAmount;
        model->transform().SetPosition(p);
    }
}

void Stayable::FixedUpdate() {
    for (auto& w : WhellCol)
        if (engine::WheelCollider* wheel = w.Get(); wheel && wheel->GetGroundHit(wheelHit)) return;

    const bool ground = engine::Physics::Get().Raycast(transform().position(), engine::Vec3(0.f, -1.f, 0.f), number,
                                                       engine::kAllLayers, engine::QueryTriggers::Ignore);
    if (ground) {
        check = true;
        return;
    }
    // High above the ground. There is no ground normal to level to here, so the vehicle is left
    // to the driving behaviour's own air levelling.
    Shift(1.f);
    if (check) {
        if (engine::Rigidbody* rb = Rb.Get()) rb->SetAngularVelocity(engine::Vec3(0.f));
        check = false;
    }
}

// Makes one shift against the steering direction, then has Out set the time scale to 1 a second
// later.
void Stayable::In() {
    Shift(-1.f);
    Invoke(&Stayable::Out, 1.f);
}

void Stayable::Out() { gameObject().engine().time().SetTimeScale(1.f); }

}  // namespace velmorin
