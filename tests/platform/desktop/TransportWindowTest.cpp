// The real transport scene in a real window: the fly-over opening shows no driving controls and
// the controls are drawn once the engine is started; each level's ground shows the colour of its
// level data, not the fog's; after RESET the tyres are drawn on the car; the success panel's wallet
// shows the balance.
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "CaptureWindow.h"
#include "ads/AdTestScenes.h"
#include "XDisplay.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportScene.h"
#include "transport/CarTransUiManager.h"
#include "transport/CarTransUiManagerLinks.h"
#include "transport/TimeController.h"
#include "platform/ads_sdk/AdNetwork.h"

namespace {

using desktoptest::CountPixels;
using desktoptest::LumaVariance;
using desktoptest::PixelAt;
using engine::GameObject;
using engine::Vec3;

struct TransportWindow : ::testing::Test {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(desktoptest::OpenCaptureWindow(h.engine(), game));
    }
    void TearDown() override { game.reset(); }
    void Load(int level) {
        h.store().SetInt("SelectedLevelIndex", level);
        h.store().SetInt("Mode_Select", 1);
        h.engine().scenes().Register("PoliceCarTransportGameplay", velmorin::BuildTransportScene);
        ASSERT_TRUE(h.engine().scenes().LoadScene("PoliceCarTransportGameplay"));
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    bool Shown(const std::string& path) {
        GameObject* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    /// Frames until `pred` holds (at most `seconds` of game time).
    template <class Pred>
    bool Until(Pred pred, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    bool Press(const std::string& path) {
        const bool ok = static_cast<bool>(harness::Click(h, path));
        Frames(1);
        return ok;
    }
    /// Through a message, the objective and the engine start, to driving.
    void PassIntro() {
        for (int i = 0; i < 60 * 90 && !HasFailure(); ++i) {
            if (Shown("TransportHud/MessagePanel/Box/Ok")) Press("TransportHud/MessagePanel/Box/Ok");
            if (Shown("TransportHud/Intro/ObjectivePanel/Box/Ok")) {
                Press("TransportHud/Intro/ObjectivePanel/Box/Ok");
                Frames(90);
            }
            if (Shown("TransportHud/Intro/EnginePanel/StartEngine")) {
                Press("TransportHud/Intro/EnginePanel/StartEngine");
                Frames(140);
            }
            if (!Shown("TransportHud/Intro") && Shown("CarController")) return;
            Frames(1);
        }
        FAIL() << "the intro never let the player drive";
    }
    engine::ui::Rect ScreenRect(const std::string& path) {
        GameObject* o = h.FindPath(path);
        if (!o) {
            ADD_FAILURE() << "no " << path;
            return {};
        }
        return engine::ui::RectOf(*o).ScreenRect();
    }
    /// Mean colour of a screen rectangle.
    static engine::Vec3 Mean(const desktop::Image& img, const engine::ui::Rect& r) {
        engine::Vec3 sum(0.f);
        int n = 0;
        CountPixels(img, r.min.x, r.min.y, r.max.x, r.max.y, [&](const uint8_t* p) {
            sum += engine::Vec3(p[0], p[1], p[2]);
            ++n;
            return true;
        });
        return n ? sum / static_cast<float>(n) : sum;
    }

    harness::Harness h;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_F(TransportWindow, TheFlyOverShowsNoDrivingControlsAndTheEngineStartBringsThem) {
    Load(1);  // level 2 flies over the route first
    Frames(150);
    const desktop::Image opening = game->lastFrame();
    desktoptest::KeepPicture(opening, "transport_flyover_opening", h.dataDir());
    EXPECT_GT(LumaVariance(opening), 200.0) << "the fly-over is not blank";
    ASSERT_FALSE(Shown("CarController"));
    const engine::ui::Rect gas = ScreenRect("CarController/Gas");
    PassIntro();
    if (HasFailure()) return;
    Frames(10);
    const desktop::Image driving = game->lastFrame();
    desktoptest::KeepPicture(driving, "transport_flyover_then_driving", h.dataDir());
    // The gas pedal is drawn where it stands once the engine runs, and was not there before.
    const engine::Vec3 before = Mean(opening, gas), after = Mean(driving, gas);
    EXPECT_GT(glm::length(after - before), 25.f) << "the pedal's place looks the same with and without controls";
}

TEST_F(TransportWindow, EachLevelsGroundShowsItsOwnColourNotTheFog) {
    const velmorin::TransportTable table = velmorin::LoadTransportLevels();
    for (int level : {0, 18}) {  // town grass, coastal sand
        SCOPED_TRACE("level " + std::to_string(level + 1));
        Load(level);
        PassIntro();
        if (HasFailure()) return;
        Frames(20);
        const desktop::Image img = game->lastFrame();
        desktoptest::KeepPicture(img, "transport_ground_level" + std::to_string(level + 1), h.dataDir());
        // Ground beside the road, 10 to 28 m ahead of the car on either side.
        auto* cam = h.FindPath("CarCamera")->GetComponentInChildren<engine::Camera>();
        ASSERT_NE(cam, nullptr);
        const engine::Transform& car = h.FindPath("Vehicles/Vehicle" + std::to_string(level + 1))->transform();
        Vec3 flat = car.forward();
        flat.y = 0;
        flat = glm::normalize(flat);
        const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), flat));
        const engine::Color want = table.levels[static_cast<size_t>(level)].ground;
        int like = 0, samples = 0;
        for (float ahead : {10.f, 18.f, 28.f})
            for (float across : {-13.f, 13.f}) {
                Vec3 at = car.position() + flat * ahead + side * across;
                at.y = 0;
                const Vec3 sp = cam->WorldToScreenPoint(at);
                if (sp.z <= 0 || sp.x < 0 || sp.y < 0 || sp.x >= img.width || sp.y >= img.height) continue;
                const uint8_t* p = PixelAt(img, sp.x, sp.y);
                ++samples;
                // The ground's hue: the channels in the order of the level's colour, and blue not on top
                // as in the pale fog.
                const bool greenFirst = want.g > want.r;
                const bool hue = greenFirst ? (p[1] > p[0] && p[1] > p[2]) : (p[0] > p[2] + 15 && p[1] > p[2]);
                like += hue;
            }
        ASSERT_GE(samples, 3) << "ground points in view";
        EXPECT_GE(like * 3, samples * 2) << like << " of " << samples << " ground points show the level's colour";
    }
}

TEST_F(TransportWindow, AfterResetTheTyresAreDrawnUnderTheCar) {
    Load(0);
    PassIntro();
    if (HasFailure()) return;
    GameObject* car = h.FindPath("Vehicles/Vehicle1");
    auto* rb = car->GetComponent<engine::Rigidbody>();
    rb->SetPosition(car->transform().position() + Vec3(8, 2, 10));
    rb->SetRotation(engine::EulerDegrees(Vec3(0, 30, 175)));
    Frames(90);
    ASSERT_TRUE(Press("TransportHud/Hud/Reset"));
    Frames(30);
    const desktop::Image img = game->lastFrame();
    desktoptest::KeepPicture(img, "transport_after_reset", h.dataDir());
    auto* cam = h.FindPath("CarCamera")->GetComponentInChildren<engine::Camera>();
    auto* ctl = car->GetComponent<vehicle::VehicleController>();
    int dark = 0;
    std::string seen;
    for (const auto* model : {&ctl->rearLeftModel, &ctl->rearRightModel}) {
        const Vec3 sp = cam->WorldToScreenPoint((*model)->transform().position());
        // A tyre's dark rubber around its centre as the chase camera sees it from behind (the
        // body hides its upper half).
        const int n = CountPixels(img, sp.x - 20, sp.y - 40, sp.x + 20, sp.y + 5,
                                  [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; });
        seen += " (" + std::to_string(int(sp.x)) + ", " + std::to_string(int(sp.y)) + "): " + std::to_string(n);
        dark += n > 40;
        const Vec3 local = car->transform().InverseTransformPoint((*model)->transform().position());
        EXPECT_LT(std::abs(local.x), 1.6f) << "the wheel stands beside the body";
    }
    EXPECT_EQ(dark, 2) << "both rear tyres drawn where the wheels are;" << seen;
}

TEST_F(TransportWindow, TheSuccessPanelsWalletShowsTheBalanceAfterADoubleCoinOffer) {
    h.store().SetInt("Cash", 1200);
    Load(0);
    ads::AdNetwork& net = adtest::QuickVideos();
    PassIntro();
    if (HasFailure()) return;
    // Delivered: the truck takes the controls away and the success panel opens.
    velmorin::hudlinks::SetCarController(false);
    velmorin::CarTransUiManager::instance.Get().Get()->SuccessPannel();
    const std::string value = "TransportHud/CompletePanel/Balance/Value";
    auto showsBalance = [&] { return harness::Text(h, value) == std::to_string(h.store().GetInt("Cash")); };
    ASSERT_TRUE(Until(showsBalance, 10));
    const int before = h.store().GetInt("Cash");
    ASSERT_TRUE(Press("TransportHud/CompletePanel/Box/Offers/DoubleCoins"));
    ASSERT_TRUE(Until([&] { return h.store().GetInt("Cash") > before && !net.shownAd(); }, 20)) << "the offer paid";
    ASSERT_TRUE(Until(showsBalance, 10)) << "the wallet shows " << harness::Text(h, value);
    // The ad manager's "Reward Granted!" panel is closed with its OK.
    GameObject* close = h.engine().Find("RewardPanel");
    ASSERT_NE(close, nullptr);
    close = close->transform().Find("Box/Close") ? &close->transform().Find("Box/Close")->gameObject() : nullptr;
    ASSERT_NE(close, nullptr);
    std::string path = close->name;
    for (engine::Transform* t = close->transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    ASSERT_TRUE(Press(path));
    Frames(30);
    const desktop::Image img = game->lastFrame();
    desktoptest::KeepPicture(img, "transport_success_wallet", h.dataDir());
    const engine::ui::Rect r = ScreenRect(value);
    // The wallet's gold digits are drawn in their place.
    EXPECT_GT(CountPixels(img, r.min.x, r.min.y, r.max.x, r.max.y,
                          [](const uint8_t* p) { return p[0] > 180 && p[1] > 140 && p[2] < 120; }),
              40);
}

TEST_F(TransportWindow, TheTimeUpBannerShowsOverTheFailPanelThatSaysWhy) {
    Load(0);
    PassIntro();
    if (HasFailure()) return;
    velmorin::TimeController::instance.Get().Get()->timeToCompleteLevel = 0.5f;
    ASSERT_TRUE(Until([&] { return Shown("TransportHud/FailPanel"); }, 3));
    Frames(5);
    const desktop::Image img = game->lastFrame();
    desktoptest::KeepPicture(img, "transport_time_up", h.dataDir());
    // The banner's white text on its red panel, undimmed by the panel's backdrop.
    const engine::ui::Rect banner = ScreenRect("TransportHud/TimeUp");
    EXPECT_GT(CountPixels(img, banner.min.x, banner.min.y, banner.max.x, banner.max.y,
                          [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }),
              100)
        << "the banner's message is not seen";
    const engine::ui::Rect reason = ScreenRect("TransportHud/FailPanel/Box/Reason");
    EXPECT_GT(CountPixels(img, reason.min.x, reason.min.y, reason.max.x, reason.max.y,
                          [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }),
              100)
        << "the reason is not written on the panel";
}

}  // namespace
