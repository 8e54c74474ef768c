/*
 * Balances the plank by the sign of a summed moment: each wheel resting on it adds its contact
 * force times its signed distance from the pivot. The angle then moves toward one of two end
 * stops, and the body is turned to `level` combined with that angle. Start must derive `level`
 * before the first physics step uses it.
 */
#include "offroad/SeesawTilt.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

void SeesawTilt::Start() {
    // The plank lies at `angle` now: the level rotation is that turned back.
    level = transform().rotation() * glm::inverse(engine::EulerDegrees(engine::Vec3(angle, 0, 0)));
}

void SeesawTilt::FixedUpdate() {
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = m ? m->activeVehicle() : nullptr;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!car || !body) return;
    const engine::Vec3 pivot = transform().position(), along = transform().forward();
    float moment = 0;
    bool carried = false;
    for (engine::WheelCollider* wheel :
         {car->frontLeft.Get(), car->frontRight.Get(), car->rearLeft.Get(), car->rearRight.Get()}) {
        // A wheel counts if the collider it touches belongs to this plank's body; one still on the
        // road adds nothing.
        if (!wheel || !wheel->GetGroundHit(hit_) || !hit_.collider || hit_.collider->attachedRigidbody() != body) continue;
        carried = true;
        // Force 3000 at 2 m ahead and 4000 at 1 m behind give 6000 - 4000 = 2000, so the far end
        // goes down.
        moment += hit_.force * glm::dot(hit_.point - pivot, along);
    }
    if (!carried) return;
    const float target = moment > 0 ? tilt : -tilt;
    const float step = speed * gameObject().engine().time().fixedDeltaTime();
    // At 25 degrees per second, a 0.02 s step turns 0.5 degrees; min and max stop the plank at the
    // target instead of past it.
    angle = target > angle ? std::min(target, angle + step) : std::max(target, angle - step);
    body->MoveRotation(level * engine::EulerDegrees(engine::Vec3(angle, 0, 0)));
}

}  // namespace velmorin
