#pragma once
// The transport level table's props by type name ("house", "tree", "garage", ...): the list the
// level reader checks each prop's type against and the builders the scene builds them with.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/TransportLook.h"
#include "world/Prefabs.h"

namespace velmorin {

/// What a transport prop is built into.
struct TransportPropSite {
    engine::Engine& e;
    const transportlook::Palette& p;
    /// The level's root object and its index.
    engine::GameObject* level = nullptr;
    int levelIndex = 0;
    /// The camera the jump ramps hand the view to.
    engine::GameObject* stuntCam = nullptr;
    /// The level's checkpoints in table order; the scene chains them once every prop is built.
    std::vector<engine::GameObject*> checkpoints;
    /// The broken-down truck the service-van opening films, when the level has one.
    engine::GameObject* brokenTruck = nullptr;
};

const world::PrefabRegistry<TransportPropSite>& TransportPrefabs();

}  // namespace velmorin
