/*
 * Builds two scenes from engine objects and components: an interface screen with buttons, a slider
 * and progress images, and a 3D yard with terrain, a road, a ramp, a car and scattered props.
 * Rect, ImageOn and Label create the interface elements, while Prop and Paint do the same for
 * meshes and materials. BuildInterfaceScreen fills a struct owned by the caller, and its buttons
 * go on writing to the counters in it; BuildYard returns its objects together with a count of mesh
 * renderers. GroundHeight shapes the terrain and also gives the height at which props stand.
 */
#include "platform/desktop/DemoScenes.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/RenderSettings.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace desktop::demo {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {

// Equal anchors pin the element to one point of its parent, and `size` is then its own size.
// Anchors {0, 0} to {1, 1} stretch it with the parent, and `size` is then added to the parent's:
// zero fills it exactly, a negative size leaves a margin.
GameObject& Rect(engine::Engine& e, const std::string& name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                 Vec2 pos, Vec2 size) {
    GameObject& o = e.CreateObject(name, parent);
    auto& rt = ui::RectOf(o);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return o;
}

ui::Image& ImageOn(GameObject& o, Color c, const std::string& sprite = "") {
    auto& img = o.AddComponent<ui::Image>();
    img.color = c;
    img.sprite = sprite;
    return img;
}

ui::Text& Label(engine::Engine& e, GameObject& parent, const std::string& text, int size, Color c, bool bold = true) {
    // Stretched over the whole parent, so the centred text stays in the middle whatever the
    // parent's size.
    GameObject& o = Rect(e, "Text", &parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = c;
    t.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
    t.alignment = ui::TextAnchor::MiddleCenter;
    // The text covers its parent, so it must let the pointer through or it would take clicks meant
    // for a button underneath.
    t.raycastTarget = false;
    return t;
}

std::shared_ptr<engine::Material> Paint(const std::string& name, Color c, const std::string& texture = "",
                                        Vec2 tiling = Vec2(1.f)) {
    return engine::Materials::Define(name, "Standard", [&](engine::Material& m) {
        m.SetColor(c);
        // Tiling has an effect only together with a texture; for a plain colour the argument is
        // ignored.
        if (!texture.empty()) {
            m.SetMainTexture(texture);
            m.SetMainTextureScale(tiling);
        }
    });
}

GameObject& Prop(engine::Engine& e, const std::string& name, GameObject* parent, std::shared_ptr<const engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> mat, Vec3 pos, Vec3 scale = Vec3(1.f), Vec3 euler = Vec3(0.f),
                 bool blobShadow = false) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = pos;
    o.transform().localScale = scale;
    o.transform().SetLocalEulerAngles(euler);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(std::move(mat));
    r.blobShadow = blobShadow;
    return o;
}

// Rolling ground that stays flat along the road (x near 0).
float GroundHeight(float x, float z) {
    // Zero up to 12 m from the road's centre line, rising to 1 at 42 m. At x = 27 it is 0.5, and
    // squaring it below gives 0.25, so the hills begin gently instead of with a crease.
    const float away = std::min(1.f, std::max(0.f, (std::abs(x) - 12.f) / 30.f));
    // The waves swing between -6.5 and 6.5 around 3. The part below zero is cut off in the next
    // line, which leaves flat hollows, and the highest possible hill is 9.5 * 1.6 = 15.2 m.
    const float hills = 4.f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 2.5f * std::sin(z * 0.09f + x * 0.02f) + 3.f;
    return away * away * std::max(0.f, hills) * 1.6f;
}

}  // namespace

// The caller must keep `out` alive and at the same address for as long as the buttons can be
// clicked, since their listeners hold pointers to its counters.
void BuildInterfaceScreen(engine::Engine& e, InterfaceScreen& out, bool transparentBackdrop) {
    engine::Engine::BuildScope scope(e);
    GameObject& canvasObj = e.CreateObject("Canvas");
    auto& canvas = canvasObj.AddComponent<ui::Canvas>();
    canvas.scaleMode = ui::ScaleMode::ScaleWithScreenSize;
    // Positions and sizes below are in units of this 1280 x 720 layout, not in screen pixels; the
    // match of 0.5 weighs width and height equally when scaling.
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    out.canvas = canvasObj;

    GameObject& backdrop = Rect(e, "Backdrop", &canvasObj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The backdrop spans the whole canvas, so it is kept out of pointer hits even when it is
    // opaque.
    ImageOn(backdrop, transparentBackdrop ? Color{0, 0, 0, 0} : Color{0.11f, 0.15f, 0.24f, 1}).raycastTarget = false;

    GameObject& title = Rect(e, "Title", &canvasObj, {0.5f, 1}, {0.5f, 1}, {0, -80}, {900, 110});
    auto& titleText = title.AddComponent<ui::Text>();
    titleText.text = "VELMORIN";
    titleText.fontSize = 84;
    titleText.fontStyle = ui::FontStyle::Bold;
    titleText.color = {1, 0.84f, 0.25f, 1};
    titleText.alignment = ui::TextAnchor::MiddleCenter;
    out.title = titleText;

    GameObject& panel = Rect(e, "Panel", &canvasObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -30}, {540, 380});
    ImageOn(panel, {0.96f, 0.97f, 1, 0.96f}, "rounded:28");
    GameObject& heading = Rect(e, "Heading", &panel, {0.5f, 1}, {0.5f, 1}, {0, -50}, {480, 60});
    auto& headingText = heading.AddComponent<ui::Text>();
    headingText.text = "Ready to drive?";
    headingText.fontSize = 36;
    headingText.color = {0.15f, 0.18f, 0.26f, 1};
    headingText.alignment = ui::TextAnchor::MiddleCenter;

    // The counter is captured as a pointer by value, because the `counter` parameter itself is
    // gone once the lambda returns.
    auto makeButton = [&](const std::string& name, float y, Color c, const std::string& label, int* counter) -> ui::Button& {
        GameObject& o = Rect(e, name, &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {360, 78});
        ImageOn(o, c, "pill");
        auto& b = o.AddComponent<ui::Button>();
        b.onClick.AddListener([counter] { ++*counter; });
        Label(e, o, label, 34, Color::White());
        return b;
    };
    // The centres are 95 units apart and the buttons 78 high, which leaves a gap of 17 between
    // them.
    out.play = makeButton("Play", 45, {0.2f, 0.72f, 0.33f, 1}, "PLAY", &out.playClicks);
    out.settings = makeButton("Settings", -50, {0.22f, 0.45f, 0.85f, 1}, "SETTINGS", &out.settingsClicks);

    GameObject& volume = Rect(e, "Volume", &panel, {0.5f, 0}, {0.5f, 0}, {0, 55}, {360, 26});
    ImageOn(volume, {0.78f, 0.8f, 0.86f, 1}, "pill");
    // The right anchor of 0.5 agrees with the slider's starting value set below.
    GameObject& fill = Rect(e, "Fill", &volume, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    ImageOn(fill, {0.98f, 0.62f, 0.15f, 1}, "pill").raycastTarget = false;
    GameObject& handle = Rect(e, "Handle", &volume, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {44, 44});
    ImageOn(handle, Color::White(), "circle");
    auto& slider = volume.AddComponent<ui::Slider>();
    slider.fillRect = ui::RectOf(fill);
    slider.handleRect = ui::RectOf(handle);
    // Set after both rects are assigned, and without notifying, so that building the screen does
    // not look like a change made by the user.
    slider.SetValueWithoutNotify(0.5f);
    out.volume = slider;

    GameObject& timer = Rect(e, "Timer", &canvasObj, {1, 1}, {1, 1}, {-90, -90}, {110, 110});
    ImageOn(timer, {0.2f, 0.25f, 0.36f, 1}, "circle").raycastTarget = false;
    // The size of -16 leaves a rim of 8 units of the darker disc visible on each side.
    GameObject& timerFill = Rect(e, "Fill", &timer, {0, 0}, {1, 1}, {0, 0}, {-16, -16});
    auto& radial = ImageOn(timerFill, {0.35f, 0.85f, 0.95f, 1}, "circle");
    radial.type = ui::ImageType::Filled;
    radial.fillMethod = ui::FillMethod::Radial360;
    radial.fillOrigin = static_cast<int>(ui::Origin360::Top);
    // Shows 65% of the circle, measured from the top.
    radial.SetFillAmount(0.65f);
    radial.raycastTarget = false;
    out.timer = radial;

    GameObject& bar = Rect(e, "LoadingBar", &canvasObj, {0.5f, 0}, {0.5f, 0}, {0, 40}, {820, 18});
    ImageOn(bar, {0.25f, 0.3f, 0.42f, 1}, "pill").raycastTarget = false;
    GameObject& barFill = Rect(e, "Fill", &bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& barImage = ImageOn(barFill, {0.98f, 0.84f, 0.25f, 1}, "pill");
    barImage.type = ui::ImageType::Filled;
    barImage.fillMethod = ui::FillMethod::Horizontal;
    // The "75%" text below is a separate literal; change the two together.
    barImage.SetFillAmount(0.75f);
    barImage.raycastTarget = false;
    out.loadingBar = barImage;
    GameObject& loading = Rect(e, "Loading", &canvasObj, {0.5f, 0}, {0.5f, 0}, {0, 95}, {400, 70});
    auto& loadingText = loading.AddComponent<ui::Text>();
    // The size tag overrides fontSize for the text it encloses, so the figure is drawn at 55 and
    // not at 30.
    loadingText.text = "<size=55>75%</size>";
    loadingText.fontSize = 30;
    loadingText.color = Color::White();
    loadingText.alignment = ui::TextAnchor::MiddleCenter;
    loadingText.raycastTarget = false;
    out.loading = loadingText;

    GameObject& status = Rect(e, "Status", &canvasObj, {0, 1}, {0, 1}, {280, -40}, {520, 40});
    auto& statusText = status.AddComponent<ui::Text>();
    statusText.text = "";
    statusText.fontSize = 22;
    statusText.color = {0.85f, 0.9f, 1, 1};
    statusText.alignment = ui::TextAnchor::MiddleLeft;
    statusText.raycastTarget = false;
    out.status = statusText;
}

// `props` is a target for the number of mesh renderers among the scattered props, not for the
// number of objects, and the result may exceed it by one. Zero or less gives a yard without them.
// The render settings changed here are shared and keep their values after the call.
Yard BuildYard(engine::Engine& e, int props) {
    engine::Engine::BuildScope scope(e);
    Yard yard;

    auto& rs = engine::RenderSettings::Get();
    rs.fog = true;
    rs.fogMode = engine::FogMode::Linear;
    rs.fogStartDistance = 70;
    rs.fogEndDistance = 280;
    rs.skyGradient = {{0.28f, 0.5f, 0.86f, 1}, {0.78f, 0.87f, 0.95f, 1}, {0.5f, 0.52f, 0.5f, 1}, 0.8f};
    // Fog takes the colour of the horizon, so distant ground fades into the sky without a visible
    // edge.
    rs.fogColor = rs.skyGradient.horizon;
    rs.ambientLight = {0.45f, 0.48f, 0.55f, 1};

    GameObject& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {-7, 5.5f, -7};
    // The position has to be set first, as the direction to the target depends on it.
    cam.transform().LookAt({0.5f, 1.2f, 11});
    auto& camera = cam.AddComponent<engine::Camera>();
    // Lies beyond the fog's end at 280, so objects are fully fogged before the far plane cuts them
    // off.
    camera.farClipPlane = 400;
    camera.fieldOfView = 55;
    yard.camera = cam;

    GameObject& sun = e.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({48, -35, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.05f;
    light.color = {1, 0.96f, 0.88f, 1};

    // Terrain: 64 x 64 cells of 4 m, centred on the road.
    const int cells = 64;
    // half is 64 * 4 / 2 = 128, so the terrain reaches from -128 to 128 on both axes.
    const float cell = 4.f, half = cells * cell * 0.5f;
    // Heights belong to the corners of cells, so 64 cells need 65 samples a side, stored row by
    // row along z. The mesh and the collider below are given the same samples and must stay in
    // step, or objects would float or sink.
    std::vector<float> heights(static_cast<size_t>(cells + 1) * (cells + 1));
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            heights[static_cast<size_t>(z) * (cells + 1) + x] = GroundHeight(x * cell - half, z * cell - half);
    GameObject& ground = e.CreateObject("Terrain");
    // The samples start at a corner, so the object moves back by half its size to put the road at
    // x = 0. The same offset goes into GroundHeight above.
    ground.transform().localPosition = {-half, 0, -half};
    auto& gr = ground.AddComponent<engine::MeshRenderer>();
    gr.mesh = engine::Mesh::Terrain(cells, cells, {cell, cell}, heights);
    gr.SetSharedMaterial(Paint("Demo Grass", {0.62f, 0.78f, 0.45f, 1}, "grass", {24, 24}));
    ground.AddComponent<engine::TerrainCollider>().SetHeights(cells + 1, cells + 1, heights, cells * cell, cells * cell);
    // Counted by hand from here on: each mesh renderer added outside the props loop must also be
    // added to this number.
    int renderers = 1;

    auto box = engine::Mesh::Box();
    auto cylinder = engine::Mesh::Cylinder();
    auto sphere = engine::Mesh::Sphere();
    // The road is 12 m wide, so it lies within the flat strip that GroundHeight leaves. The lift
    // of 0.03 keeps it from flickering against the grass at the same height.
    Prop(e, "Road", nullptr, engine::Mesh::Plane({12, 240}), Paint("Demo Road", Color::White(), "road", {1, 12}), {0, 0.03f, 0});
    ++renderers;

    GameObject& ramp = Prop(e, "Ramp", nullptr, engine::Mesh::Wedge({6, 2.2f, 9}), Paint("Demo Ramp", {0.85f, 0.55f, 0.2f, 1}, "concrete"),
                            {0, 1.1f, 26});
    ramp.AddComponent<engine::BoxCollider>(Vec3(6, 2.2f, 9));
    yard.ramp = ramp;
    ++renderers;

    // A car-like body: chassis, cabin, four wheels, a blob shadow and exhaust smoke.
    GameObject& car = e.CreateObject("Car");
    car.transform().localPosition = {0, 0, 6};
    car.transform().SetLocalEulerAngles({0, 12, 0});
    yard.car = car;
    auto red = Paint("Demo Car Paint", {0.85f, 0.12f, 0.1f, 1});
    auto glass = Paint("Demo Glass", {0.55f, 0.75f, 0.9f, 1});
    auto tyre = Paint("Demo Tyre", {0.12f, 0.12f, 0.13f, 1});
    // Only the body asks for a blob shadow; one is enough for the whole car.
    Prop(e, "Body", &car, box, red, {0, 0.85f, 0}, {2.0f, 0.75f, 4.4f}, Vec3(0.f), true);
    Prop(e, "Cabin", &car, box, glass, {0, 1.55f, -0.35f}, {1.8f, 0.7f, 2.3f});
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the side and the upper half the axle: 0 is left front, 1 right front, 2
        // left rear and 3 right rear.
        const float x = i % 2 ? 1.0f : -1.0f, z = i < 2 ? 1.45f : -1.45f;
        // The 90 degree roll turns the cylinder's axis across the car. The centre height of 0.42
        // is half the 0.84 diameter, so the tyre touches the ground.
        Prop(e, "Wheel" + std::to_string(i), &car, cylinder, tyre, {x, 0.42f, z}, {0.84f, 0.16f, 0.84f}, {0, 0, 90});
    }
    // Body, cabin and four wheels; the exhaust is a particle system and is not counted.
    renderers += 6;
    GameObject& exhaust = e.CreateObject("Exhaust", &car);
    exhaust.transform().localPosition = {0.6f, 0.45f, -2.3f};
    exhaust.transform().SetLocalEulerAngles({-150, 0, 0});
    auto& smoke = exhaust.AddComponent<engine::ParticleSystem>();
    smoke.startColor = {0.85f, 0.85f, 0.88f, 0.55f};
    smoke.startSize = {0.5f, 0.9f};
    smoke.startSpeed = {0.8f, 1.6f};
    smoke.startLifetime = {1.2f, 2.0f};
    // With lifetimes of 1.2 to 2 seconds, about 14 * 1.6 = 22 puffs are alive at once.
    smoke.rateOverTime = 14;
    smoke.shapeAngle = 12;
    smoke.shapeRadius = 0.1f;
    smoke.endSizeFactor = 3;
    smoke.endAlphaFactor = 0;
    // Negative gravity lets the smoke drift upwards.
    smoke.gravityModifier = -0.05f;
    // In world space, puffs already emitted stay where they are when the car moves, instead of
    // travelling with it.
    smoke.simulationSpace = engine::ParticleSimulationSpace::World;
    smoke.randomSeed = 7;
    smoke.useAutoRandomSeed = false;

    // Props on a jittered grid on both sides of the road, from a fixed seed.
    const std::shared_ptr<engine::Material> crates[] = {Paint("Demo Crate", {0.78f, 0.6f, 0.38f, 1}, "checker", {2, 2}),
                                                        Paint("Demo Crate Blue", {0.3f, 0.5f, 0.85f, 1}),
                                                        Paint("Demo Crate Grey", Color::White(), "concrete")};
    auto bark = Paint("Demo Bark", {0.45f, 0.32f, 0.2f, 1});
    auto leaves = Paint("Demo Leaves", {0.25f, 0.55f, 0.22f, 1});
    auto metal = Paint("Demo Pole", {0.75f, 0.76f, 0.8f, 1});
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        // The unsigned arithmetic wraps at 32 bits, which the generator relies on. Each draw
        // advances the shared seed, so adding or removing one shifts the props that follow.
        seed = seed * 1664525u + 1013904223u;
        // Keeping the top 24 bits gives a whole number that a float holds exactly, so the result
        // runs from 0 to just under 1 and never rounds up to 1.
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    GameObject& propsRoot = e.CreateObject("Props");
    const int perSide = std::max(1, (props + 1) / 2);
    // For 200 props there are 100 per side, and the root of 50 is 7.07, so 7 columns. For very
    // small counts the root falls below 1; the lower bound prevents a division by zero in the
    // loop.
    const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<float>(perSide) / 2.f)));
    int made = 0;
    // i counts placed objects and made counts renderers, so the loop ends on made.
    for (int i = 0; made < props; ++i) {
        // Even i goes left and odd i right, and k numbers the places on one side. With 7 columns,
        // i = 15 means the right side, k = 7, so column 0 of row 1.
        const int side = i % 2 ? 1 : -1;
        const int k = i / 2;
        // Starts 9 m out, which keeps even the widest crown, with a radius of at most 1.8, clear
        // of the road's edge at 6.
        const float x = side * (9.f + (k % columns) * 3.2f + rnd() * 1.5f);
        const float z = -40.f + (k / columns) * 3.4f + rnd() * 1.5f;
        const float y = GroundHeight(x, z);
        const float pick = rnd();
        // Out of ten objects, about six are crates, two are poles and two are trees.
        if (pick < 0.6f) {
            const float s = 0.8f + rnd() * 1.4f;
            // Multiplying by 2.99 and truncating gives 0, 1 or 2, never 3, so the index stays
            // inside the array. Half the edge length is added to y so that the crate rests on the
            // ground.
            Prop(e, "Crate", &propsRoot, box, crates[static_cast<int>(rnd() * 2.99f)], {x, y + s * 0.5f, z}, Vec3(s),
                 {0, rnd() * 90.f, 0});
            ++made;
        } else if (pick < 0.8f) {
            Prop(e, "Pole", &propsRoot, cylinder, metal, {x, y + 2.f, z}, {0.25f, 2.f, 0.25f});
            ++made;
        } else {
            GameObject& tree = e.CreateObject("Tree", &propsRoot);
            tree.transform().localPosition = {x, y, z};
            Prop(e, "Trunk", &tree, cylinder, bark, {0, 1.2f, 0}, {0.4f, 1.2f, 0.4f});
            Prop(e, "Crown", &tree, sphere, leaves, {0, 3.2f, 0}, Vec3(2.6f + rnd()));
            // A tree has two renderers, trunk and crown. If made is one short of props when a tree
            // comes up, the total ends one above.
            made += 2;
        }
    }
    yard.renderers = renderers + made;
    return yard;
}

}  // namespace desktop::demo
