// The runner in a real window under a private X server: the intro, a run at two car models and
// skies, the shop and the game-over panel are drawn where the player must see them. The pictures
// also go to docs/screenshots when VELMORIN_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include "../platform/desktop/ImageChecks.h"
#include "../platform/desktop/CaptureWindow.h"
#include "../platform/desktop/XDisplay.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "runner/KRTGameController.h"
#include "runner/KRTPlayer.h"
#include "runner/RunnerFixture.h"

namespace {

using desktoptest::CountPixels;
using desktoptest::PixelAt;

// Draws the runner in a real window and judges it by counting pixels of expected colours in chosen
// areas. SetUp opens the window on the engine of the harness in w, so bot steps and clicks made
// through w change the scene that game draws. Picture then renders, keeps the image and returns it
// for the checks. The single test follows one session in order, from intro and start screen
// through a run, a crash and the panel to the shop, and each stage relies on the one before.
struct RunnerWindow : ::testing::Test {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(desktoptest::OpenCaptureWindow(w.h.engine(), game));
    }
    void TearDown() override { game.reset(); }
    desktop::Image Picture(const std::string& name) {
        // The harness steps before this change the scene, so fresh frames are run through the
        // window's game before its last one is taken.
        for (int i = 0; i < 2; ++i) game->RunFrame(1.0 / 60.0);
        desktop::Image img = game->lastFrame();
        desktoptest::KeepPicture(img, name, w.h.dataDir());
        return img;
    }
    /// Screen pixel of a world point through the game's camera.
    engine::Vec3 OnScreen(const engine::Vec3& p) {
        return engine::Camera::main()->WorldToScreenPoint(p);
    }
    // Compares byte channels with a colour of 0 to 1. The tolerance covers the three differences
    // added together: at 40, being off by 13 in each channel passes (39), by 14 does not (42).
    static bool Near(const uint8_t* p, engine::Color c, int tolerance) {
        return std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255) < tolerance;
    }
    // Dark and nearly grey: (70, 70, 80) passes, while the dark blue (20, 20, 100) fails because
    // red and blue are 80 apart.
    static bool Asphalt(const uint8_t* p) {
        return p[0] < 110 && p[1] < 110 && p[2] < 120 && std::abs(p[0] - p[2]) < 40;
    }
    /// Pixels of the car's paint (model `m`) and of road around where the car is on screen.
    void ExpectCarOnRoad(const desktop::Image& img, int model) {
        velmorin::KRTGameController& gc = w.Controller();
        const engine::Vec3 at = w.Car()->transform().position();
        // Aims a little above the car's position, so the search square is centred on the body
        // rather than on its base.
        const engine::Vec3 sp = OnScreen(at + engine::Vec3(0, 0.4f, 0));
        // Depth is checked first, because a point behind the camera can still project to
        // coordinates inside the window.
        ASSERT_GT(sp.z, 0) << "the car is in front of the camera";
        ASSERT_TRUE(sp.x > 0 && sp.x < img.width && sp.y > 0 && sp.y < img.height) << "the car is inside the window";
        const engine::Color paint = gc.carObjects[static_cast<size_t>(model)]
                                        ->GetComponentInChildren<engine::MeshRenderer>()
                                        ->sharedMaterial()
                                        ->color();
        const int painted = CountPixels(img, sp.x - 40, sp.y - 40, sp.x + 40, sp.y + 40, [&](const uint8_t* p) {
            // Lit paint: the same hue, brighter or darker.
            const float r = p[0], g = p[1], b = p[2];
            // Dividing by the sum gives each channel's share, which hardly changes with lighting:
            // (200, 50, 50) has a red share of 0.66, and so has (100, 25, 25). The added 1 avoids
            // dividing by zero on black. Blue needs no test of its own, since the three shares add
            // up to about 1, and the lower limit on the sum drops pixels too dark to have a
            // reliable hue.
            const float sum = r + g + b + 1;
            return std::abs(r / sum - (paint.r + 0.01f) / (paint.r + paint.g + paint.b + 0.03f)) < 0.07f &&
                   std::abs(g / sum - (paint.g + 0.01f) / (paint.r + paint.g + paint.b + 0.03f)) < 0.07f && sum > 90;
        });
        EXPECT_GT(painted, 60) << "car model " << model << " drawn at (" << sp.x << ", " << sp.y << ")";
        // The square holds 180 x 180 = 32400 pixels, so the limit asks for just under 5% of
        // asphalt and leaves room for the car and the surroundings.
        const int road = CountPixels(img, sp.x - 90, sp.y - 90, sp.x + 90, sp.y + 90, Asphalt);
        EXPECT_GT(road, 1500) << "the road under and around the car";
    }

    // Declared before game, so it is destroyed after it and the engine outlives the window that
    // uses it.
    runnertest::RunnerWorld w;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_F(RunnerWindow, IntroRunShopAndGameOverAreOnScreen) {
    w.Load();
    // Early enough that the intro is still on its first stretch, before the first corner and the
    // skip button.
    w.h.Seconds(2.0);
    desktop::Image img = Picture("runner_intro");
    {
        engine::GameObject* introCar = w.h.FindPath("IntroRig/IntroCar");
        const engine::Vec3 sp = OnScreen(introCar->transform().position());
        (void)sp;  // the intro draws through its own camera, checked below by colour
        const int red = CountPixels(img, 0, 0, static_cast<float>(img.width), static_cast<float>(img.height),
                                    [](const uint8_t* p) { return p[0] > 110 && p[0] > p[1] + 50 && p[0] > p[2] + 40; });
        EXPECT_GT(red, 150) << "the red intro car is in the picture";
        // The title is at the top and is looked for at y 560 to 720, so y counts upwards from the
        // bottom edge.
        const int gold = CountPixels(img, 300, 560, 980, 720, [](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 110; });
        EXPECT_GT(gold, 2000) << "the ZIGZAG RUN title across the top";
    }
    ASSERT_TRUE(w.SkipIntro());
    img = Picture("runner_start");
    EXPECT_GT(CountPixels(img, 200, 150, 1080, 330, [](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }), 1500)
        << "the start prompt";
    ASSERT_TRUE(w.StartRun());

    ASSERT_TRUE(w.PlayTo(200, 60));
    img = Picture("runner_run_model0");
    ExpectCarOnRoad(img, 0);
    // Sampled close to a corner of the picture, where the background colour is expected rather
    // than road or car.
    EXPECT_TRUE(Near(PixelAt(img, 1270, 715), w.Controller().BgColors[0], 40)) << "the first sky";

    // The same run goes on from 200 points, so models and skies change by play alone until index 3
    // is in use.
    ASSERT_TRUE(w.PlayTo(1520, 120));
    img = Picture("runner_run_model3");
    ExpectCarOnRoad(img, 3);
    EXPECT_TRUE(Near(PixelAt(img, 1270, 715), w.Controller().BgColors[3], 40)) << "the fourth sky";
    // Shows that the two skies differ by more than the tolerance, so the match above could not
    // have come from the first one.
    EXPECT_FALSE(Near(PixelAt(img, 1270, 715), w.Controller().BgColors[0], 40));

    // Off the road at the next bend; the panel comes two seconds later.
    ASSERT_TRUE(w.h.RunUntil([&] { return !w.BotStep(false); }, 30));
    // The step before ends when the car is gone, which is earlier than the panel, so the panel
    // gets a wait of its own.
    ASSERT_TRUE(w.h.RunUntil([&] { return w.Shown("GameOverCanvas"); }, 5));
    w.h.Seconds(0.5);  // the panel has popped in
    img = Picture("runner_game_over");
    const engine::ui::Rect restart = engine::ui::RectOf(*w.h.FindPath("GameOverCanvas/Base/Restart")).ScreenRect();
    // The limit scales with the button: at 300 x 80 pixels, 9600 of the 24000 must be clearly
    // green, which leaves room for the label.
    EXPECT_GT(CountPixels(img, restart.min.x, restart.min.y, restart.max.x, restart.max.y,
                          [](const uint8_t* p) { return p[1] > p[0] + 60; }),
              restart.width() * restart.height() * 0.4f)
        << "the green RESTART button";

    ASSERT_TRUE(harness::Click(w.h, "GameOverCanvas/Base/Shop"));
    w.h.Seconds(0.5);
    img = Picture("runner_shop");
    for (int i = 0; i < 3; ++i) {
        // The rectangle is in screen pixels, so it serves both for the bounds check and as the
        // area searched for the dark lettering.
        const engine::ui::Rect car = engine::ui::RectOf(*w.h.FindPath("ShopCanvas/Base/Car" + std::to_string(i))).ScreenRect();
        EXPECT_TRUE(car.min.x >= 0 && car.max.x <= img.width && car.min.y >= 0 && car.max.y <= img.height);
        EXPECT_GT(CountPixels(img, car.min.x, car.min.y, car.max.x, car.max.y, [](const uint8_t* p) { return p[0] < 50 && p[1] < 50 && p[2] < 50; }), 100)
            << "the car's name on button " << i;
    }
}

}  // namespace
