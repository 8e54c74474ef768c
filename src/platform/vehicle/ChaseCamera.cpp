#include "platform/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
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
        // Turning with the car at its yaw rate keeps the camera square behind it in a long curve;
        // the damping only takes up what is left (a spin, a sudden swing, a reset).
        const float rate = rb ? rb->angularVelocity().y * engine::kRad2Deg : 0.f;
        const float follow = rate * delta > 0 ? std::clamp(rate * dt, -std::abs(delta), std::abs(delta)) : 0.f;
        yaw_ += follow;
        delta -= follow;
        yaw_ += delta * std::min(1.f, rotationDamping * dt);
    }
    // Speed eases the camera back and widens the view.
    const float pace = std::clamp(car->speed() / std::max(1.f, fullSpeed), 0.f, 1.f);
    pace_ = snap ? pace : pace_ + (pace - pace_) * std::min(1.f, speedDamping * dt);
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (cam) {
        if (baseFov_ < 0) baseFov_ = cam->fieldOfView;
        cam->fieldOfView = baseFov_ + speedFieldOfView * pace_;
    }
    const float wanted = distance * (1.f + speedPullBack * pace_);
    const engine::Quat look = engine::EulerDegrees(Vec3(pitchAngle, yaw_, 0));
    const Vec3 spot = pos + engine::EulerDegrees(Vec3(0, yaw_, 0)) * Vec3(0, 0, -wanted) + Vec3(0, height, 0);
    // Walls between the car's roof and the wanted spot: stand just in front of the nearest.
    float free = 1;
    if (avoidWalls)
        if (engine::Physics* physics = engine::Engine::Current().FindSystem<engine::Physics>()) {
            const Vec3 roof = pos + Vec3(0, std::min(height, 1.6f), 0);
            const Vec3 ray = spot - roof;
            const float len = glm::length(ray);
            const int n = len > 0.5f ? physics->RaycastAll(roof, ray / len, hits_, len, engine::kAllLayers,
                                                           engine::QueryTriggers::Ignore)
                                     : 0;
            for (int i = 0; i < n; ++i) {
                const engine::RaycastHit& hit = hits_[static_cast<size_t>(i)];
                if (hit.rigidbody && hit.rigidbody == rb) continue;  // the car itself
                if (hit.rigidbody && !hit.rigidbody->isKinematic()) continue;  // loose props move aside
                free = std::max(0.1f, (hit.distance - 0.4f) / len);
                break;  // nearest first
            }
        }
    // In at once when a wall comes between, back out smoothly once it is passed.
    reach_ = snap || free < reach_ ? free : reach_ + (free - reach_) * std::min(1.f, 3.f * dt);
    const Vec3 roof = pos + Vec3(0, std::min(height, 1.6f), 0);
    transform().SetPosition(reach_ >= 0.999f ? spot : roof + (spot - roof) * reach_);
    transform().SetRotation(look);
    placed_ = true;
}

}  // namespace vehicle
