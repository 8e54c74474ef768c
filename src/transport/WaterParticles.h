#pragma once
// Water splashes around a vehicle while it drives fast.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace vehicle {
class VehicleController;
}

namespace velmorin {

class WaterParticles : public engine::Component {
public:
    /// The first one created.
    static inline engine::RunStatic<engine::Ref<WaterParticles>> instance{};
    engine::Ref<engine::GameObject> Water_Splashes;
    /// Splashes show above this speed (km/h, the vehicle package's unit).
    static constexpr float kSplashSpeed = 20.f;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<vehicle::VehicleController> car_;
};

}  // namespace velmorin
