// The offroad scene in a real window: the 4x4 is drawn where it stands behind the chase camera,
// and at the goal the turning camera shows the car and the goal's marker. Each is checked by
// drawing the frame again without it: the pixels where it stands must change. Seen from high
// above, the ground's chunks of different detail leave no hole to the background between them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "CaptureWindow.h"
#include "ImageChecks.h"
#include "XDisplay.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/render/Camera.h"
#include "scenes/OffroadFixture.h"
#include "scenes/OffroadTerrain.h"
#include "world/Kit.h"

namespace {

using engine::GameObject;
using engine::Vec3;

struct OffroadWindow : ::testing::Test {
    void SetUp() override { REQUIRE_X_DISPLAY(); }
    // The window goes before the engine it draws.
    void TearDown() override { game.reset(); }
    velmorin::testing::OffroadRun& Start(int level, int environment) {
        run = std::make_unique<velmorin::testing::OffroadRun>(level, environment);
        return *run;
    }
    void Open(velmorin::testing::OffroadRun& r) { ASSERT_TRUE(desktoptest::OpenCaptureWindow(r.h.engine(), game)); }
    desktop::Image Frame(int n = 2) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
        return game->lastFrame();
    }
    /// How much a 48-pixel square around `world` changes when `hidden` is not drawn.
    double ChangeWithout(GameObject& hidden, const engine::Camera& cam, const Vec3& world, const char* picture,
                         const std::filesystem::path& dir) {
        const Vec3 s = cam.WorldToScreenPoint(world);
        const desktop::Image with = Frame();
        desktoptest::KeepPicture(with, picture, dir);
        EXPECT_GT(s.z, 0.f) << picture << ": in front of the camera";
        EXPECT_TRUE(s.x > 24 && s.y > 24 && s.x < with.width - 24 && s.y < with.height - 24)
            << picture << ": on screen at " << s.x << ", " << s.y;
        hidden.SetActive(false);
        const desktop::Image without = Frame();
        hidden.SetActive(true);
        double diff = 0;
        int n = 0;
        for (int y = -24; y < 24; ++y)
            for (int x = -24; x < 24; ++x) {
                const uint8_t* a = desktoptest::PixelAt(with, s.x + float(x), s.y + float(y));
                const uint8_t* b = desktoptest::PixelAt(without, s.x + float(x), s.y + float(y));
                for (int c = 0; c < 3; ++c) diff += std::abs(int(a[c]) - int(b[c]));
                ++n;
            }
        return diff / (3.0 * n);
    }
    std::unique_ptr<velmorin::testing::OffroadRun> run;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_F(OffroadWindow, TheCarIsDrawnBehindTheChaseCamera) {
    velmorin::testing::OffroadRun& run = Start(2, 1);
    Open(run);
    if (HasFailure()) return;
    Frame(30);
    GameObject* model = run.h.FindPath("OffroadVehicle/Model");
    auto* cam = run.h.FindPath("CarCamera")->GetComponent<engine::Camera>();
    ASSERT_TRUE(model && cam);
    const Vec3 at = run.Car()->transform().position() + Vec3(0, 1.f, 0);
    EXPECT_GT(ChangeWithout(*model, *cam, at, "offroad_window_car", run.h.dataDir()), 20.0);
    EXPECT_GT(desktoptest::LumaVariance(game->lastFrame()), 100.0) << "ground, sky and HUD, not a blank frame";
}

TEST_F(OffroadWindow, AtTheGoalTheTurningCameraShowsTheCarAndTheGoalMarker) {
    velmorin::testing::OffroadRun& run = Start(0, 3);
    // Driven headless to the goal (a window draws every frame of the drive, too slow for the suite).
    ASSERT_TRUE(run.PlayUntil([&] { return run.Shown("OffroadHud/Hud/ParkingImage"); }, 80));
    Open(run);
    if (HasFailure()) return;
    Frame(20);
    auto* cam = run.h.FindPath("TurningCamera/Camera")->GetComponent<engine::Camera>();
    GameObject* model = run.h.FindPath("OffroadVehicle/Model");
    GameObject* goal = run.h.FindPath("Levels/Level1(Clone)/Goal");
    ASSERT_TRUE(cam && model && goal);
    EXPECT_GT(ChangeWithout(*model, *cam, run.Car()->transform().position() + Vec3(0, 1.f, 0), "offroad_window_parked",
                            run.h.dataDir()),
              20.0);
    // The goal's flags either side of the car (whichever the turning camera has in front of it).
    double flags = 0;
    for (float side : {-3.6f, 3.6f}) {
        const Vec3 flag = goal->transform().TransformPoint({side, 4.f, 0});
        if (cam->WorldToScreenPoint(flag).z > 0)
            flags = std::max(flags, ChangeWithout(*goal, *cam, flag, "offroad_window_goal", run.h.dataDir()));
    }
    EXPECT_GT(flags, 20.0);
}

TEST_F(OffroadWindow, FromHighAboveTheGroundOfMixedDetailHasNoHoles) {
    velmorin::testing::OffroadRun& run = Start(18, 2);
    Open(run);
    if (HasFailure()) return;
    // Looking down over the middle of the largest level, the view all ground, on a background of a
    // colour nothing in the level has.
    const velmorin::OffroadGround& g = run.L().ground;
    engine::Camera& eye = velmorin::kit::Camera(run.h.engine(), "HighEye", {g.centerX, 150.f, g.centerZ - 60.f},
                                                {62, 0, 0}, false, 60.f, 1500.f);
    eye.depth = 50;
    eye.clearFlags = engine::CameraClearFlags::SolidColor;
    eye.backgroundColor = {1, 0, 1, 1};
    const desktop::Image img = Frame(8);
    desktoptest::KeepPicture(img, "offroad_window_ground_from_above", run.h.dataDir());
    auto* detail = run.h.FindPath("Levels")->GetComponentInChildren<velmorin::offroadterrain::GroundDetail>();
    ASSERT_NE(detail, nullptr);
    std::set<int> levels;
    for (size_t i = 0; i < detail->chunks.size(); ++i) levels.insert(detail->LevelOf(i));
    EXPECT_GE(levels.size(), 2u) << "chunks of more than one level of detail in the view";
    const int holes = desktoptest::CountPixels(img, 0, 0, float(img.width), float(img.height), [](const uint8_t* p) {
        return p[0] > 200 && p[1] < 60 && p[2] > 200;
    });
    EXPECT_EQ(holes, 0) << "background showing through the ground";
    EXPECT_GT(desktoptest::LumaVariance(img), 20.0) << "the ground drawn, not a blank frame";
}

}  // namespace
