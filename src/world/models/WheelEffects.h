#pragma once
// What a vehicle's wheels throw up: tyre smoke from the rear wheels on hard braking, handbrake
// turns and slides; dust behind them on dirt, sand, gravel and snow (in the ground's own colour);
// spray where they run on water. The ground under the rear wheels is looked up a few times a
// second: in a water volume (world::Water) it is water; otherwise a ray (solid ground only, not
// trigger zones) finds it and its material's texture tells it apart. The model builder adds it to every
// model built with wheel mounts.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/physics/Collision.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}  // namespace engine
namespace vehicle {
class VehicleController;
}

namespace velmorin::models {

class WheelEffects : public engine::Component {
public:
    enum class Ground { Hard, Loose, Water };

    /// The rear wheels' mounts (set by the builder).
    std::vector<engine::Ref<engine::GameObject>> rearWheels;

    bool smoking() const { return smoking_; }
    Ground ground() const { return ground_; }

    void Awake() override;
    void Update() override;

private:
    Ground Probe(engine::Color* colour);

    engine::Ref<vehicle::VehicleController> car_;
    engine::Ref<engine::Rigidbody> body_;
    struct Wheel {
        engine::Ref<engine::ParticleSystem> smoke, dust, splash;
    };
    std::vector<Wheel> wheels_;
    Ground ground_ = Ground::Hard;
    engine::Color groundColour_{0.6f, 0.5f, 0.38f, 1};
    float sinceProbe_ = 1;
    bool smoking_ = false;
};

}  // namespace velmorin::models
