#include <gtest/gtest.h>

#include <thread>

#include "harness/Harness.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"

using engine::Device;
using engine::DeviceType;
using engine::NetworkReachability;

TEST(Device, HeadlessDefaultsAreThisDesktopLinuxMachine) {
    harness::Harness h;
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0) {
        EXPECT_EQ(Device::ProcessorCount(), static_cast<int>(cores));
    }
    EXPECT_EQ(Device::Type(), DeviceType::Desktop);
    EXPECT_EQ(Device::Platform(), engine::RuntimePlatform::Linux);
    EXPECT_GT(Device::SystemMemoryMB(), 0);
    EXPECT_TRUE(Device::HasInternet());
    EXPECT_EQ(Device::GetScreen(), (engine::Screen{1280, 720, 96}));
    EXPECT_EQ(Device::Version(), VELMORIN_VERSION);
    EXPECT_EQ(Device::PersistentDataPath(), h.dataDir());
    EXPECT_FALSE(Device::Identifier().empty());
}

TEST(Device, FactsSetByATestAreWhatTheGameReads) {
    harness::Harness h;
    auto& f = Device::Headless()->facts;
    f.systemMemoryMB = 2000;
    f.graphicsMemoryMB = 512;
    f.processorCount = 8;
    f.processorFrequencyMHz = 2200;
    f.deviceType = DeviceType::Handheld;
    f.platform = engine::RuntimePlatform::Android;
    f.deviceModel = "Phone X";
    EXPECT_EQ(Device::SystemMemoryMB(), 2000);
    EXPECT_EQ(Device::GraphicsMemoryMB(), 512);
    EXPECT_EQ(Device::ProcessorCount(), 8);
    EXPECT_EQ(Device::ProcessorFrequencyMHz(), 2200);
    EXPECT_EQ(Device::Type(), DeviceType::Handheld);
    EXPECT_EQ(Device::Platform(), engine::RuntimePlatform::Android);
    EXPECT_EQ(Device::Model(), "Phone X");

    // Reachability is read each time, so a connection lost mid-run shows at once.
    for (auto r : {NetworkReachability::ViaCarrier, NetworkReachability::NotReachable,
                   NetworkReachability::ViaLocalArea}) {
        f.reachability = r;
        EXPECT_EQ(Device::InternetReachability(), r);
        EXPECT_EQ(Device::HasInternet(), r != NetworkReachability::NotReachable) << engine::ToString(r);
    }
}

TEST(Device, QualityLevelsAreClampedToTheTable) {
    harness::Harness h;
    auto* hb = Device::Headless();
    EXPECT_EQ(Device::QualityNames(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    struct Case {
        int asked, got;
        bool warned;
    } cases[] = {{0, 0, false}, {2, 2, false}, {5, 5, false}, {6, 5, true}, {-1, 0, true}, {1000, 5, true}};
    for (const auto& c : cases) {
        h.console().ClearLines();
        Device::SetQualityLevel(c.asked, false);
        EXPECT_EQ(Device::GetQualityLevel(), c.got) << c.asked;
        EXPECT_EQ(hb->qualityLevel, c.got) << "the backend got the clamped level";
        EXPECT_FALSE(hb->qualityExpensiveChanges);
        EXPECT_EQ(h.Warnings("quality level"), c.warned ? 1 : 0) << c.asked;
    }
    EXPECT_EQ(Device::CurrentQuality().name, "Ultra");

    // The game may bring its own, shorter table; the level stays inside it.
    Device::SetQualityLevels({{"Low"}, {"Medium"}, {"High"}});
    EXPECT_EQ(Device::GetQualityLevel(), 2);
    EXPECT_EQ(hb->qualityLevel, 2);
    Device::SetQualityLevels({});
    EXPECT_EQ(Device::QualityLevels().size(), 3u);
    EXPECT_EQ(h.Warnings("empty quality table"), 1);
}

TEST(Device, FramePacingSleepAndOrientationReachTheBackend) {
    harness::Harness h;
    auto* hb = Device::Headless();
    Device::SetVSyncCount(0);
    Device::SetTargetFrameRate(600);
    EXPECT_EQ(hb->vSyncCount, 0);
    EXPECT_EQ(hb->targetFrameRate, 600);
    EXPECT_EQ(Device::TargetFrameRate(), 600);
    Device::SetTargetFrameRate(0);
    EXPECT_EQ(Device::TargetFrameRate(), -1) << "0 or less: the platform's pace";
    Device::SetVSyncCount(7);
    EXPECT_EQ(Device::VSyncCount(), 4);
    EXPECT_EQ(h.Warnings("v-sync count 7"), 1);

    Device::SetSleepTimeout(engine::SleepTimeout::kNeverSleep);
    EXPECT_EQ(hb->sleepTimeout, engine::SleepTimeout::kNeverSleep);
    Device::SetSleepTimeout(0);
    EXPECT_EQ(Device::GetSleepTimeout(), engine::SleepTimeout::kSystemSetting);
    EXPECT_EQ(h.Warnings("sleep timeout 0"), 1);

    Device::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(hb->orientation, engine::ScreenOrientation::LandscapeLeft);
    Device::Vibrate();
    Device::Vibrate();
    EXPECT_EQ(hb->vibrations, 2);

    // A backend installed later (the desktop one at start-up) gets the settings made so far.
    auto fresh = std::make_unique<engine::HeadlessDeviceBackend>();
    auto* raw = fresh.get();
    Device::SetBackend(std::move(fresh));
    EXPECT_EQ(Device::Headless(), raw);
    EXPECT_EQ(raw->targetFrameRate, -1);
    EXPECT_EQ(raw->vSyncCount, 4);
    EXPECT_EQ(raw->sleepTimeout, engine::SleepTimeout::kSystemSetting);
    EXPECT_EQ(raw->orientation, engine::ScreenOrientation::LandscapeLeft);
}

TEST(Device, QuitIsRecordedForTheMainLoop) {
    harness::Harness h;
    EXPECT_FALSE(Device::QuitRequested());
    Device::Quit();
    EXPECT_TRUE(Device::QuitRequested());
    EXPECT_EQ(Device::Headless()->quitRequests, 1);
    EXPECT_TRUE(h.Logged("asked to quit"));
    h.Restart();
    EXPECT_FALSE(Device::QuitRequested()) << "a new run has not asked";
}

namespace {
struct MemoryWatcher : engine::Component {
    int warnings = 0;
    void Awake() override {
        Device::AddLowMemoryListener([this] { ++warnings; }, this);
    }
};
}  // namespace

TEST(Device, LowMemoryWarningReachesEveryListenerOfLiveObjects) {
    harness::Harness h;
    auto& e = h.engine();
    std::vector<std::string> calls;
    Device::ListenerId selfRemoving = 0;
    Device::AddLowMemoryListener([&] { calls.push_back("first"); });
    selfRemoving = Device::AddLowMemoryListener([&] {
        calls.push_back("once");
        Device::RemoveLowMemoryListener(selfRemoving);
        Device::AddLowMemoryListener([&] { calls.push_back("added during the warning"); });
    });
    Device::AddLowMemoryListener([&] { calls.push_back("last"); });
    auto& keeper = e.CreateObject("Checker").AddComponent<MemoryWatcher>();
    auto& gone = e.CreateObject("OldScene").AddComponent<MemoryWatcher>();
    e.DestroyImmediate(&gone.gameObject());

    Device::Headless()->SimulateLowMemory();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "once", "last"}));
    EXPECT_EQ(keeper.warnings, 1);

    calls.clear();
    Device::FireLowMemory();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "added during the warning"}));
    EXPECT_EQ(keeper.warnings, 2);
}
