#pragma once
// What the device services need from the platform. The desktop backend (SDL and the operating
// system) and the headless one implement it; the Device system checks and records every request
// before it reaches the backend, so a backend only carries requests out.
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/device/DeviceTypes.h"

namespace engine {

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    /// The current facts (read on every question, so keep them current).
    virtual const DeviceFacts& Facts() const = 0;
    virtual void Vibrate() = 0;
    /// Hands an address that passed CheckOpenableAddress to the system's browser or store app, as one
    /// argument and never through a shell.
    virtual void OpenAddress(const std::string& address) = 0;
    /// targetFrameRate -1: the platform's default pace. vSyncCount: 0 off, else frames per swap.
    virtual void ApplyFramePacing(int targetFrameRate, int vSyncCount) = 0;
    virtual void ApplyQuality(int level, const QualityPreset& preset, bool applyExpensiveChanges) = 0;
    virtual void ApplySleepTimeout(int timeout) = 0;
    virtual void ApplyOrientation(ScreenOrientation orientation, const AutoRotationFlags& autoRotation) = 0;
    /// The game asked to quit; the main loop ends after this frame.
    virtual void RequestQuit() = 0;
    /// Looks at addresses handed to the system earlier: an opener that could not be started or
    /// that failed is reported with ReportOpenFailure. Called each frame; cheap when none is out.
    virtual void PollOpenedAddresses() {}

    /// Set by the Device system, which logs the failure and keeps it for the game to show.
    void SetOpenFailureHandler(std::function<void(const std::string&, const std::string&)> handler) {
        openFailed_ = std::move(handler);
    }

    /// Set by the Device system; the backend calls RaiseLowMemory when the system warns, on the main
    /// thread (a warning that arrives on another thread is queued and raised from the event pump).
    void SetLowMemoryHandler(std::function<void()> handler) { lowMemory_ = std::move(handler); }

protected:
    void RaiseLowMemory() {
        if (lowMemory_) lowMemory_();
    }
    /// The system could not open `address` (no opener installed, or it failed): `reason` says how.
    void ReportOpenFailure(const std::string& address, const std::string& reason) {
        if (openFailed_) openFailed_(address, reason);
    }

private:
    std::function<void()> lowMemory_;
    std::function<void(const std::string&, const std::string&)> openFailed_;
};

}  // namespace engine
