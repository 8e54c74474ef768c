/*
 * Runs the start-up scene on a described device and checks what it settles: quality, frame pacing,
 * the low-end flag, the game id and whether analytics may collect. A test sets the headless
 * device's facts where they matter, calls LoadStartup, then reads the store, the device, the log
 * or the analytics client. Facts and the analytics outcome must be in place before LoadStartup,
 * because the decisions are taken during its frames.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/Harness.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "scenes/StartupScene.h"

using engine::DeviceType;
using engine::NetworkReachability;

namespace {
void LoadStartup(harness::Harness& h) {
    h.engine().scenes().Register("Startup", velmorin::BuildStartupScene);
    h.engine().scenes().LoadScene("Startup");
    h.Frames(6);  // built, started, and the analytics check answered
}

// After a Restart the facts are described again, before the scene loads.
void SetDevice(int memoryMB, DeviceType type, bool internet) {
    auto& f = engine::Device::Headless()->facts;
    f.systemMemoryMB = memoryMB;
    f.deviceType = type;
    f.reachability = internet ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}
}  // namespace

TEST(DeviceProfile, StartUpSettingsByDevice) {
    struct Case {
        const char* name;
        int memory;
        DeviceType type;
        bool internet;
        bool lowEnd;
        std::optional<int> quality;  // empty: left as configured
        bool analytics;
    };
    // In these rows analytics is on exactly when the device is not low end and has internet. The
    // desktop has the least memory of all, yet is neither flagged nor changed in quality.
    const Case cases[] = {
        // The more memory, the better the look: the settings' LOW (1), MEDIUM (2), HIGH (3).
        {"2000 MB phone", 2000, DeviceType::Handheld, true, true, 1, false},
        {"3000 MB phone", 3000, DeviceType::Handheld, true, false, 1, true},
        {"4096 MB phone", 4096, DeviceType::Handheld, true, false, 2, true},
        {"5500 MB phone", 5500, DeviceType::Handheld, true, false, 3, true},
        {"6144 MB phone", 6144, DeviceType::Handheld, true, false, 3, true},
        {"1024 MB desktop", 1024, DeviceType::Desktop, true, false, std::nullopt, true},
        {"4096 MB phone, no internet", 4096, DeviceType::Handheld, false, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Harness h;
        SetDevice(c.memory, c.type, c.internet);
        engine::Device::SetQualityLevel(3);
        auto* device = engine::Device::Headless();
        // Taken after the test's own call, so a later difference comes from the start-up. On the
        // desktop an equal count shows that no level was set, not even the same one.
        const int qualityChanges = device->qualityChanges;
        LoadStartup(h);

        EXPECT_TRUE(h.Logged("Ram :" + std::to_string(c.memory)));
        EXPECT_EQ(h.store().GetInt("Lowenddevice"), c.lowEnd ? 1 : 0);
        if (c.quality) {
            EXPECT_EQ(engine::Device::GetQualityLevel(), *c.quality);
            EXPECT_FALSE(device->qualityExpensiveChanges) << "the expensive changes wait";
        } else {
            EXPECT_EQ(engine::Device::GetQualityLevel(), 3);
            EXPECT_EQ(device->qualityChanges, qualityChanges);
        }
        EXPECT_EQ(engine::Device::VSyncCount(), 1) << "v-sync on; the frame rate is a cap";
        EXPECT_EQ(engine::Device::TargetFrameRate(), 600);
        // About 30 fixed steps a second: 1 / 0.0334 is 29.9.
        EXPECT_FLOAT_EQ(h.engine().time().fixedDeltaTime(), 0.0334f);
        EXPECT_EQ(analytics::Client::Current().collectionEnabled(), c.analytics);
    }
}

TEST(DeviceProfile, NoInternetAtStartKeepsAnalyticsOffEvenWhenTheConnectionReturns) {
    harness::Harness h;
    SetDevice(4096, DeviceType::Handheld, false);
    LoadStartup(h);
    // The connection returns only after the start-up check has been answered; two seconds give a
    // late switch-on time to show.
    engine::Device::Headless()->facts.reachability = NetworkReachability::ViaCarrier;
    h.Seconds(2);
    EXPECT_FALSE(analytics::Client::Current().collectionEnabled());
}

TEST(DeviceProfile, ALowEndFlagStaysAcrossRuns) {
    harness::Harness h;
    SetDevice(1800, DeviceType::Handheld, true);
    LoadStartup(h);
    ASSERT_EQ(h.store().GetInt("Lowenddevice"), 1);
    h.Restart();
    // By memory alone this phone would not be low end, since 3000 MB is already enough in the
    // table above. The flag must therefore come from the store, which Restart keeps.
    SetDevice(8192, DeviceType::Handheld, true);
    LoadStartup(h);
    EXPECT_EQ(h.store().GetInt("Lowenddevice"), 1);
    EXPECT_FALSE(analytics::Client::Current().collectionEnabled());
}

TEST(DeviceProfile, UnresolvedAnalyticsDependenciesAreLoggedAndLeaveAnalyticsOff) {
    harness::Harness h;
    SetDevice(4096, DeviceType::Handheld, true);
    // Memory and internet are both sufficient here, so the missing dependency is what keeps
    // collection off.
    analytics::Client::Current().SetDependencyOutcome(analytics::DependencyStatus::Missing);
    LoadStartup(h);
    EXPECT_FALSE(analytics::Client::Current().collectionEnabled());
    EXPECT_EQ(h.Errors("Could not resolve all analytics dependencies: Missing"), 1);
}

TEST(DeviceProfile, TheGameIdIsStored) {
    harness::Harness h;
    LoadStartup(h);
    EXPECT_EQ(h.store().GetString("GameId"), engine::Device::Identifier());
    EXPECT_TRUE(h.Logged(engine::Device::Identifier()));
}
