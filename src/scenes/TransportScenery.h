#pragma once
// The transport scene's stage around the played level: its sky, fog and sun, the ground, the
// shared airport and offroad scenery that the level controller shows level by level, and the
// driver who walks to the car in the outfit chosen for it.
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportLook.h"

namespace velmorin {

class CarDemo;

/// Sets the sky, fog, ambient light and sun for `played` and returns the level controller's skies.
std::vector<std::shared_ptr<engine::Material>> LightTransportScene(engine::Engine& e,
                                                                   const TransportLevel& played);

/// The ground material of `played`: its colour as a tint of the texture it is closest to.
std::shared_ptr<engine::Material> TransportGround(const TransportLevel& played);

/// The ground plane (reaching well past `edge`, the played level's bounds) and the scenery under
/// `world`, handed to a LevelWiseAssets on it with `skies`.
void BuildTransportScenery(engine::Engine& e, const transportlook::Palette& p, engine::GameObject& world,
                           std::shared_ptr<engine::Material> groundMat,
                           const std::vector<std::shared_ptr<engine::Material>>& skies, const world::Bounds& edge);

/// The driver walking to the car: a person whose shirt, trousers, cap and glasses are the outfit
/// screen's, worn as CarDemo (and the level controller) dress it. Shown, the driver walks from `pos`
/// to the driver's door of the car standing at `car` and gets in.
engine::GameObject& BuildDriver(engine::Engine& e, const transportlook::Palette& p,
                                engine::GameObject& parent, engine::Vec3 pos, const TransportPose& car,
                                CarDemo& demo);

}  // namespace velmorin
