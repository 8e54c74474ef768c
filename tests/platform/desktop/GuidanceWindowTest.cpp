// The guidance of a real transport level in a window: the arrow with its distance at the top and
// the small map in the top right corner are inside the window and drawn (the arrow's gold, the
// distance's light figures, the map's roads, the car's blue mark and the goal's gold dot show where
// each stands), and turning the car turns the drawn arrow. Pictures at 1280x720 and 2340x1080.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CaptureWindow.h"
#include "ImageChecks.h"
#include "TransportFixture.h"
#include "XDisplay.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/Window.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "world/Hud.h"

namespace {

namespace ui = engine::ui;
using desktoptest::CountPixels;
using velmorin::testing::TransportRun;

bool Gold(const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[1] < 235 && p[2] < 110; }
bool Light(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool RoadGrey(const uint8_t* p) {
    return p[0] > 150 && p[0] < 215 && std::abs(p[0] - p[1]) < 14 && p[2] >= p[0] && p[2] - p[0] < 30;
}
bool MarkBlue(const uint8_t* p) { return p[2] > 200 && p[0] < 140 && p[1] > 140; }

struct GuidanceWindow : ::testing::TestWithParam<std::pair<int, int>> {
    void SetUp() override { REQUIRE_X_DISPLAY(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    ui::Rect RectOf(const char* path) {
        engine::GameObject* o = run->h.FindPath(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        return o ? ui::RectOf(*o).ScreenRect() : ui::Rect{};
    }
    int Count(const ui::Rect& r, bool (*test)(const uint8_t*)) {
        return CountPixels(game->lastFrame(), r.min.x, r.min.y, r.max.x, r.max.y, test);
    }
    std::unique_ptr<TransportRun> run;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_P(GuidanceWindow, TheArrowAndTheMapAreDrawnInsideTheWindowAndTheArrowTurnsWithTheCar) {
    const auto [width, height] = GetParam();
    run = std::make_unique<TransportRun>(0);
    desktop::DesktopConfig cfg;
    cfg.width = width;
    cfg.height = height;
    ASSERT_TRUE(desktoptest::OpenCaptureWindow(run->h.engine(), game, cfg));
    ASSERT_TRUE(run->PassIntro());
    Frames(3);
    const float w = float(game->window().drawableWidth()), h = float(game->window().drawableHeight());
    const desktop::Image& img = game->lastFrame();
    desktoptest::KeepPicture(img, "guidance_" + std::to_string(width) + "x" + std::to_string(height), run->h.dataDir());

    for (const char* path : {"TransportHud/Hud/Guidance", "TransportHud/Hud/MiniMap"}) {
        SCOPED_TRACE(path);
        const ui::Rect r = RectOf(path);
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w && r.max.y <= h)
            << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ") in " << w << "x" << h;
        EXPECT_GT(r.width(), w * 0.08f) << "big enough to read";
    }
    const ui::Rect pointer = RectOf("TransportHud/Hud/Guidance/Pointer");
    const ui::Rect metres = RectOf("TransportHud/Hud/Guidance/Distance");
    EXPECT_GT(Count(pointer, Gold), pointer.width() * pointer.height() * 0.15f) << "the arrow is drawn";
    EXPECT_GT(Count(metres, Light), 30) << "the distance is drawn";
    const std::string shown = run->h.FindPath("TransportHud/Hud/Guidance/Distance")->GetComponent<ui::Text>()->text;
    EXPECT_TRUE(shown.size() > 2 && shown.substr(shown.size() - 2) == " m") << shown;
    const ui::Rect map = RectOf("TransportHud/Hud/MiniMap");
    EXPECT_GT(Count(map, RoadGrey), map.width() * map.height() * 0.03f) << "the roads are drawn";
    EXPECT_GT(Count(RectOf("TransportHud/Hud/MiniMap/Car"), MarkBlue), 10) << "the car's mark is drawn";
    EXPECT_GT(Count(RectOf("TransportHud/Hud/MiniMap/Goal"), Gold), 20) << "the goal's mark is drawn";

    // The drawn arrow points where the guide says: its tip (the gold farthest from its middle)
    // lies in that direction, before and after the car turns a quarter to the left.
    const auto drawnAngle = [&] {
        const ui::Rect r = RectOf("TransportHud/Hud/Guidance/Pointer");
        const engine::Vec2 c = r.center();
        float best = -1, angle = 0;
        for (int y = int(r.min.y); y < int(r.max.y); ++y)
            for (int x = int(r.min.x); x < int(r.max.x); ++x)
                if (Gold(desktoptest::PixelAt(game->lastFrame(), float(x), float(y)))) {
                    const engine::Vec2 d(float(x) + 0.5f - c.x, float(y) + 0.5f - c.y);
                    if (glm::length(d) > best) best = glm::length(d), angle = std::atan2(d.x, d.y) * engine::kRad2Deg;
                }
        return angle;  // clockwise from straight up (screen y runs up)
    };
    auto* guide = run->h.FindPath("TransportHud/Hud")->GetComponent<velmorin::world::hud::Guide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_NEAR(drawnAngle(), guide->arrowAngle(), 20.f);
    engine::GameObject* car = run->Vehicle();
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    const float before = guide->arrowAngle();
    body->SetRotation(body->rotation() * engine::EulerDegrees({0, -90, 0}));
    Frames(3);
    EXPECT_NEAR(guide->arrowAngle(), before + 90.f, 10.f);
    EXPECT_NEAR(drawnAngle(), guide->arrowAngle(), 20.f) << "the drawn arrow turned with it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuidanceWindow, ::testing::Values(std::pair{1280, 720}, std::pair{2340, 1080}),
                         [](const auto& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
