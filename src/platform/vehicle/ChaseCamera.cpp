#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace vehicle {

using engine::Vec3;

void ChaseCamera::Awake() {
    if (VehicleSceneManager* m = VehicleSceneManager::Instance(); m && !m->activePlayerCamera) m->activePlayerCamera = this;
}

void ChaseCamera::SetTarget(VehicleController* car) {
    playerCar = car;
    placed_ = false;
    if (car) Snap();
}

void ChaseCamera::SetTarget(engine::GameObject* car) {
    SetTarget(car ? car->GetComponentInParent<VehicleController>() : nullptr);
    if (car && !playerCar) engine::LogWarning("camera target '" + car->name + "' has no vehicle controller");
}

void ChaseCamera::Snap() { Place(0, true); }

void ChaseCamera::LateUpdate() { Place(engine::GameTime().deltaTime(), !placed_); }

void ChaseCamera::Place(float dt, bool snap) {
    VehicleController* car = playerCar.Get();
    if (!car) return;
    const engine::Rigidbody* rb = car->rigid();
    const Vec3 pos = rb ? rb->InterpolatedPosition() : car->transform().position();
    const engine::Quat rot = rb ? rb->InterpolatedRotation() : car->transform().rotation();
    Vec3 heading = rot * Vec3(0, 0, 1);
    heading.y = 0;
    const float carYaw = glm::length(heading) > 1e-3f ? std::atan2(heading.x, heading.z) * engine::kRad2Deg : yaw_;
    if (snap) {
        yaw_ = carYaw;
    } else {
        float delta = carYaw - yaw_;
        while (delta > 180) delta -= 360;
        while (delta < -180) delta += 360;
        yaw_ += delta * std::min(1.f, rotationDamping * dt);
    }
    const engine::Quat look = engine::EulerDegrees(Vec3(pitchAngle, yaw_, 0));
    const Vec3 back = engine::EulerDegrees(Vec3(0, yaw_, 0)) * Vec3(0, 0, -distance);
    transform().SetPosition(pos + back + Vec3(0, height, 0));
    transform().SetRotation(look);
    placed_ = true;
}

}  // namespace vehicle
