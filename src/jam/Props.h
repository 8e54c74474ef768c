#pragma once
// Prop helpers of the jam levels.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace velmorin {

/// Destroys any body that falls into its volume, except the ground.
class Destroyer : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Removes its own object 4 s after it starts or at its first collision, whichever comes first.
class DestroyThis : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    void Remove();
};

/// A building around the lot: picks one of its textures at random when it starts.
class Building : public engine::Component {
public:
    std::vector<std::string> buildingmat;
    void Start() override;
};

}  // namespace velmorin
