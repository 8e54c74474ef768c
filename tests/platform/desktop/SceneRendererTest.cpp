#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "XDisplay.h"
#include "harness/Harness.h"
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

}  // namespace
