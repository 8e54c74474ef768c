#pragma once
// The device of headless runs and tests: facts that tests set, and a record of every request.
#include <string>
#include <vector>

#include "platform/engine/device/DeviceBackend.h"

namespace engine {

class HeadlessDeviceBackend final : public DeviceBackend {
public:
    /// A desktop Linux machine with this machine's processor count, memory and processor speed,
    /// no graphics memory (there is no GPU here), a 1280 x 720 screen and a local network.
    HeadlessDeviceBackend();

    /// Tests change these freely; the Device system reads them on every question.
    DeviceFacts facts;

    // What happened.
    int vibrations = 0;
    std::vector<std::string> openedAddresses;
    int quitRequests = 0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    int framePacingChanges = 0;
    int qualityLevel = -1;
    bool qualityExpensiveChanges = false;
    int qualityChanges = 0;
    int sleepTimeout = SleepTimeout::kSystemSetting;
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    AutoRotationFlags autoRotation;

    /// Delivers a low-memory warning as the system would.
    void SimulateLowMemory() { RaiseLowMemory(); }
    /// Set: every address fails to open, with this reason, as on a machine without an opener.
    std::string openFails;

    const DeviceFacts& Facts() const override { return facts; }
    void Vibrate() override { ++vibrations; }
    void OpenAddress(const std::string& address) override {
        openedAddresses.push_back(address);
        if (!openFails.empty()) ReportOpenFailure(address, openFails);
    }
    void ApplyFramePacing(int fps, int vsync) override {
        targetFrameRate = fps;
        vSyncCount = vsync;
        ++framePacingChanges;
    }
    void ApplyQuality(int level, const QualityPreset&, bool expensive) override {
        qualityLevel = level;
        qualityExpensiveChanges = expensive;
        ++qualityChanges;
    }
    void ApplySleepTimeout(int timeout) override { sleepTimeout = timeout; }
    void ApplyOrientation(ScreenOrientation o, const AutoRotationFlags& flags) override {
        orientation = o;
        autoRotation = flags;
    }
    void RequestQuit() override { ++quitRequests; }
};

/// Facts of the machine the process runs on (processor count, memory, processor speed, operating
/// system); what cannot be read is left at its default.
DeviceFacts HostMachineFacts();

}  // namespace engine
