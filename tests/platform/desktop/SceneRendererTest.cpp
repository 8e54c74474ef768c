#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "XDisplay.h"
#include "harness/Harness.h"
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/desktop/Png.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/Window.h"
#include "platform/engine/render/Mesh.h"

namespace {

using engine::Vec3;

struct GlFixture : ::testing::Test {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        std::string error;
        desktop::WindowConfig cfg;
        cfg.width = 320;
        cfg.height = 240;
        cfg.vsync = false;
        window = desktop::Window::Create(cfg, &error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(renderer.Init(&error)) << error;
    }
    desktop::CameraView Camera(Vec3 eye, Vec3 target) const {
        desktop::CameraView cam;
        cam.view = glm::lookAtLH(eye, target, Vec3(0, 1, 0));
        cam.projection = glm::perspectiveLH_NO(glm::radians(60.f), 320.f / 240.f, 0.1f, 500.f);
        cam.position = eye;
        cam.width = window->drawableWidth();
        cam.height = window->drawableHeight();
        return cam;
    }
    desktop::Image Capture() { return desktop::ReadPixels(0, 0, window->drawableWidth(), window->drawableHeight()); }

    harness::Harness h;
    std::unique_ptr<desktop::Window> window;
    desktop::SceneRenderer renderer;
};

const uint8_t* Center(const desktop::Image& img) { return img.At(img.width / 2, img.height / 2); }

// The pixel where world point `p` shows through `cam`.
const uint8_t* PixelOf(const desktop::Image& img, const desktop::CameraView& cam, Vec3 p) {
    const engine::Vec4 c = cam.projection * cam.view * engine::Vec4(p, 1.f);
    const float x = (c.x / c.w * 0.5f + 0.5f) * img.width, y = (c.y / c.w * 0.5f + 0.5f) * img.height;
    return img.At(std::clamp(static_cast<int>(x), 0, img.width - 1), std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1));
}
int Luma(const uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

TEST_F(GlFixture, LitBoxOverSkyAndPlaneIsOneSided) {
    auto box = engine::Mesh::Box();
    auto plane = engine::Mesh::Plane();
    desktop::DrawItem item;
    item.mesh = renderer.PrepareMesh(box);
    item.color = {1, 0, 0, 1};
    desktop::Environment env;
    renderer.Draw(Camera({0, 1.5f, -3}, {0, 0, 0}), env, {item}, {}, {});
    auto img = Capture();
    const uint8_t* c = Center(img);
    EXPECT_GT(c[0], 60) << "the box is red in the middle of the picture";
    EXPECT_LT(c[1], 40);
    const uint8_t* sky = img.At(img.width / 2, 2);
    EXPECT_GT(sky[2], sky[0]) << "the sky above is blue";

    // A plane faces up: seen from above it covers the view, from below it is culled.
    desktop::DrawItem ground;
    ground.mesh = renderer.PrepareMesh(plane);
    ground.color = {0, 1, 0, 1};
    renderer.Draw(Camera({0, 5, -0.01f}, {0, 0, 0}), env, {ground}, {}, {});
    img = Capture();
    EXPECT_GT(Center(img)[1], 100) << "plane seen from above";
    renderer.Draw(Camera({0, -5, -0.01f}, {0, 0, 0}), env, {ground}, {}, {});
    img = Capture();
    EXPECT_LT(Center(img)[1], Center(img)[2]) << "plane seen from below shows the sky's ground colour, not green";
    EXPECT_EQ(renderer.meshCount(), 2u);
}

// A post standing on the ground in a low sun: with a shadow map its shadow darkens the ground on
// the side away from the sun and leaves the sunny side as it was; without one the ground is even.
TEST_F(GlFixture, ShadowMapDarkensTheGroundDownSun) {
    desktop::DrawItem post, ground;
    post.mesh = renderer.PrepareMesh(engine::Mesh::Box({1, 4, 1}));
    post.model = glm::translate(engine::Mat4(1.f), Vec3(0, 2, 0));
    post.color = {0.8f, 0.8f, 0.8f, 1};
    ground.mesh = renderer.PrepareMesh(engine::Mesh::Plane({40, 40}));
    ground.color = {0.7f, 0.7f, 0.7f, 1};
    desktop::Environment env;
    env.lightDirection = {1, -0.8f, 0};  // travelling towards +X: the shadow lies on +X
    const auto cam = Camera({0, 14, -8}, {0, 0, 0});
    const Vec3 downSun(3.5f, 0, 0), upSun(-3.5f, 0, 0);

    renderer.SetQuality({});
    renderer.Draw(cam, env, {post, ground}, {}, {});
    auto img = Capture();
    EXPECT_NEAR(Luma(PixelOf(img, cam, downSun)), Luma(PixelOf(img, cam, upSun)), 3) << "no shadow map, even ground";

    for (int taps : {1, 4}) {
        desktop::RenderQuality q;
        q.shadowMapSize = 1024;
        q.shadowTaps = taps;
        q.shadowDistance = 40;
        renderer.SetQuality(q);
        renderer.ResetStats();
        renderer.Draw(cam, env, {post, ground}, {}, {});
        img = Capture();
        const int shaded = Luma(PixelOf(img, cam, downSun)), sunny = Luma(PixelOf(img, cam, upSun));
        EXPECT_LT(shaded + 25, sunny) << taps << " taps: the post's shadow falls down-sun";
        EXPECT_EQ(renderer.stats().shadowCasters, 1) << "the ground only receives";
        if (const char* dir = std::getenv("VELMORIN_TEST_PICTURES"))
            desktop::WritePng(std::string(dir) + "/shadow_" + std::to_string(taps) + ".png", img);
    }
}

// A red box up and to the left of the view's centre over the sky, drawn through the frame's
// offscreen target at a reduced scale, multisampled, and both: the picture fills the window the
// right way up (red where the box is, sky at the opposite corner).
TEST_F(GlFixture, ScaledAndMultisampledFramesFillTheWindowTheRightWayUp) {
    desktop::DrawItem box;
    box.mesh = renderer.PrepareMesh(engine::Mesh::Box({2, 2, 2}));
    box.model = glm::translate(engine::Mat4(1.f), Vec3(-3, 2, 10));
    box.color = {1, 0, 0, 1};
    box.lit = false;
    desktop::Environment env;
    const auto cam = Camera({0, 0, 0}, {0, 0, 10});
    struct Case {
        float scale;
        int msaa;
    };
    for (const Case c : {Case{1, 0}, Case{0.5f, 0}, Case{1, 4}, Case{0.5f, 4}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", msaa " + std::to_string(c.msaa));
        desktop::RenderQuality q;
        q.renderScale = c.scale;
        q.msaa = c.msaa;
        renderer.SetQuality(q);
        renderer.BeginFrame(window->drawableWidth(), window->drawableHeight());
        renderer.Draw(cam, env, {box}, {}, {});
        renderer.EndFrame();
        const auto img = Capture();
        const uint8_t* red = PixelOf(img, cam, Vec3(-3, 2, 10));
        EXPECT_GT(red[0], 200);
        EXPECT_LT(red[1], 40);
        const uint8_t* sky = PixelOf(img, cam, Vec3(3, -2, 10));
        EXPECT_GT(sky[2], sky[0]) << "sky where the box is mirrored";
        EXPECT_GT(sky[2], 60);
    }
}

// Each fog mode (built into its own program) fades a far red box towards the fog colour; with the
// fog off it stays red.
TEST_F(GlFixture, EveryFogModeFadesFarThingsIntoTheFogColour) {
    desktop::DrawItem box;
    box.mesh = renderer.PrepareMesh(engine::Mesh::Box({20, 20, 2}));
    box.model = glm::translate(engine::Mat4(1.f), Vec3(0, 0, 150));
    box.color = {1, 0, 0, 1};
    box.lit = false;
    const auto cam = Camera({0, 0, 0}, {0, 0, 10});
    using Fog = desktop::Environment::FogMode;
    for (const Fog mode : {Fog::Off, Fog::Linear, Fog::Exponential, Fog::ExponentialSquared}) {
        SCOPED_TRACE("fog mode " + std::to_string(static_cast<int>(mode)));
        desktop::Environment env;
        env.fog = mode;
        env.fogColor = {0, 1, 0, 1};
        env.fogStart = 10, env.fogEnd = 100, env.fogDensity = 0.05f;
        renderer.Draw(cam, env, {box}, {}, {});
        const desktop::Image shot = Capture();
        const uint8_t* c = Center(shot);
        if (mode == Fog::Off) {
            EXPECT_GT(c[0], 200);
            EXPECT_LT(c[1], 40);
        } else {
            EXPECT_LT(c[0], 60) << "red faded out";
            EXPECT_GT(c[1], 200) << "into the fog's green";
        }
    }
}

}  // namespace
