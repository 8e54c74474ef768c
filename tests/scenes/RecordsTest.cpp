/*
 * Triggers one sound, one vibration and one analytics event through the engine's own entry points,
 * then reads each back through the harness's record functions, which share the one Harness.
 */
#include <gtest/gtest.h>

#include "harness/Records.h"
#include "platform/engine/audio/AudioSource.h"

TEST(Records, TheHarnessReadsSoundsDeviceCallsAndEvents) {
    harness::Harness h;
    auto& src = h.engine().CreateObject("Speaker").AddComponent<engine::AudioSource>();
    src.PlayOneShot(engine::AudioClip::Create("coin", 0.3f, 1, 44100));
    EXPECT_GE(harness::AudioRecord(h).Count(engine::AudioOp::PlayOneShot), 1);
    engine::Device::Vibrate();
    EXPECT_EQ(harness::DeviceRecord(h).vibrations, 1);
    analytics::Client::Current().LogEvent("Menu_Play_");
    EXPECT_EQ(harness::AnalyticsEvents(h), std::vector<std::string>{"Menu_Play_"});
}
