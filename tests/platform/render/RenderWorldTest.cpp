/*
 * Checks the frame plan that RenderWorld makes from the objects in the scene: one pass per enabled
 * camera, with the draws sorted, and a list of lights. The first test puts a recording backend in
 * place, runs a frame and compares the names it noted down. The second asks RenderWorld for the
 * plan directly and looks at which material each submesh was given.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/render/RenderWorld.h"

using engine::Camera;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::RenderWorld;
using engine::Vec3;

namespace {

// Keeps what each frame plan held.
struct Recording : engine::RenderBackend {
    // Names are copied out as strings, so the tests can compare them after Render has returned
    // without holding on to the frame.
    struct Pass {
        std::string camera;
        std::vector<std::string> opaque, transparent;
    };
    std::vector<Pass> passes;
    std::vector<std::string> lights;
    int frames = 0;
    void Render(const engine::RenderFrame& f) override {
        ++frames;
        // Cleared on each call, so passes and lights describe the latest frame while frames keeps
        // counting.
        passes.clear();
        for (const auto& p : f.passes) {
            Pass out{p.camera->gameObject().name, {}, {}};
            for (const auto& d : p.opaque) out.opaque.push_back(d.renderer->gameObject().name);
            for (const auto& d : p.transparent) out.transparent.push_back(d.renderer->gameObject().name);
            passes.push_back(out);
        }
        lights.clear();
        for (const auto& l : f.lights) lights.push_back(l.light->gameObject().name);
    }
};

MeshRenderer& Crate(engine::Engine& e, const char* name, Vec3 pos, std::shared_ptr<Material> m = nullptr) {
    auto& o = e.CreateObject(name);
    o.transform().localPosition = pos;
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box();
    // With no material given the renderer is left untouched, which is what lets a test see the
    // default material.
    if (m) r.SetSharedMaterial(m);
    return r;
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

}  // namespace

TEST(RenderWorld, FramePlanHoldsWhatEachCameraSeesInDrawOrder) {
    harness::Harness h;
    auto& e = h.engine();
    // RenderWorld takes ownership through the unique_ptr. The raw pointer is kept for reading and
    // must not be deleted here.
    auto* rec = new Recording;
    RenderWorld::Get().SetBackend(std::unique_ptr<engine::RenderBackend>(rec));

    auto& mainCam = e.CreateObject("Main").AddComponent<Camera>();
    // The camera with the lower depth draws first, so Ui must come before Main although it was
    // created later.
    mainCam.depth = 1;
    mainCam.cullingMask = ~(1u << 9);  // not the interface layer
    auto& uiCam = e.CreateObject("Ui").AddComponent<Camera>();
    uiCam.depth = 0;
    uiCam.orthographic = true;
    uiCam.cullingMask = 1u << 9;

    auto glass = Material::Create("Glass", "Transparent");
    Crate(e, "Far", {0, 0, 40});
    Crate(e, "Near", {0, 0, 5});
    Crate(e, "Behind", {0, 0, -10});
    Crate(e, "OffToTheSide", {500, 0, 20});
    Crate(e, "GlassNear", {1, 0, 8}, glass);
    Crate(e, "GlassFar", {-1, 0, 30}, glass);
    Crate(e, "Hidden", {0, 1, 10}).SetEnabled(false);
    Crate(e, "Inactive", {0, 2, 10}).gameObject().SetActive(false);
    // Layer 9 is the bit that the main camera's mask leaves out and the Ui mask consists of, so
    // this crate appears in one pass and not the other.
    Crate(e, "Label", {0, 0, 3}).gameObject().layer = 9;
    // At z = 2 this is the nearest of the main camera's opaque crates, so distance alone would put
    // it first. The sorting order has to win over distance.
    auto& late = Crate(e, "DrawnLast", {0, 0, 2});
    late.sortingOrder = 1;

    auto& dim = e.CreateObject("Fill").AddComponent<engine::Light>();
    dim.intensity = 0.3f;
    auto& lamp = e.CreateObject("Lamp").AddComponent<engine::Light>();
    lamp.type = engine::LightType::Point;
    // Created after the other two, so coming first in the list cannot be an accident of creation
    // order.
    auto& sun = e.CreateObject("Sun").AddComponent<engine::Light>();
    sun.intensity = 1.2f;

    h.Frame();
    ASSERT_EQ(rec->frames, 1);
    ASSERT_EQ(rec->passes.size(), 2u);
    EXPECT_EQ(rec->passes[0].camera, "Ui");
    EXPECT_EQ(Join(rec->passes[0].opaque), "Label");
    EXPECT_EQ(rec->passes[1].camera, "Main");
    EXPECT_EQ(Join(rec->passes[1].opaque), "Near Far DrawnLast")
        << "front to back, then the higher sorting order";
    EXPECT_EQ(Join(rec->passes[1].transparent), "GlassFar GlassNear") << "back to front";
    EXPECT_EQ(Join(rec->lights), "Sun Fill Lamp") << "the brightest directional light leads";

    // Switches off an object, a renderer and a camera, to show that the next plan is made afresh
    // and drops the three.
    e.Find("Far")->SetActive(false);
    late.SetEnabled(false);
    uiCam.SetEnabled(false);
    h.Frame();
    ASSERT_EQ(rec->passes.size(), 1u);
    EXPECT_EQ(Join(rec->passes[0].opaque), "Near");
}

TEST(RenderWorld, RenderersWithoutMaterialsUseTheDefaultOneAndSubMeshesTakeTheLast) {
    harness::Harness h;
    auto& e = h.engine();
    e.CreateObject("Cam").AddComponent<Camera>();
    auto& plain = Crate(e, "Plain", {0, 0, 5});
    auto& multi = e.CreateObject("Multi").AddComponent<MeshRenderer>();
    multi.transform().localPosition = Vec3(0, 0, 6);
    // The same triangle three times, as three submeshes, with two materials set below. The third
    // submesh has no entry of its own and reuses the last one, Blue.
    multi.mesh = Mesh::Custom({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 1, 2, 0, 1, 2}, {},
                              {{0, 3}, {3, 3}, {6, 3}});
    auto red = Material::Create("Red"), blue = Material::Create("Blue");
    multi.SetSharedMaterials({red, blue});
    h.Frame();
    const auto& f = RenderWorld::Get().BuildFrame(engine::Device::GetScreen());
    ASSERT_EQ(f.passes.size(), 1u);
    std::vector<std::string> drawn;
    for (const auto& d : f.passes[0].opaque)
        drawn.push_back(d.renderer->gameObject().name + ":" + std::to_string(d.subMesh) + ":" +
                        d.material->name());
    EXPECT_EQ(Join(drawn), "Plain:0:Default Multi:0:Red Multi:1:Blue Multi:2:Blue");
    // Compares addresses: the draw must point at the shared default material itself, not at one of
    // the same name.
    EXPECT_EQ(&RenderWorld::Get().defaultMaterial(), f.passes[0].opaque[0].material);
    (void)plain;
}
