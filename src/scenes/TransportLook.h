#pragma once
// The transport scene's look and small building helpers, shared by the scene builder and the parts
// it builds in other files (the two-vehicle hand-over, the forklift and its pallets): one place for
// the flat colours, so every file gets the same shared material by the same name.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "world/Build.h"
#include "world/Kit.h"
#include "scenes/PlayerSelectionScene.h"

namespace velmorin::transportlook {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

inline std::shared_ptr<engine::Material> Mat(const std::string& name, Color c) {
    return kit::Material("Transport/" + name, c);
}

struct Palette {
    std::shared_ptr<engine::Material> asphalt = Mat("Asphalt", {0.22f, 0.23f, 0.25f, 1});
    std::shared_ptr<engine::Material> dirt = Mat("Dirt", {0.55f, 0.42f, 0.27f, 1});
    std::shared_ptr<engine::Material> bridge = Mat("Bridge", {0.46f, 0.44f, 0.42f, 1});
    std::shared_ptr<engine::Material> line = Mat("RoadLine", {0.95f, 0.92f, 0.75f, 1});
    std::shared_ptr<engine::Material> water = Mat("Water", {0.16f, 0.42f, 0.72f, 1});
    std::shared_ptr<engine::Material> pit = Mat("Pit", {0.18f, 0.14f, 0.10f, 1});
    std::shared_ptr<engine::Material> concrete = Mat("Concrete", {0.70f, 0.70f, 0.68f, 1});
    std::shared_ptr<engine::Material> white = Mat("White", {0.95f, 0.95f, 0.95f, 1});
    std::shared_ptr<engine::Material> black = Mat("Black", {0.08f, 0.08f, 0.09f, 1});
    std::shared_ptr<engine::Material> police = Mat("PoliceBlue", {0.10f, 0.20f, 0.55f, 1});
    // The player's car wears the paint chosen on the outfit screen (the same run-wide material).
    std::shared_ptr<engine::Material> carPaint = kit::Material(kPoliceCarPaint, {0.10f, 0.20f, 0.55f, 1});
    std::shared_ptr<engine::Material> glass = Mat("Glass", {0.35f, 0.55f, 0.70f, 1});
    std::shared_ptr<engine::Material> red = Mat("Red", {0.85f, 0.12f, 0.10f, 1});
    std::shared_ptr<engine::Material> blue = Mat("Blue", {0.12f, 0.35f, 0.95f, 1});
    std::shared_ptr<engine::Material> yellow = Mat("Yellow", {0.98f, 0.78f, 0.12f, 1});
    std::shared_ptr<engine::Material> orange = Mat("Orange", {0.95f, 0.45f, 0.10f, 1});
    std::shared_ptr<engine::Material> green = Mat("Green", {0.20f, 0.65f, 0.25f, 1});
    std::shared_ptr<engine::Material> leaves = Mat("Leaves", {0.18f, 0.48f, 0.22f, 1});
    std::shared_ptr<engine::Material> trunk = Mat("Trunk", {0.42f, 0.28f, 0.16f, 1});
    std::shared_ptr<engine::Material> wood = Mat("Wood", {0.66f, 0.48f, 0.28f, 1});
    std::shared_ptr<engine::Material> truck = Mat("TruckRed", {0.78f, 0.16f, 0.12f, 1});
    std::shared_ptr<engine::Material> steel = Mat("Steel", {0.55f, 0.58f, 0.62f, 1});
    std::shared_ptr<engine::Material> gold = Mat("Coin", {1.0f, 0.82f, 0.15f, 1});
    std::shared_ptr<engine::Material> roofRed = Mat("Roof", {0.62f, 0.22f, 0.16f, 1});
    std::shared_ptr<engine::Material> wall = Mat("Wall", {0.90f, 0.84f, 0.70f, 1});
    std::shared_ptr<engine::Material> hangar = Mat("Hangar", {0.60f, 0.64f, 0.68f, 1});
    std::shared_ptr<engine::Material> burnt = Mat("Burnt", {0.10f, 0.09f, 0.08f, 1});
    std::shared_ptr<engine::Material> skin = Mat("Skin", {0.86f, 0.66f, 0.52f, 1});
    std::shared_ptr<engine::Material> enemy = Mat("EnemyCloth", {0.30f, 0.22f, 0.18f, 1});
    std::shared_ptr<engine::Material> enemyTrousers = Mat("EnemyTrousers", {0.20f, 0.21f, 0.24f, 1});
    std::shared_ptr<engine::Material> cardboard = Mat("Cardboard", {0.78f, 0.62f, 0.40f, 1});
    std::vector<std::shared_ptr<engine::Material>> containers = {
        Mat("ContainerA", {0.75f, 0.20f, 0.15f, 1}), Mat("ContainerB", {0.15f, 0.45f, 0.70f, 1}),
        Mat("ContainerC", {0.20f, 0.55f, 0.30f, 1}), Mat("ContainerD", {0.85f, 0.60f, 0.15f, 1})};
};

using world::Empty;

/// The police car's bodywork (body, doors, cabin, windscreen, light bar, bumper) under `model`.
inline void PoliceCarBody(engine::Engine& e, const Palette& p, GameObject& model) {
    using engine::Mesh;
    kit::Prop(e, "Body", Mesh::Box({1.8f, 0.6f, 4.2f}), p.carPaint, {0, 0.72f, 0}, {}, &model);
    kit::Prop(e, "Doors", Mesh::Box({1.82f, 0.3f, 1.9f}), p.white, {0, 0.75f, -0.1f}, {}, &model);
    kit::Prop(e, "Cabin", Mesh::Box({1.6f, 0.55f, 2.1f}), p.white, {0, 1.28f, -0.3f}, {}, &model);
    kit::Prop(e, "Windscreen", Mesh::Box({1.5f, 0.42f, 0.05f}), p.glass, {0, 1.28f, 0.77f}, {}, &model);
    kit::Prop(e, "LightRed", Mesh::Box({0.5f, 0.14f, 0.3f}), p.red, {-0.3f, 1.63f, -0.2f}, {}, &model);
    kit::Prop(e, "LightBlue", Mesh::Box({0.5f, 0.14f, 0.3f}), p.blue, {0.3f, 1.63f, -0.2f}, {}, &model);
    kit::Prop(e, "Bumper", Mesh::Box({1.84f, 0.22f, 0.15f}), p.black, {0, 0.5f, 2.1f}, {}, &model);
}

}  // namespace velmorin::transportlook
