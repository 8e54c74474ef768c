#pragma once
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

/// The outfit screen with the police car's paint colours: scene "Player_selection".
void BuildPlayerSelectionScene(engine::Engine& engine);

/// The shared paint material of the police car (the transport scene draws the car with it).
inline constexpr const char* kPoliceCarPaint = "PoliceCarPaint";

/// Items in each outfit category.
inline constexpr int kOutfitItems = 14;
/// The run-wide material of item `item` of an outfit category (0 shirt, 1 pants, 2 cap, 3 glasses),
/// the same one the outfit screen shows; null for an index outside the lists.
std::shared_ptr<engine::Material> OutfitMaterial(int category, int item);

}  // namespace velmorin
