/*
 * Sets the sky, fog and sun for the played level, builds the shared airport, offroad and plane
 * props, and makes the driver who walks to the car. The scene builder calls LightTransportScene
 * and TransportGround first, because BuildTransportScenery takes the skies and the ground material
 * they return. BuildScenery then hands its group roots back, and they are stored with the skies in
 * a LevelWiseAssets component on the world object. BuildDriver is separate: it fills the CarDemo
 * it is given with the figure's garment renderers and the outfit pieces.
 */
#include "scenes/TransportScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/CarDemo.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "platform/shooter/Figure.h"
#include "platform/tween/PathMover.h"
#include "scenes/PlayerSelectionScene.h"
#include "transport/LevelWiseAssets.h"
#include "transport/camrotate.h"
#include "world/Build.h"
#include "world/Ground.h"
#include "world/Kit.h"
#include "world/Stage.h"

namespace velmorin {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec3;
using transportlook::Palette;
using world::Block;
using world::Effect;
using world::Empty;

// Carries the group roots from BuildScenery to LevelWiseAssets. The engine objects are only
// pointed to, not owned, and each group hangs under its one root so it can be handled as a unit.
struct Scenery {
    GameObject* airport = nullptr;
    GameObject* offroad = nullptr;
    GameObject* planefail = nullptr;
    GameObject* otherplane = nullptr;
};

Scenery BuildScenery(engine::Engine& e, const Palette& p, GameObject& root) {
    Scenery s;
    GameObject& airport = Empty(e, "Airport", &root);
    kit::Prop(e, "Runway", Mesh::Box({45, 0.04f, 900}), p.asphalt, {160, 0.01f, 250}, {}, &airport);
    // The slab's top is at 0.01 + 0.02 = 0.03 and a mark's underside at 0.04 - 0.01 = 0.03, so
    // marks lie on the asphalt instead of flickering inside it. Changing either thickness means
    // moving the heights too.
    for (int k = 0; k < 30; ++k)
        kit::Prop(e, "RunwayMark", Mesh::Box({1.2f, 0.02f, 12}), p.white,
                  {160, 0.04f, -170.f + float(k) * 30.f}, {}, &airport);
    Block(e, "Terminal", &airport, {40, 14, 120}, p.glass, {230, 7, 180});
    Block(e, "TerminalRoof", &airport, {44, 1.5f, 124}, p.white, {230, 14.75f, 180});
    Block(e, "TowerBase", &airport, {6, 30, 6}, p.concrete, {215, 15, 320});
    kit::Prop(e, "TowerTop", Mesh::Cylinder(6, 5, 10), p.glass, {215, 32.5f, 320}, {}, &airport);
    GameObject& beacon = Empty(e, "Beacon", &airport, {215, 36, 320});
    // The lamp is 3 long and centred 1.5 ahead of its parent, so it reaches out from the pivot and
    // sweeps round when the beacon turns, rather than spinning about its own middle.
    kit::Prop(e, "Lamp", Mesh::Box({0.8f, 0.8f, 3.f}), p.yellow, {0, 0, 1.5f}, {}, &beacon);
    beacon.AddComponent<camrotate>().speed = 45;
    s.airport = &airport;

    GameObject& off = Empty(e, "Offroad", &root);
    kit::Prop(e, "DirtField", Mesh::Box({120, 0.04f, 260}), p.dirt, {-260, 0.01f, 200}, {}, &off);
    for (int k = 0; k < 8; ++k) {
        // The remainders stagger the hills so they don't form a straight row: k = 5 gives x = -300
        // + 2 * 35 = -230, z = 90 + 150 = 240 and a last value of 3 + 1 = 4.
        TransportHill h{-300.f + float(k % 3) * 35.f, 90.f + float(k) * 30.f, 14.f, 3.f + float(k % 4)};
        world::BuildHill(e, h, off, p.dirt, k);
    }
    s.offroad = &off;

    // A helicopter on its pad by the terminal.
    kit::Prop(e, "Helipad", Mesh::Cylinder(7, 0.08f, 24), p.concrete, {196, 0.04f, 120}, {}, &airport);
    kit::Prop(e, "HelipadMark", Mesh::Box({1.2f, 0.02f, 6}), p.yellow, {196, 0.09f, 120}, {}, &airport);
    // The height 0.08 is the top of the pad, which is 0.08 thick and centred at 0.04.
    GameObject& heli = Empty(e, "Helicopter", &airport, {196, 0.08f, 120}, -60);
    transportlook::PlacedModel(e, "helicopter", heli, {});

    // The planes are the plane recipe, over the solid boxes the blocks stood for.
    GameObject& fail = Empty(e, "PlaneFail", &root, {-230, 0, 480}, 35);
    // The fuselage box has the same {10, 0, 20} tilt as the model below; change both together, or
    // the solid shape no longer matches the plane that is seen.
    transportlook::Solid(e, "Fuselage", &fail, {6, 6, 40}, {0, 2.5f, 0}, {10, 0, 20});
    transportlook::Solid(e, "Wing", &fail, {36, 0.6f, 7}, {6, 1.2f, 2}, {0, 0, -10});
    const models::MaterialOverrides soot = transportlook::AllIn("plane", p.burnt);
    transportlook::PlacedModel(e, "plane", fail, {0, -1.3f, 0}, {10, 0, 20}, 1.35f, &soot);
    Effect(e, "Smoke", &fail, {0, 6, 0}, {0.25f, 0.25f, 0.25f, 0.7f}, true);
    s.planefail = &fail;

    GameObject& other = Empty(e, "OtherPlane", &root, {-95, 0, 150}, 90);
    transportlook::Solid(e, "Fuselage", &other, {6, 6, 48}, {0, 4.5f, 0});
    transportlook::Solid(e, "Wing", &other, {44, 0.6f, 8}, {0, 3.5f, 2});
    transportlook::PlacedModel(e, "plane", other, {}, {}, 1.6f);
    s.otherplane = &other;
    return s;
}

}  // namespace

std::vector<std::shared_ptr<engine::Material>> LightTransportScene(engine::Engine& e,
                                                                   const TransportLevel& played) {
    auto& rs = engine::RenderSettings::Get();
    std::vector<std::shared_ptr<engine::Material>> skies = {
        world::SkyGradient("Transport/SkyClear", {0.22f, 0.45f, 0.86f, 1}, {0.78f, 0.88f, 0.97f, 1},
                           {0.45f, 0.45f, 0.42f, 1}),
        world::SkyGradient("Transport/SkyWarm", {0.30f, 0.42f, 0.75f, 1}, {0.98f, 0.80f, 0.60f, 1},
                           {0.45f, 0.40f, 0.36f, 1})};
    // The warm sky is the starting one whatever the level; both are returned in this order for
    // LevelWiseAssets.
    rs.skybox = skies[1];
    rs.fog = true;
    rs.fogMode = engine::FogMode::Exponential;
    // A level's fog of zero or less means no fog of its own: the thin default haze and bright sun
    // are used. A positive value becomes the density itself and also selects the dark fog colour
    // and the dimmer, bluish sun.
    const bool foggy = played.fog > 0;
    rs.fogDensity = foggy ? played.fog : 0.0022f;
    rs.fogColor = foggy ? Color{0.16f, 0.17f, 0.24f, 1} : Color{0.80f, 0.86f, 0.93f, 1};
    if (foggy) rs.ambientLight = {0.22f, 0.24f, 0.32f, 1};
    kit::Sun(e, {50, -35, 0}, foggy ? Color{0.6f, 0.65f, 0.85f, 1} : Color{1.f, 0.96f, 0.88f, 1},
             foggy ? 0.6f : 1.1f);
    return skies;
}

std::shared_ptr<engine::Material> TransportGround(const TransportLevel& played) {
    auto groundMat = engine::Material::Create("Transport/Ground");
    // The renderer fogs per pixel, so one plane serves however far its corners are.
    groundMat->SetColor(transportlook::GroundTint(played.ground));
    groundMat->SetMainTexture(transportlook::GroundTexture(played.ground));
    groundMat->SetFloat(engine::kWorldTileProperty, 8.f);
    return groundMat;
}

void BuildTransportScenery(engine::Engine& e, const Palette& p, GameObject& world,
                           std::shared_ptr<engine::Material> groundMat,
                           const std::vector<std::shared_ptr<engine::Material>>& skies, const world::Bounds& edge) {
    // The ground reaches past the level's edge to the horizon the fog hides; the walls of the
    // edge keep the car inside.
    const Vec3 middle((edge.minX + edge.maxX) * 0.5f, 0, (edge.minZ + edge.maxZ) * 0.5f);
    // The longer side sets the size for both axes, so a narrow level is covered too: bounds of 300
    // by 500 give 500 + 1200 = 1700.
    const float reach = std::max(edge.maxX - edge.minX, edge.maxZ - edge.minZ) + 1200.f;
    world::GroundPlane(e, "Ground", reach, std::move(groundMat), middle, world);
    Scenery scenery = BuildScenery(e, p, world);
    auto& assets = world.AddComponent<LevelWiseAssets>();
    assets.Airport = scenery.airport;
    assets.offroad = scenery.offroad;
    assets.planefail = scenery.planefail;
    assets.otherplane = scenery.otherplane;
    assets.Skyboxes = skies;
}

GameObject& BuildDriver(engine::Engine& e, const Palette& p, GameObject& parent, Vec3 pos, const TransportPose& car,
                        CarDemo& demo) {
    const float yaw = car.yaw * engine::kDeg2Rad;
    // Unit vectors on the ground for a heading where yaw 0 looks along +z. At yaw 90 ahead is (1,
    // 0, 0) and right is (0, 0, -1), so a car at (10, 0, 5) puts the door point at (10.2, 0,
    // 6.35).
    const Vec3 ahead(std::sin(yaw), 0, std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
    // Beside the driver's door (the car's left), a little behind its middle.
    const Vec3 door = car.position - right * 1.35f + ahead * 0.2f;
    GameObject& o = Empty(e, "Driver", &parent, pos, car.yaw);
    const shooter::FigureLook look{OutfitMaterial(0, 0), OutfitMaterial(1, 0), p.skin, p.black};
    GameObject& model = shooter::BuildFigure(e, o, look);
    // The walk begins when the driver is shown, and ends in the seat: the person's animator walks
    // while the steps move it and plays the get-in once it stands at the door facing the car's way.
    auto& walk = o.AddComponent<tween::PathMover>();
    walk.points = {pos, door};
    walk.duration = 2.f;
    // The handler fetches the motion again when the walk ends and skips the get-in if there is
    // none. It can hold the driver by reference because it belongs to a component on that same
    // object. The turn comes before GetIn so the move starts facing the car's way.
    const engine::Ref<shooter::FigureMotion> motion(model.GetComponent<shooter::FigureMotion>());
    walk.onArrived = [&o, motion, carYaw = car.yaw] {
        o.transform().SetLocalEulerAngles({0, carYaw, 0});
        if (shooter::FigureMotion* m = motion.Get()) m->GetIn();
    };
    // Gives null when the path or its renderer is absent, so renaming these figure nodes silently
    // leaves the demo without that garment.
    auto garment = [&](const char* path) -> engine::Renderer* {
        engine::Transform* t = model.transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Renderer>() : nullptr;
    };
    demo.shirtMesh = garment("Hips/Torso");
    demo.pentMesh = garment("Hips/Pelvis");
    engine::Transform* head = model.transform().Find("Hips/Head");
    // One index means the same outfit item in every list. Without a head node the shirts and
    // trousers are still filled, but the cap and glasses lists stay empty, so their sizes can
    // differ.
    for (int i = 0; i < kOutfitItems; ++i) {
        demo.shirt.push_back(OutfitMaterial(0, i));
        demo.pent.push_back(OutfitMaterial(1, i));
        if (!head) continue;
        GameObject& cap = kit::Prop(e, "Cap" + std::to_string(i), Mesh::Cylinder(0.14f, 0.08f, 14),
                                    OutfitMaterial(2, i), {0, 0.1f, 0}, {}, &head->gameObject());
        // The brim is a child of the cap, so switching the cap on or off takes it along.
        kit::Prop(e, "Brim", Mesh::Box({0.22f, 0.02f, 0.14f}), OutfitMaterial(2, i), {0, -0.03f, 0.12f}, {},
                  &cap);
        cap.SetActive(false);
        demo.Cap.emplace_back(&cap);
        GameObject& glasses = kit::Prop(e, "Glasses" + std::to_string(i), Mesh::Box({0.22f, 0.05f, 0.03f}),
                                        OutfitMaterial(3, i), {0, 0.02f, 0.125f}, {}, &head->gameObject());
        // Every cap and pair of glasses sits on the same head, so all start hidden; otherwise they
        // would show through one another.
        glasses.SetActive(false);
        demo.Glasses.emplace_back(&glasses);
    }
    return o;
}

}  // namespace velmorin
