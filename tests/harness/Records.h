#pragma once
// What the headless backends recorded during a test: sounds played, device calls, analytics events.
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/HeadlessAudioBackend.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"

namespace harness {

/// The recording audio backend of the test's engine.
inline engine::HeadlessAudioBackend& AudioRecord(Harness& h) {
    return *h.engine().GetSystem<engine::Audio>().recorder();
}

/// The headless device: set its facts before the code under test reads them; read what it did.
inline engine::HeadlessDeviceBackend& DeviceRecord(Harness&) { return *engine::Device::Headless(); }

/// Names of the analytics events logged so far in this run, in order.
inline std::vector<std::string> AnalyticsEvents(Harness&) {
    std::vector<std::string> names;
    for (const auto& e : analytics::Client::Current().events()) names.push_back(e.name);
    return names;
}

}  // namespace harness
