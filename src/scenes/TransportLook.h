#pragma once
// The transport scene's look and small building helpers, shared by the scene builder and the parts
// it builds in other files (the two-vehicle hand-over, the forklift and its pallets): one place for
// the flat colours, so every file gets the same shared material by the same name.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"
#include "world/Build.h"
#include "world/Kit.h"
#include "scenes/PlayerSelectionScene.h"
#include "world/models/ModelBuilder.h"

namespace velmorin::transportlook {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

inline std::shared_ptr<engine::Material> Mat(const std::string& name, Color c) {
    return kit::Material("Transport/" + name, c);
}

/// A textured surface of the scene (texture in world space, `tile` metres per repeat).
inline std::shared_ptr<engine::Material> Surf(const std::string& name, Color c, kit::SurfaceLook look) {
    return kit::Surface("Transport/" + name, c, look);
}

struct Palette {
    std::shared_ptr<engine::Material> asphalt = Surf("Asphalt", {0.92f, 0.93f, 0.96f, 1}, {"asphalt", 6.f, 0.05f});
    std::shared_ptr<engine::Material> dirt = Surf("Dirt", {0.95f, 0.9f, 0.85f, 1}, {"dirt", 5.f});
    std::shared_ptr<engine::Material> gravel = Surf("Gravel", {0.9f, 0.88f, 0.84f, 1}, {"gravel", 4.f});
    std::shared_ptr<engine::Material> bridge = Surf("Bridge", {0.8f, 0.78f, 0.76f, 1}, {"concrete", 4.f});
    std::shared_ptr<engine::Material> line = Mat("RoadLine", {0.95f, 0.92f, 0.75f, 1});
    std::shared_ptr<engine::Material> kerb = Surf("Kerb", {0.9f, 0.9f, 0.88f, 1}, {"concrete", 2.f});
    std::shared_ptr<engine::Material> water =
        Surf("Water", {0.30f, 0.55f, 0.80f, 1}, {"water", 9.f, 0.8f, {0.025f, 0.015f}});
    std::shared_ptr<engine::Material> pit = Surf("Pit", {0.45f, 0.38f, 0.32f, 1}, {"dirt", 4.f});
    std::shared_ptr<engine::Material> concrete = Surf("Concrete", {0.95f, 0.95f, 0.93f, 1}, {"concrete", 4.f});
    std::shared_ptr<engine::Material> white = Mat("White", {0.95f, 0.95f, 0.95f, 1});
    std::shared_ptr<engine::Material> black = Mat("Black", {0.08f, 0.08f, 0.09f, 1});
    std::shared_ptr<engine::Material> police = Mat("PoliceBlue", {0.10f, 0.20f, 0.55f, 1});
    // The player's car wears the paint chosen on the outfit screen (the same run-wide material).
    std::shared_ptr<engine::Material> carPaint = kit::Material(kPoliceCarPaint, {0.10f, 0.20f, 0.55f, 1});
    std::shared_ptr<engine::Material> glass = Surf("Glass", {0.30f, 0.45f, 0.58f, 1}, {"", 0.f, 0.9f});
    std::shared_ptr<engine::Material> red = Mat("Red", {0.85f, 0.12f, 0.10f, 1});
    std::shared_ptr<engine::Material> blue = Mat("Blue", {0.12f, 0.35f, 0.95f, 1});
    std::shared_ptr<engine::Material> yellow = Mat("Yellow", {0.98f, 0.78f, 0.12f, 1});
    std::shared_ptr<engine::Material> orange = Mat("Orange", {0.95f, 0.45f, 0.10f, 1});
    std::shared_ptr<engine::Material> green = Mat("Green", {0.20f, 0.65f, 0.25f, 1});
    std::shared_ptr<engine::Material> leaves = Mat("Leaves", {0.18f, 0.48f, 0.22f, 1});
    std::shared_ptr<engine::Material> trunk = Mat("Trunk", {0.42f, 0.28f, 0.16f, 1});
    std::shared_ptr<engine::Material> wood = Mat("Wood", {0.66f, 0.48f, 0.28f, 1});
    std::shared_ptr<engine::Material> truck = Mat("TruckRed", {0.78f, 0.16f, 0.12f, 1});
    std::shared_ptr<engine::Material> steel = Surf("Steel", {0.72f, 0.75f, 0.8f, 1}, {"metal", 2.f, 0.5f});
    std::shared_ptr<engine::Material> gold = Mat("Coin", {1.0f, 0.82f, 0.15f, 1});
    std::shared_ptr<engine::Material> roofRed = Mat("Roof", {0.62f, 0.22f, 0.16f, 1});
    std::shared_ptr<engine::Material> wall = Surf("Wall", {0.98f, 0.92f, 0.80f, 1}, {"facade", 6.f});
    std::shared_ptr<engine::Material> hangar = Surf("Hangar", {0.76f, 0.8f, 0.85f, 1}, {"metal", 4.f, 0.3f});
    std::shared_ptr<engine::Material> burnt = Mat("Burnt", {0.10f, 0.09f, 0.08f, 1});
    std::shared_ptr<engine::Material> skin = Mat("Skin", {0.86f, 0.66f, 0.52f, 1});
    std::shared_ptr<engine::Material> enemy = Mat("EnemyCloth", {0.30f, 0.22f, 0.18f, 1});
    std::shared_ptr<engine::Material> enemyTrousers = Mat("EnemyTrousers", {0.20f, 0.21f, 0.24f, 1});
    std::shared_ptr<engine::Material> cardboard = Mat("Cardboard", {0.78f, 0.62f, 0.40f, 1});
    std::vector<std::shared_ptr<engine::Material>> containers = {
        Surf("ContainerA", {0.85f, 0.24f, 0.18f, 1}, {"metal", 3.f, 0.2f}),
        Surf("ContainerB", {0.18f, 0.50f, 0.78f, 1}, {"metal", 3.f, 0.2f}),
        Surf("ContainerC", {0.24f, 0.62f, 0.34f, 1}, {"metal", 3.f, 0.2f}),
        Surf("ContainerD", {0.95f, 0.68f, 0.18f, 1}, {"metal", 3.f, 0.2f})};
};

/// The ground texture that suits a level's ground colour: green grass, brown dirt, pale sand, grey
/// gravel.
inline std::string GroundTexture(Color c) {
    if (c.g > c.r + 0.08f && c.g > c.b) return "grass";
    if (std::abs(c.r - c.b) < 0.06f && std::abs(c.r - c.g) < 0.06f) return "gravel";
    return c.r > 0.62f ? "sand" : "dirt";
}
/// The texture carries the colour; the level's colour shifts its hue a little.
inline Color GroundTint(Color c) {
    const float m = std::max({c.r, c.g, c.b, 0.01f});
    const float k = 0.3f;
    return {1 - k + k * c.r / m, 1 - k + k * c.g / m, 1 - k + k * c.b / m, 1};
}

using world::Empty;

/// An unseen solid box: what a block build stood for, kept when a recipe model takes its look.
inline GameObject& Solid(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 size, Vec3 pos,
                         Vec3 euler = {}) {
    GameObject& o = Empty(e, name, parent, pos);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<engine::BoxCollider>(size);
    return o;
}

/// Recipe `name` as "Model" under `parent`, placed at `at`, turned by `euler` and scaled by `scale`.
inline models::BuiltModel PlacedModel(engine::Engine& e, const std::string& name, GameObject& parent, Vec3 at,
                                      Vec3 euler = {}, float scale = 1.f,
                                      const models::MaterialOverrides* paint = nullptr) {
    models::BuiltModel m = models::BuildModel(e, name, parent, {}, "Model", paint);
    m.root->transform().localPosition = at;
    m.root->transform().SetLocalEulerAngles(euler);
    m.root->transform().localScale = Vec3(scale);
    return m;
}

/// Overrides that dress every material of recipe `name` in `m` (a burnt wreck).
inline models::MaterialOverrides AllIn(const std::string& name, const std::shared_ptr<engine::Material>& m) {
    models::MaterialOverrides all;
    for (const models::MaterialSpec& slot : models::LoadRecipe(name).materials) all[slot.name] = m;
    return all;
}

/// The police car's model (data/models/police_car.json: bodywork, glass, light bar, lamps) under
/// `model`, with its wheel on each of `wheelMounts`. Its paint is the outfit screen's run-wide one.
inline void PoliceCarBody(engine::Engine& e, const Palette& p, GameObject& model,
                          const std::vector<GameObject*>& wheelMounts = {}) {
    (void)p.carPaint;  // defined first, so the model takes the paint the player chose
    models::BuildModel(e, "police_car", model, wheelMounts, "Bodywork");
}

}  // namespace velmorin::transportlook
