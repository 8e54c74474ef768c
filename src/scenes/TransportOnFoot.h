#pragma once
// The transport scene's on-foot side: the character with its gun and touch HUD, and a level's
// on-foot parts (the marker across the road, the enemies, the parked car and the way back).
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "scenes/TransportLevelContent.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace velmorin {

struct OnFootCharacter {
    /// "FPSMain": the character and its items, switched off until the driver gets out.
    engine::GameObject* root = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    /// The touch HUD "RFPScanvas", its canvas off.
    engine::GameObject* hud = nullptr;
    /// The character, its gun and empty places up to the level controller's eight items.
    std::vector<engine::Ref<engine::GameObject>> items;
    /// The arm over the gun and the legs below, which wear the outfit's shirt and trousers.
    engine::Renderer* sleeve = nullptr;
    engine::Renderer* legs = nullptr;
};

/// The character, standing beside the level's start pose.
OnFootCharacter BuildOnFootCharacter(engine::Engine& e, const TransportPose& start);

/// Level `L`'s on-foot parts under `level`, chained one after another.
void BuildOnFootParts(const TransportLevelSite& site, const TransportLevel& L, engine::GameObject& level);

}  // namespace velmorin
