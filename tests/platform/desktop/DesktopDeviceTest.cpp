// The desktop's device services: facts from SDL and the system, addresses that may leave the game
// (and only those), and requests that reach the main loop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <SDL.h>

#include "harness/Harness.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/engine/device/Device.h"

namespace {

TEST(DesktopDevice, FactsComeFromTheMachine) {
    harness::Harness h;
    auto dev = std::make_unique<desktop::DesktopDevice>(false);
    // SetBackend takes over the pointer, so the reference is made before the move and used only
    // while this backend is installed.
    desktop::DesktopDevice& d = *dev;
    engine::Device::SetBackend(std::move(dev));
    EXPECT_EQ(engine::Device::Type(), engine::DeviceType::Desktop);
    // Expects Linux outright, so the test passes only on that platform.
    EXPECT_EQ(engine::Device::Platform(), engine::RuntimePlatform::Linux);
    EXPECT_EQ(engine::Device::SystemMemoryMB(), SDL_GetSystemRAM());
    EXPECT_EQ(engine::Device::ProcessorCount(), SDL_GetCPUCount());
    d.SetScreen(1920, 1080, 144);
    EXPECT_EQ(engine::Device::GetScreen().width, 1920);
    EXPECT_EQ(engine::Device::GetScreen().dpi, 144);
    // Compared with the route lookup, not with a fixed answer, so the test holds on machines with
    // and without a network.
    EXPECT_EQ(engine::Device::HasInternet(), desktop::DesktopDevice::HasDefaultRoute());

    auto offline = std::make_unique<desktop::DesktopDevice>(true);
    // Replaces the first backend; d is not touched after this. Offline mode must answer no
    // whatever the machine's real connection is.
    engine::Device::SetBackend(std::move(offline));
    EXPECT_FALSE(engine::Device::HasInternet()) << "--offline";
}

TEST(DesktopDevice, OnlyWebAndStoreAddressesReachTheOpener) {
    harness::Harness h;
    auto dev = std::make_unique<desktop::DesktopDevice>(false);
    desktop::DesktopDevice& d = *dev;
    std::vector<std::string> opened;
    // Stands in for the system's opener: it notes the address, starts no program and reports
    // success.
    d.opener = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    engine::Device::SetBackend(std::move(dev));
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {{"https://example.com/privacy", true},
                          {"http://example.com:8080/a?b=c", true},
                          {"market://details?id=com.velmorin.game", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://example.com/$(reboot)", true},  // harmless: no shell sees it
                          {"https://exa mple.com", false},
                          {"https://example.com/\"; rm -rf ~", false},
                          {"", false}};
    for (const Case& c : cases) {
        // A refused address shows only as a list that did not grow, so the size is taken before
        // each call.
        const size_t before = opened.size();
        engine::Device::OpenURL(c.address);
        EXPECT_EQ(opened.size() > before, c.opens) << c.address;
    }
    // Straight to the backend, past the Device system's check: refused all the same.
    d.OpenAddress("file:///etc/shadow");
    // Four of the nine cases open, and the direct call above adds nothing to either list.
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(d.openedAddresses().size(), 4u);
}

// The system opener's own result decides: one that is missing or fails is a failure the game hears
// of (and shows the address), one that succeeds is not.
TEST(DesktopDevice, AnOpenerThatIsMissingOrFailsIsReported) {
    harness::Harness h;
    const auto dir = h.dataDir();
    auto script = [&](const char* name, const char* body) {
        const auto p = dir / name;
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run. Linux refuses to execute a file that is still
        // open for writing.
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(p, std::filesystem::perms::owner_all);
        return p.string();
    };
    struct Case {
        std::string program;
        const char* reason;  // empty: opens
    };
    // The first program is never created; the others exit with 3, kill their own shell with signal
    // 9, and succeed. Reasons are matched as parts of the reported text, so the wording around
    // them may differ.
    const Case cases[] = {{(dir / "no-such-opener").string(), "is installed"},
                          {script("failing-opener", "exit 3"), "failed (exit status 3)"},
                          {script("killed-opener", "kill -9 $$"), "stopped by signal 9"},
                          {script("good-opener", "exit 0"), ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        auto dev = std::make_unique<desktop::DesktopDevice>(false);
        dev->openerProgram = c.program;
        engine::Device::SetBackend(std::move(dev));
        // True even when the program is missing: the call only reports that the request was taken,
        // and the outcome arrives later through TakeOpenFailure.
        ASSERT_TRUE(engine::Device::OpenURL("https://example.com/privacy"));
        std::optional<engine::Device::OpenFailure> failure;
        // A failing opener is waited for (up to 10 s on a busy machine); a good one gets 1 s to fail.
        const int polls = *c.reason ? 1000 : 100;
        for (int i = 0; i < polls && !failure; ++i) {
            failure = engine::Device::TakeOpenFailure();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (*c.reason) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->address, "https://example.com/privacy");
            EXPECT_NE(failure->reason.find(c.reason), std::string::npos) << failure->reason;
        } else {
            // The streamed text is evaluated only when the check fails, so the empty optional is
            // not dereferenced on success.
            EXPECT_FALSE(failure.has_value()) << failure->reason;
        }
    }
    // One error line for each of the three failing programs and none for the good one.
    EXPECT_EQ(h.Errors("could not open the address"), 3);
}

TEST(DesktopDevice, RequestsReachTheMainLoop) {
    harness::Harness h;
    auto dev = std::make_unique<desktop::DesktopDevice>(false);
    desktop::DesktopDevice& d = *dev;
    // Starts at -1 so that a delivered 0 can be told from a callback that never ran.
    int vsync = -1;
    int rumbles = 0;
    d.onVSync = [&](int c) { vsync = c; };
    // Counts the call and returns true, since the counter is at least 1 after the increment.
    d.rumble = [&](float, int) { return ++rumbles > 0; };
    engine::Device::SetBackend(std::move(dev));
    engine::Device::SetTargetFrameRate(30);
    engine::Device::SetVSyncCount(0);
    EXPECT_EQ(d.targetFrameRate(), 30);
    EXPECT_EQ(vsync, 0);
    engine::Device::SetQualityLevel(1);
    EXPECT_EQ(d.quality().name, engine::Device::QualityLevels()[1].name);
    engine::Device::Vibrate();
    EXPECT_EQ(rumbles, 1) << "vibration goes to the pad's rumble";
    // Read before and after Quit, so a flag that was set from the start would not pass.
    EXPECT_FALSE(d.quitRequested());
    engine::Device::Quit();
    EXPECT_TRUE(d.quitRequested());
}

}  // namespace
