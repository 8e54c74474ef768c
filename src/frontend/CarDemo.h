#pragma once
// The driver in the transport scene: dressed in the outfit chosen on the outfit screen, walking to
// the vehicle for 3 s before the vehicle camera takes over.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin {

class CarDemo : public engine::Component {
public:
    /// Registered when created if none is live.
    static inline engine::RunStatic<engine::Ref<CarDemo>> instance{};

    /// The driver walking to the vehicle.
    engine::Ref<engine::GameObject> Derivermov;
    engine::Ref<engine::Renderer> shirtMesh;
    engine::Ref<engine::Renderer> pentMesh;
    std::vector<std::shared_ptr<engine::Material>> shirt;
    std::vector<std::shared_ptr<engine::Material>> pent;
    std::vector<engine::Ref<engine::GameObject>> Cap;
    std::vector<engine::Ref<engine::GameObject>> Glasses;

    /// Seconds the driver walks before the vehicle camera comes on.
    static constexpr float kWalk = 3.f;

    void Awake() override;
    void Start() override;
    engine::Routine WalkToVehicle();
};

}  // namespace velmorin
