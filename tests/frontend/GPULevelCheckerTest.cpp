/*
 * Checks that the device checker logs its figures once, stays a single instance across scene loads
 * and asks to quit when memory runs low. Two scenes each create a checker, so loading the second
 * one puts a rival beside the survivor of the first.
 */
#include <gtest/gtest.h>

#include "frontend/GPULevelChecker.h"
#include "harness/Harness.h"
#include "harness/Records.h"
#include "platform/engine/device/Device.h"

using velmorin::GPULevelChecker;

TEST(GPULevelChecker, LogsTheFiguresOnceAndQuitsOnLowMemory) {
    harness::Harness h;
    auto& dev = harness::DeviceRecord(h);
    // Set before scene A loads, as the checker reads the figures when it starts.
    dev.facts.systemMemoryMB = 4096;
    dev.facts.processorCount = 8;
    auto& e = h.engine();
    e.scenes().Register("A", [](engine::Engine& en) { en.CreateObject("Checker").AddComponent<GPULevelChecker>(); });
    e.scenes().Register("B", [](engine::Engine& en) { en.CreateObject("Checker").AddComponent<GPULevelChecker>(); });
    e.scenes().LoadScene("A");
    h.Frames(2);
    GPULevelChecker* first = GPULevelChecker::Instance.Get().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(h.Logged("memory4096"));
    EXPECT_TRUE(h.Logged("processorCount8"));
    e.scenes().LoadScene("B");  // its copy removes itself; the first one stays in charge
    h.Frames(2);
    EXPECT_EQ(GPULevelChecker::Instance.Get().Get(), first);
    EXPECT_EQ(e.FindObjectsOfType<GPULevelChecker>(true).size(), 1u);
    EXPECT_EQ(h.console().Count(engine::LogLevel::Info, "graphicsMemorySize"), 1);
    EXPECT_FALSE(engine::Device::QuitRequested());
    engine::Device::FireLowMemory();
    EXPECT_TRUE(h.Logged("Memory Low"));
    EXPECT_TRUE(engine::Device::QuitRequested());
    // A second checker still listening would have raised this count to 2.
    EXPECT_EQ(dev.quitRequests, 1);
}
