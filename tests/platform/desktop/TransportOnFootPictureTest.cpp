// The first transport level's on-foot fight in a real window: the enemies that replaced the
// placeholders are drawn where they stand, the health bar and rounds show at the bottom, and a
// shot flashes at the gun's muzzle. Each is checked against the same view without the thing in it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ImageChecks.h"
#include "CaptureWindow.h"
#include "XDisplay.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Weapon.h"
#include "scenes/TransportFixture.h"

namespace {

using desktoptest::CountPixels;
using engine::Vec3;

/// Pixels of the screen box around `c` (half sizes hx, hy) whose colour differs clearly between a and b.
int Changed(const desktop::Image& a, const desktop::Image& b, engine::Vec2 c, float hx, float hy) {
    int n = 0;
    for (int y = static_cast<int>(c.y - hy); y < static_cast<int>(c.y + hy); ++y)
        for (int x = static_cast<int>(c.x - hx); x < static_cast<int>(c.x + hx); ++x) {
            if (x < 0 || y < 0 || x >= a.width || y >= a.height) continue;
            const uint8_t* p = desktoptest::PixelAt(a, float(x), float(y));
            const uint8_t* q = desktoptest::PixelAt(b, float(x), float(y));
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40) ++n;
        }
    return n;
}

struct OnFootWindow : ::testing::Test {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        run = std::make_unique<velmorin::testing::TransportRun>(0, 0);
        ASSERT_TRUE(run->PlayToOnFoot(200));
        // The fade of the switch clears first.
        ASSERT_TRUE(run->h.RunUntil([&] { return !run->Shown("FadeCanvas/Fade"); }, 5));
        ASSERT_TRUE(desktoptest::OpenCaptureWindow(run->h.engine(), game));
    }
    void TearDown() override { game.reset(); }
    desktop::Image Frame() {
        game->RunFrame(1.0 / 60.0);
        return game->lastFrame();
    }
    engine::Camera* PlayerCamera() const {
        engine::GameObject* o = run->h.FindPath("FPSMain/Player/PlayerCamera");
        return o ? o->GetComponent<engine::Camera>() : nullptr;
    }
    std::unique_ptr<velmorin::testing::TransportRun> run;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_F(OnFootWindow, TheEnemiesAndTheHealthBarAreOnScreen) {
    engine::Camera* cam = PlayerCamera();
    ASSERT_NE(cam, nullptr);
    std::vector<shooter::EnemyAI*> enemies;
    for (auto* ai : run->h.engine().FindObjectsOfType<shooter::EnemyAI>())
        if (ai->gameObject().activeInHierarchy()) enemies.push_back(ai);
    ASSERT_FALSE(enemies.empty());
    for (int i = 0; i < 3; ++i) Frame();
    const desktop::Image shown = Frame();
    desktoptest::KeepPicture(shown, "transport_on_foot", run->h.dataDir());

    // Where each enemy stands the picture changes when its body is taken away.
    std::vector<engine::Vec2> at;
    std::vector<float> half;
    for (auto* ai : enemies) {
        const Vec3 feet = cam->WorldToScreenPoint(ai->transform().position());
        const Vec3 head = cam->WorldToScreenPoint(ai->transform().position() + Vec3(0, 1.8f, 0));
        ASSERT_GT(feet.z, 0.f) << ai->gameObject().name << " is behind the camera";
        at.push_back({(feet.x + head.x) / 2, (feet.y + head.y) / 2});
        half.push_back(std::max(4.f, (head.y - feet.y) / 2));
        ai->gameObject().transform().Find("Model")->gameObject().SetActive(false);
    }
    const desktop::Image without = Frame();
    for (size_t i = 0; i < enemies.size(); ++i) {
        const int px = Changed(shown, without, at[i], half[i] * 0.4f, half[i]);
        EXPECT_GT(px, static_cast<int>(half[i] * half[i] * 0.25f)) << enemies[i]->gameObject().name << " is not drawn at "
                                                                    << at[i].x << ", " << at[i].y;
    }
    for (auto* ai : enemies) ai->gameObject().transform().Find("Model")->gameObject().SetActive(true);

    // The health bar's fill is green and full; the rounds are written above it.
    engine::GameObject* fill = run->h.FindPath("RFPScanvas/Health/Fill");
    ASSERT_NE(fill, nullptr);
    const engine::ui::Rect r = engine::ui::RectOf(*fill).ScreenRect();
    const int green = CountPixels(shown, r.min.x, r.min.y, r.max.x, r.max.y,
                                  [](const uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; });
    EXPECT_GT(green, r.width() * r.height() * 0.5f) << "the health bar is not on screen";
    engine::GameObject* ammo = run->h.FindPath("RFPScanvas/Ammo/Value");
    ASSERT_NE(ammo, nullptr);
    const engine::ui::Rect a = engine::ui::RectOf(*ammo).ScreenRect();
    EXPECT_GT(CountPixels(shown, a.min.x, a.min.y, a.max.x, a.max.y,
                          [](const uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; }),
              80)
        << "the rounds are not written";
}

TEST_F(OnFootWindow, AShotFlashesAtTheMuzzle) {
    engine::Camera* cam = PlayerCamera();
    shooter::FpsCharacter* c = run->Character();
    ASSERT_TRUE(cam && c && c->weapon);
    engine::GameObject* flash = run->h.FindPath("FPSMain/Player/PlayerCamera/Weapon/Muzzle/Flash");
    ASSERT_NE(flash, nullptr);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_TRUE(c->weapon->Fire());
    const desktop::Image firing = Frame();
    desktoptest::KeepPicture(firing, "transport_on_foot_firing", run->h.dataDir());
    ASSERT_TRUE(flash->activeInHierarchy());
    const Vec3 p = cam->WorldToScreenPoint(flash->transform().position());
    flash->SetActive(false);
    const desktop::Image after = Frame();
    EXPECT_GT(Changed(firing, after, {p.x, p.y}, 40, 40), 150) << "no flash at the muzzle";
    // The gun itself is drawn where it is held.
    engine::GameObject* slide = run->h.FindPath("FPSMain/Player/PlayerCamera/Weapon/Slide");
    ASSERT_NE(slide, nullptr);
    const Vec3 g = cam->WorldToScreenPoint(slide->transform().position());
    EXPECT_GT(g.z, 0.f);
    EXPECT_GT(g.x, 0.f);
    EXPECT_LT(g.x, static_cast<float>(after.width));
    slide->SetActive(false);
    const desktop::Image bare = Frame();
    EXPECT_GT(Changed(after, bare, {g.x, g.y}, 8, 8), 40) << "the gun is not drawn in the driver's hand";
}

}  // namespace
