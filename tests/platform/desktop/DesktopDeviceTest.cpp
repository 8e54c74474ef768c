// The desktop's device services: facts from SDL and the system, addresses that may leave the game
// (and only those), and requests that reach the main loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include "harness/Harness.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/engine/device/Device.h"

namespace {

TEST(DesktopDevice, FactsComeFromTheMachine) {
    harness::Harness h;
    auto dev = std::make_unique<desktop::DesktopDevice>(false);
    desktop::DesktopDevice& d = *dev;
    engine::Device::SetBackend(std::move(dev));
    EXPECT_EQ(engine::Device::Type(), engine::DeviceType::Desktop);
    EXPECT_EQ(engine::Device::Platform(), engine::RuntimePlatform::Linux);
    EXPECT_EQ(engine::Device::SystemMemoryMB(), SDL_GetSystemRAM());
    EXPECT_EQ(engine::Device::ProcessorCount(), SDL_GetCPUCount());
    d.SetScreen(1920, 1080, 144);
    EXPECT_EQ(engine::Device::GetScreen().width, 1920);
    EXPECT_EQ(engine::Device::GetScreen().dpi, 144);
    EXPECT_EQ(engine::Device::HasInternet(), desktop::DesktopDevice::HasDefaultRoute());

    auto offline = std::make_unique<desktop::DesktopDevice>(true);
    engine::Device::SetBackend(std::move(offline));
    EXPECT_FALSE(engine::Device::HasInternet()) << "--offline";
}

TEST(DesktopDevice, OnlyWebAndStoreAddressesReachTheOpener) {
    harness::Harness h;
    auto dev = std::make_unique<desktop::DesktopDevice>(false);
    desktop::DesktopDevice& d = *dev;
    std::vector<std::string> opened;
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
        const size_t before = opened.size();
        engine::Device::OpenURL(c.address);
        EXPECT_EQ(opened.size() > before, c.opens) << c.address;
    }
    // Straight to the backend, past the Device system's check: refused all the same.
    d.OpenAddress("file:///etc/shadow");
    EXPECT_EQ(opened.size(), 4u);
    EXPECT_EQ(d.openedAddresses().size(), 4u);
}

TEST(DesktopDevice, RequestsReachTheMainLoop) {
    harness::Harness h;
    auto dev = std::make_unique<desktop::DesktopDevice>(false);
    desktop::DesktopDevice& d = *dev;
    int vsync = -1;
    int rumbles = 0;
    d.onVSync = [&](int c) { vsync = c; };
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
    EXPECT_FALSE(d.quitRequested());
    engine::Device::Quit();
    EXPECT_TRUE(d.quitRequested());
}

}  // namespace
