#include "platform/vehicle/DrivingBehavior.h"

#include "platform/engine/Console.h"

namespace vehicle {

namespace {
// name, grip fwd/front/rear, stiffness, helper, angular drag, anti-roll, downforce,
// steer lock / at speed, steer speed, handbrake rear grip, air leveling, stability.
// Rear tyres grip a little more than the front ones, so a car at the limit runs wide rather than
// spinning round.
constexpr BehaviorSettings kDefault{"Default", 1.2f, 1.15f, 1.35f, 0.9f, 0.2f, 0.3f, 5000.f, 1.0f,
                                    35.f, 8.f, 160.f, 0.45f, 0.f, 0.6f};
constexpr BehaviorSettings kSemiArcade{"SemiArcade", 1.4f, 1.45f, 1.7f, 1.f, 0.5f, 0.8f, 9000.f, 2.0f,
                                       38.f, 10.f, 220.f, 0.55f, 0.1f, 0.9f};
constexpr BehaviorSettings kFun{"Fun", 1.5f, 1.55f, 1.8f, 1.f, 0.6f, 1.2f, 14000.f, 3.0f,
                                40.f, 12.f, 260.f, 0.5f, 0.6f, 0.9f};
constexpr BehaviorSettings kDrift{"Drift", 1.1f, 1.3f, 0.9f, 0.7f, 0.1f, 0.4f, 5000.f, 1.0f,
                                  42.f, 18.f, 240.f, 0.3f, 0.f, 0.1f};
}  // namespace

const BehaviorSettings& Behavior(BehaviorType type) {
    switch (type) {
        case BehaviorType::SemiArcade: return kSemiArcade;
        case BehaviorType::Fun: return kFun;
        case BehaviorType::Drift: return kDrift;
        case BehaviorType::Default: break;
    }
    return kDefault;
}

void VehicleSettings::SetBehavior(BehaviorType type) {
    if (behavior_.Get() == type) return;
    behavior_ = type;
    version_ = version_.Get() + 1;
    engine::Log(std::string("driving behaviour: ") + Behavior(type).name);
}

void VehicleSettings::SetControlType(MobileControlType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i > 3) {
        engine::LogWarning("unknown mobile control type " + std::to_string(i) + "; the controls stay as they are");
        return;
    }
    if (controlType_.Get() == type) return;
    controlType_ = type;
    version_ = version_.Get() + 1;
}

}  // namespace vehicle
