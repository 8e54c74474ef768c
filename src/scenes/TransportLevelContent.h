#pragma once
// The played transport level's content, built on demand under the scene's level root: its roads,
// ground, water and fail zones, props, checkpoints and pickups, its vehicle and truck, its on-foot
// parts (TransportOnFoot.cpp) and its opening (TransportOpenings.cpp), all switched off for the
// level controller to start.
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/ui/Image.h"
#include "scenes/TransportHud.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportLook.h"
#include "world/Ground.h"

namespace velmorin {

class CarTransGameController;

/// What a level is built with: the scene's shared parts.
struct TransportLevelSite {
    engine::Engine& e;
    const transportlook::Palette& p;
    const world::RoadLook& roadLook;
    std::shared_ptr<engine::Material> groundMat;
    engine::GameObject& levelsRoot;
    engine::GameObject& vehiclesRoot;
    engine::GameObject& endRoot;
    engine::GameObject& stuntCam;
    engine::ui::Image& fade;
    engine::GameObject& player;
    const TransportHudParts& hud;
    engine::GameObject& carCamera;
    engine::GameObject& controls;
    engine::GameObject* skipButton;
    CarTransGameController& controller;
};

/// A level's place in the level controller's lists.
struct BuiltTransportLevel {
    /// The vehicle the level starts in (the jeep of a two-vehicle level).
    engine::GameObject* vehicle = nullptr;
    engine::GameObject* level = nullptr;
    /// The truck at the end.
    engine::GameObject* end = nullptr;
};

/// Builds level `L` ("Level<n>" under the level root, its vehicle under the vehicles root, its
/// truck under the end root), switched off.
BuiltTransportLevel BuildTransportLevel(const TransportLevelSite& site, const TransportLevel& L);

}  // namespace velmorin
