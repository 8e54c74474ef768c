/*
 * Operates the main menu's settings panel through clicks and slider values, then reads the outcome
 * from the preference store, the sound volumes, the engine device, the vehicle settings and the ad
 * network. Tests of the whole panel build a menu world and open the panel before touching a
 * control, while one test runs the component alone in a bare harness. The two consent tests start
 * an ad manager first, so that a video request made under the old consent already exists when
 * consent is withdrawn.
 */
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "frontend/Addresses.h"
#include "frontend/SettingsListner.h"
#include "ads/AdTestScenes.h"
#include "ads/AdmobAdsManager.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "scenes/AdManagerObject.h"
#include "platform/engine/ui/Slider.h"
#include "platform/vehicle/DrivingBehavior.h"

using harness::Click;
using menutest::MenuOptions;
using menutest::MenuWorld;
using velmorin::SettingsListner;
using vehicle::MobileControlType;
using vehicle::VehicleSettings;

namespace {
const std::string kPanel = "Canvas/SettingsPanel";
const std::string kBox = kPanel + "/Box/";
const std::string kPage = kBox + "ControlsPage/";

engine::ui::Slider& Slider(MenuWorld& w, const std::string& name) {
    return *w.Find(kBox + name)->GetComponent<engine::ui::Slider>();
}
// Reads the marker's own flag and not its visibility, so the answer does not depend on whether the
// page around it is open.
bool Marker(MenuWorld& w, const std::string& path) { return w.Find(path + "/Selected")->activeSelf(); }

// Returns void because ASSERT_ macros require it. A failure here ends only this helper, and the
// calling test carries on.
void OpenSettings(MenuWorld& w) {
    w.LoadMenu();
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/Settings"));
    ASSERT_TRUE(w.Active(kPanel));
}
}  // namespace

TEST(Settings, SlidersOpenAtTheStoredVolumesAndMoveThemThroughTheSoundManager) {
    MenuWorld w;
    OpenSettings(w);
    // The sound manager stored its defaults at start-up.
    EXPECT_FLOAT_EQ(Slider(w, "SoundSlider").value(), 1.f);
    EXPECT_FLOAT_EQ(Slider(w, "MusicSlider").value(), 1.f);

    // Dragging the music knob to the far left end, then setting it to 0.3 as the widget does.
    const engine::Vec2 knob = harness::ScreenCenter(w.h, kBox + "MusicSlider/Handle Slide Area/Handle");
    const engine::Vec2 start = harness::ScreenCenter(w.h, kBox + "MusicSlider");
    // The drag ends 400 units left of the slider's centre, and the value stops at 0. Reading the
    // store with a default of -1 tells a stored 0 from a key that was never written.
    harness::Drag(w.h, knob, {start.x - 400.f, knob.y});
    EXPECT_FLOAT_EQ(w.h.store().GetFloat("MusicVolume", -1.f), 0.f);
    Slider(w, "MusicSlider").SetValue(0.3f);
    EXPECT_FLOAT_EQ(w.h.store().GetFloat("MusicVolume", -1.f), 0.3f);
    EXPECT_FLOAT_EQ(w.music->volume(), 0.3f);
    Slider(w, "SoundSlider").SetValue(0.6f);
    EXPECT_FLOAT_EQ(w.h.store().GetFloat("SoundVolume", -1.f), 0.6f);
    EXPECT_FLOAT_EQ(w.sfx->volume(), 0.6f);

    // Closing and opening again places the sliders without writing the volumes.
    ASSERT_TRUE(Click(w.h, kBox + "Close"));
    EXPECT_FALSE(w.Active(kPanel));
    // Changed behind the panel's back so that store and speaker disagree: on reopening, the slider
    // must follow the stored 0.25 while the effects volume stays at 0.6. If placing the slider
    // counted as a change, the volume would drop to 0.25.
    w.h.store().SetFloat("SoundVolume", 0.25f);
    ASSERT_TRUE(Click(w.h, "Canvas/TopBar/Settings"));
    EXPECT_FLOAT_EQ(Slider(w, "SoundSlider").value(), 0.25f);
    EXPECT_FLOAT_EQ(Slider(w, "MusicSlider").value(), 0.3f);
    EXPECT_FLOAT_EQ(w.sfx->volume(), 0.6f) << "opening the panel is not a volume change";
}

TEST(Settings, WithoutASoundManagerSlidersChangeNothing) {
    // With no sound manager nobody stores default volumes, so the slider opens at 0 here and not
    // at 1 as in the test above.
    MenuWorld w({.sounds = false});
    OpenSettings(w);
    EXPECT_FLOAT_EQ(Slider(w, "SoundSlider").value(), 0.f) << "missing keys read 0";
    Slider(w, "SoundSlider").SetValue(0.5f);
    // The slider itself accepts 0.5, but without a manager to pass it to nothing is stored and a
    // warning is logged.
    EXPECT_FALSE(w.h.store().HasKey("SoundVolume"));
    EXPECT_GE(w.h.Warnings("no sound manager"), 1);
}

TEST(Settings, QualityButtonsSwitchTheEngineLevelAndShowOneMarker) {
    struct Case {
        const char* button;
        int level;
    };
    // LOW, MEDIUM and HIGH are the "Low", "Medium" and "High" rows of the engine's table; HIGH is
    // the start-up level, so pressing it never lowers the picture.
    const Case cases[] = {{"High", 3}, {"Low", 1}, {"Medium", 2}, {"High", 3}};
    MenuWorld w;
    OpenSettings(w);
    auto* device = engine::Device::Headless();
    // The markers must reflect the level the engine is already on, before any button has been
    // pressed.
    ASSERT_EQ(engine::Device::GetQualityLevel(), 3) << "the start-up level";
    for (const char* b : {"Low", "Medium", "High"})
        EXPECT_EQ(Marker(w, kBox + b), std::string(b) == "High") << b << ": the start-up level is marked";
    // The first row presses the level that is already active; the later ones each switch to a
    // different level and must move the single marker along.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Click(w.h, kBox + c.button));
        EXPECT_EQ(engine::Device::GetQualityLevel(), c.level);
        EXPECT_EQ(device->qualityLevel, c.level);
        EXPECT_EQ(engine::Device::CurrentQuality().name, c.button);
        EXPECT_TRUE(device->qualityExpensiveChanges) << "applied at once";
        for (const char* b : {"Low", "Medium", "High"})
            EXPECT_EQ(Marker(w, kBox + b), std::string(b) == c.button) << b;
    }
    // The quality choice lives only in the engine and is not written to the store.
    EXPECT_FALSE(w.h.store().HasKey("QualityLevel"));
}

TEST(Settings, ControlChoices) {
    struct Case {
        const char* button;
        int rccAfter;  // -1: not written
        const char* marked;  // the one marker shown afterwards
        MobileControlType type;
    };
    // Steering, then joystick (which changes only the package's type), then tilt, then buttons.
    const Case cases[] = {
        {"Steering", 1, "Steering", MobileControlType::SteeringWheel},
        {"Joystick", 1, "Steering", MobileControlType::Joystick},
        {"Tilt", 2, "Tilt", MobileControlType::Gyro},
        {"Buttons", 0, "Buttons", MobileControlType::TouchScreen},
    };
    MenuWorld w;
    OpenSettings(w);
    EXPECT_FALSE(w.Active(kBox + "ControlsPage"));
    ASSERT_TRUE(Click(w.h, kBox + "Controls"));
    ASSERT_TRUE(w.Active(kBox + "ControlsPage"));
    // The rows build on one another and must stay in this order. Joystick expects RCCControl 1 and
    // the Steering marker only because the row before it set them; the joystick itself changes
    // nothing but the control type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Click(w.h, kPage + c.button));
        // The default of -1 keeps a missing key from passing as control 0, which is a valid
        // choice.
        EXPECT_EQ(w.h.store().GetInt("RCCControl", -1), c.rccAfter);
        for (const char* b : {"Buttons", "Steering", "Tilt"})
            EXPECT_EQ(Marker(w, kPage + b), std::string(b) == c.marked) << b;
        EXPECT_EQ(VehicleSettings::controlType(), c.type);
    }
    ASSERT_TRUE(Click(w.h, kPage + "Done"));
    EXPECT_FALSE(w.Active(kBox + "ControlsPage"));

    // An index outside 0..3 changes nothing.
    auto* settings = w.Find(kPanel)->GetComponent<SettingsListner>();
    // 4 and -1 are the nearest values outside the range. The last valid choice was Buttons, so the
    // store, the control type and the marker must all still show it.
    settings->SetRCCControls(4);
    settings->SetRCCControls(-1);
    EXPECT_EQ(w.h.store().GetInt("RCCControl"), 0);
    EXPECT_EQ(VehicleSettings::controlType(), MobileControlType::TouchScreen);
    EXPECT_TRUE(Marker(w, kPage + "Buttons"));
}

TEST(Settings, AControlWithoutAMarkerStillStoresTheChoice) {
    harness::Harness h;
    engine::GameObject& o = h.engine().CreateObject("Settings");
    auto& s = o.AddComponent<SettingsListner>();
    // This object has no "Selected" child, unlike the buttons object below.
    engine::GameObject& bare = h.engine().CreateObject("Steering");
    engine::GameObject& buttons = h.engine().CreateObject("Buttons");
    engine::GameObject& mark = h.engine().CreateObject("Selected", &buttons);
    s.steeringControl = &bare;
    s.buttonControl = &buttons;
    // Choosing steering stores 1 and switches the control type, but with its marker missing no
    // marker is touched: the one on the buttons object stays on.
    s.SetRCCControls(1);
    EXPECT_EQ(h.store().GetInt("RCCControl"), 1);
    EXPECT_EQ(VehicleSettings::controlType(), MobileControlType::SteeringWheel);
    EXPECT_TRUE(mark.activeSelf()) << "no marker changes";
}

TEST(Settings, VersionLabelPrivacyWithdrawAndClose) {
    EXPECT_EQ(SettingsListner::VersionLabel("2.0.1"), "V2.0.1");
    EXPECT_EQ(SettingsListner::VersionLabel("1.4"), "V1.4");

    MenuWorld w;
    OpenSettings(w);
    // Compared with the device's own version, so the check holds when the version changes.
    EXPECT_EQ(harness::Text(w.h, kBox + "Version"), "V" + engine::Device::Version());
    ASSERT_TRUE(Click(w.h, kBox + "Privacy"));
    ASSERT_EQ(engine::Device::Headless()->openedAddresses.size(), 1u);
    EXPECT_EQ(engine::Device::Headless()->openedAddresses[0], velmorin::addresses::PrivacyPolicy);
    // Opening the privacy policy leaves the panel up, whereas withdrawing consent closes it.
    EXPECT_TRUE(w.Active(kPanel));
    ASSERT_TRUE(Click(w.h, kBox + "Withdraw"));
    EXPECT_FALSE(w.Active(kPanel));
    EXPECT_EQ(w.ButtonSounds(), 3) << "open, privacy and withdraw each sound once";
}

// The real ad manager beside the menu, started and asking for its first video.
static void StartAdManager(MenuWorld& w, ads::AdNetwork& net) {
    {
        engine::Engine::BuildScope build(w.h.engine());
        velmorin::BuildAdManager(w.h.engine());
    }
    // These frames let the manager start before the network's set-up is completed. The two after
    // it let the manager act on that answer, so that one load is pending when this helper returns.
    w.h.Frames(2);
    ASSERT_TRUE(net.CompleteInit());
    w.h.Frames(2);
}

// The real ad manager beside the menu, over a network whose answers the test decides: withdrawing
// consent changes what every later request tells the network, drops the video asked for under the
// old consent, and holds on the next start of the game.
TEST(Settings, WithdrawConsentMakesLaterAdRequestsNonPersonalisedAndIsStored) {
    MenuWorld w;
    ads::AdNetwork& net = adtest::DeterministicNetwork();
    StartAdManager(w, net);
    // A copy of the pending loads at this moment, which is why it is fetched again after consent
    // is withdrawn.
    auto loads = net.pendingLoads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_FALSE(loads[0].nonPersonalized) << "consent given on the first screen";
    // Answering the first load leaves a video ready and takes that request off the pending list,
    // so the one load found after the withdrawal must be new.
    ASSERT_TRUE(net.AnswerNextLoad(ads::LoadAnswer::WithAd()));
    w.h.Frames(2);
    ASSERT_TRUE(velmorin::AdmobAdsManager::Get()->IsRewardedAdReady());

    OpenSettings(w);
    // One click has three effects: the choice is stored as 1, the video already loaded is no
    // longer offered, and a replacement is requested with the new flag.
    ASSERT_TRUE(Click(w.h, kBox + "Withdraw"));
    EXPECT_EQ(w.h.store().GetInt(velmorin::AdmobAdsManager::kNonPersonalizedKey), 1);
    EXPECT_FALSE(velmorin::AdmobAdsManager::Get()->IsRewardedAdReady()) << "the old video is not shown";
    loads = net.pendingLoads();
    ASSERT_EQ(loads.size(), 1u) << "a new video is asked for at once";
    EXPECT_TRUE(loads[0].nonPersonalized);

    // The next start reads the stored choice.
    w.h.Restart();
    // Asked without building an ad manager again, so the answer rests on the stored choice alone.
    EXPECT_TRUE(velmorin::AdmobAdsManager::NonPersonalized());
}

// Withdrawn while the first video is still being asked for: that answer is not kept.
TEST(Settings, WithdrawConsentWhileAVideoLoadsAsksAgainNonPersonalised) {
    MenuWorld w;
    ads::AdNetwork& net = adtest::DeterministicNetwork();
    StartAdManager(w, net);
    ASSERT_EQ(net.pendingLoads().size(), 1u);
    OpenSettings(w);
    ASSERT_TRUE(Click(w.h, kBox + "Withdraw"));
    // The network answers the old request with a video only after consent was withdrawn, so the
    // manager has to recognise the answer as outdated and discard it.
    ASSERT_TRUE(net.AnswerNextLoad(ads::LoadAnswer::WithAd()));
    w.h.Frames(2);
    EXPECT_FALSE(velmorin::AdmobAdsManager::Get()->IsRewardedAdReady()) << "the video of the old consent is kept";
    const auto loads = net.pendingLoads();
    // The old request has just been answered, so the one still pending is its replacement, and it
    // must carry the non-personalised flag.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_TRUE(loads[0].nonPersonalized);
}
