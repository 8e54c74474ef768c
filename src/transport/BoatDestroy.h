#pragma once
// A boat that blows up when the player crashes into it.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class BoatDestroy : public engine::Component {
public:
    /// The burnt look.
    std::vector<std::shared_ptr<engine::Material>> Black_Mat;
    /// Newtons, along the boat's up direction.
    float Force = 0;
    /// Taken at start.
    engine::Ref<engine::Rigidbody> Boat;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace velmorin
