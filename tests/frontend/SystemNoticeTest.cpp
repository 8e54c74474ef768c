// The player is told, in the game's own banner and panel, what the game knows about its saves and
// about addresses it could not open; the progress itself is read whatever happened to the file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "frontend/Addresses.h"
#include "frontend/SystemNotice.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SoftLockWatchdog.h"
#include "scenes/GameScenes.h"

namespace {

using velmorin::SystemNotice;

// The real game's configuration (seed, key table) on a folder of the test's own.
class GameRun {
public:
    // Starts the game as a player would, from scene 0, and runs three frames so that a start-up
    // notice is already showing when the test looks. Console lines are captured, not echoed.
    explicit GameRun(const std::filesystem::path& dir) {
        engine::EngineConfig cfg = velmorin::GameConfig(dir);
        cfg.echoConsole = false;
        cfg.captureConsole = true;
        engine_ = std::make_unique<engine::Engine>(cfg);
        velmorin::RegisterScenes(*engine_);
        engine_->scenes().LoadScene(0);
        Frames(3);
    }
    void Frames(int n) {
        // Steps of a fixed 1/60 s make time depend on the frame count alone: 60 * 7 frames are
        // seven seconds.
        for (int i = 0; i < n; ++i) engine_->Step(1.0 / 60.0);
    }
    engine::Engine& e() { return *engine_; }
    // A missing notice object gives a text of its own, so a check for an empty banner cannot pass
    // merely because nothing was there to show one.
    std::string Banner() { return SystemNotice::Get() ? SystemNotice::Get()->Showing() : "(no notice object)"; }

private:
    // The run owns its engine, so the end of a scope ends that run. The tests use inner scopes to
    // finish one start of the game before touching the file or starting the next.
    std::unique_ptr<engine::Engine> engine_;
};

class Notice : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters in place, so the string must be
        // modifiable and is read only after the call.
        std::string tmpl = (std::filesystem::temp_directory_path() / "velmorin-notice-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
    }
    // Has to name the same file that the game's configuration uses in this folder, or the tests
    // would damage and hold a store the game never opens.
    std::filesystem::path Store() const { return dir / "prefs.db"; }
    std::filesystem::path dir;
};

TEST_F(Notice, ADamagedStoreIsRecoveredAndThePlayerIsToldOnce) {
    {
        GameRun run(dir);
        run.e().store().SetInt("Cash", 1234);
        run.e().store().SetInt("Day", 3);
        EXPECT_EQ(run.Banner(), "") << "nothing to say on a healthy start";
    }
    // The file's first page is wrecked (its header and the table list).
    std::string bytes;
    {
        std::ifstream in(Store(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // There must be more than the first page, both to keep the loop below in bounds and to leave
    // pages from which the values can be recovered.
    ASSERT_GT(bytes.size(), 4096u);
    for (std::size_t i = 0; i < 4096; ++i) bytes[i] = '\x33';
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the next run opens the store.
    std::ofstream(Store(), std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    {
        GameRun run(dir);
        EXPECT_EQ(run.e().store().GetInt("Cash"), 1234);
        EXPECT_EQ(run.e().store().GetInt("Day"), 3);
        // This key was never set by the test, so recovery must bring back the two saved values on
        // top of the defaults and not in place of them.
        EXPECT_EQ(run.e().store().GetInt("UnlockedLevels"), 20) << "the fresh install's contents underneath";
        EXPECT_EQ(run.Banner(), "Your saved progress was damaged and has been recovered.");
        // Where the player sees it: wholly on the 1280x720 screen, at the top, taking no taps.
        auto* rt = run.e().Find("SystemNotice/Banner")->GetComponent<engine::ui::RectTransform>();
        const engine::ui::Rect r = rt->ScreenRect();
        // The y axis points up, so a lower edge above 540 puts the whole banner in the top quarter
        // of the 720 high screen.
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= 1280 && r.max.y <= 720 && r.min.y > 540)
            << r.min.x << "," << r.min.y << " " << r.max.x << "," << r.max.y;
        const engine::ui::Graphic* under = run.e().GetSystem<engine::ui::EventSystem>().HitAt(r.center()).graphic;
        // rfind with position 0 tests whether the path begins with "SystemNotice". Hitting nothing
        // is fine as well; only hitting the notice itself fails.
        EXPECT_TRUE(under == nullptr || harness::PathOf(under->gameObject()).rfind("SystemNotice", 0) != 0)
            << "the banner takes no taps";
        run.Frames(60 * 7);
        EXPECT_EQ(run.Banner(), "") << "a short notice";
    }
    // A third start on the same folder: the repaired store must open as a healthy one, with the
    // coins kept and the banner silent.
    GameRun again(dir);
    EXPECT_EQ(again.Banner(), "") << "said at the start after the damage only";
    EXPECT_EQ(again.e().store().GetInt("Cash"), 1234);
}

TEST_F(Notice, ASecondCopyReadsTheProgressAndSaysItCannotSave) {
    {
        GameRun run(dir);
        run.e().store().SetInt("Cash", 800);
    }
    // Holding the store open directly plays the part of the running game. It has to be opened
    // after the first run has ended and before the second one starts.
    auto first = engine::PrefStore::Open(Store());  // the copy that is already running
    {
        GameRun second(dir);
        EXPECT_EQ(second.e().store().GetInt("Cash"), 800) << "the player's coins, not a fresh install's 0";
        EXPECT_EQ(second.Banner(), "Progress cannot be saved: the game is already running in another window.");
        // The second copy may change its own value, and the frames after it give it time to save.
        // The last run must still find 800.
        second.e().store().SetInt("Cash", 900);
        second.Frames(10);
    }
    // Lets go of the store so that the last run opens it as the only user.
    first.reset();
    GameRun later(dir);
    EXPECT_EQ(later.e().store().GetInt("Cash"), 800) << "the second copy never wrote";
}

TEST(AddressNotice, AnAddressTheSystemCannotOpenIsShownToOpenByHand) {
    harness::Harness h;
    velmorin::RegisterScenes(h.engine());
    h.engine().scenes().LoadScene(0);
    h.Frames(3);
    // Makes the headless device refuse to open addresses, so the tap below takes the failure
    // route: one logged error and a panel with the address as text.
    engine::Device::Headless()->openFails = "no system opener (xdg-open) is installed";
    ASSERT_TRUE(harness::Click(h, "Canvas/PrivacyPolicypanel/Panel/PrivacyButton"));
    h.Frames(2);
    EXPECT_EQ(h.Errors("could not open the address"), 1);
    EXPECT_EQ(harness::Text(h, "SystemNotice/AddressPanel/Box/Address"), velmorin::addresses::PrivacyPolicy);
    // The panel blocks the screen beneath, so its own button has to close it. The tap on the lower
    // OK afterwards proves that the block is gone.
    EXPECT_TRUE(harness::Click(h, "SystemNotice/AddressPanel/Box/Ok")) << "it covers the screen and has its own way out";
    EXPECT_FALSE(h.FindPath("SystemNotice/AddressPanel")->activeSelf());
    EXPECT_TRUE(harness::Click(h, "Canvas/PrivacyPolicypanel/Panel/OkButton")) << "the screen below is usable again";
}

}  // namespace
