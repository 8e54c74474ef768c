#pragma once
// The offroad level table's props by type name: rocks and boulders (also loose ones), logs, log
// and plank crossings, bridges (with gaps, or a swaying middle), stunt ramps, seesaws, guide
// arrows, route gates and flags. The level reader checks each prop's type against this list and
// the level templates build through it.
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "scenes/OffroadLevels.h"
#include "world/Prefabs.h"

namespace velmorin {

/// The offroad scene's materials. `ground` and `rock` are the shared ones the environment choice
/// repaints (snow, forest or desert).
struct OffroadLook {
    std::shared_ptr<engine::Material> ground, rock, wood, bark, water, mud, pit, road, roadLine, concrete, steel,
        white, orange, red, green, yellow, black;
    OffroadLook();
};

/// What an offroad prop is built into.
struct OffroadPropSite {
    engine::Engine& e;
    const OffroadLook& look;
    const OffroadLevel& L;
    engine::GameObject* level = nullptr;
    /// The vehicle the stunt cameras look at.
    engine::GameObject* vehicle = nullptr;
};

const world::PrefabRegistry<OffroadPropSite>& OffroadPrefabs();

}  // namespace velmorin
