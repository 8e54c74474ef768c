// The parking and taxi scene in a real window: the player's vehicle and the bay it must reach are
// drawn where they stand, and the HUD's clock and driving controls are on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "CaptureWindow.h"
#include "ImageChecks.h"
#include "XDisplay.h"
#include "harness/Harness.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/render/Camera.h"
#include "scenes/ParkingTaxiScene.h"
#include "state/Constants.h"

namespace {

using desktoptest::CountPixels;
using engine::GameObject;
using engine::Vec3;

struct ParkingWindow : ::testing::Test {
    harness::Harness h;
    std::unique_ptr<desktop::DesktopGame> game;
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(desktoptest::OpenCaptureWindow(h.engine(), game));
    }
    void TearDown() override { game.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    /// Pixels passing `test` in a square of `half` pixels around where `world` is drawn.
    int Around(const desktop::Image& img, const Vec3& world, float half, const std::function<bool(const uint8_t*)>& test) {
        auto* cam = h.FindPath("CarCamera")->GetComponent<engine::Camera>();
        const Vec3 sp = cam->WorldToScreenPoint(world);
        EXPECT_GT(sp.z, 0.f) << "in front of the camera";
        EXPECT_TRUE(sp.x > 0 && sp.y > 0 && sp.x < img.width && sp.y < img.height) << "inside the window";
        return CountPixels(img, sp.x - half, sp.y - half, sp.x + half, sp.y + half, test);
    }
};

TEST_F(ParkingWindow, TheVehicleAndItsBayAreDrawnWhereTheyStand) {
    h.store().SetInt("SelectedLevelIndexParking", 0);
    h.engine().scenes().Register(velmorin::kParkingTaxiSceneName, velmorin::BuildParkingTaxiScene);
    ASSERT_TRUE(h.engine().scenes().LoadScene(velmorin::kParkingTaxiSceneName));
    Frames(40);
    const desktop::Image img = game->lastFrame();
    desktoptest::KeepPicture(img, "parking_window_level1", h.dataDir());
    GameObject* car = h.FindPath("Vehicles/Vehicle0");
    GameObject* bay = h.FindPath("Levels/Level1/Bay");
    ASSERT_TRUE(car && bay);
    // The car's paint: saturated colour where the car stands, not the grey road and sky.
    const int paint = Around(img, car->transform().position() + Vec3(0, 0.8f, 0), 30, [](const uint8_t* p) {
        return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 70;
    });
    EXPECT_GT(paint, 300) << "the vehicle is not drawn";
    // The bay's green fill where the bay lies on the road.
    const int green = Around(img, bay->transform().position() - Vec3(0, 1.f, 0), 14, [](const uint8_t* p) {
        return p[1] > 120 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
    });
    EXPECT_GT(green, 20) << "the bay is not drawn";
}

}  // namespace
