#pragma once
// The props of the parking and taxi levels by the type names the level table uses: cones, parked
// cars, barrier gates with moving arms, pillars, walls and the scenery around the lots.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "world/Prefabs.h"

namespace velmorin {

/// The flat colours of the mode, made once per run by name.
struct ParkingLook {
    std::shared_ptr<engine::Material> asphalt, line, concrete, white, yellow, green, red, warning, dirt, bridge, steel,
        truck, black, glass, gold, grass, water;
    ParkingLook();
};

struct ParkingSite {
    engine::Engine& e;
    const ParkingLook& look;
    engine::GameObject* level = nullptr;
    /// The barrier gates built, in order (their arms open in turn).
    std::vector<engine::GameObject*> barriers;
};

const world::PrefabRegistry<ParkingSite>& ParkingTaxiPrefabs();

}  // namespace velmorin
