#pragma once
// The device services of the desktop: facts from SDL and the operating system, opening addresses
// with the system opener, vibration through the game controller, screen saver control, and the
// frame-pacing, quality and quit requests that the main loop carries out.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/device/DeviceBackend.h"

namespace desktop {

class DesktopDevice final : public engine::DeviceBackend {
public:
    /// `offline` reports no internet reachability whatever the network says (--offline).
    explicit DesktopDevice(bool offline);

    const engine::DeviceFacts& Facts() const override;
    void Vibrate() override;
    void OpenAddress(const std::string& address) override;
    void ApplyFramePacing(int targetFrameRate, int vSyncCount) override;
    void ApplyQuality(int level, const engine::QualityPreset& preset, bool applyExpensiveChanges) override;
    void ApplySleepTimeout(int timeout) override;
    void ApplyOrientation(engine::ScreenOrientation orientation, const engine::AutoRotationFlags& flags) override;
    void RequestQuit() override { quitRequested_ = true; }

    // Kept current by the desktop game.
    void SetScreen(int width, int height, float dpi);
    void SetGraphics(std::string name, int memoryMB);
    /// How to vibrate (the game controller's rumble); returns false when nothing can.
    std::function<bool(float strength, int milliseconds)> rumble;
    /// Called when the game asks for another v-sync setting (0 off, else on).
    std::function<void(int vSyncCount)> onVSync;
    /// Opens an address instead of the system opener; false when it could not. Tests set it.
    std::function<bool(const std::string& address)> opener;
    /// The system opener, started with the address as its one argument (no shell), found on PATH.
    std::string openerProgram = "xdg-open";
    void PollOpenedAddresses() override;

    int targetFrameRate() const { return targetFrameRate_; }
    int vSyncCount() const { return vSyncCount_; }
    const engine::QualityPreset& quality() const { return quality_; }
    bool quitRequested() const { return quitRequested_; }
    const std::vector<std::string>& openedAddresses() const { return opened_; }

    /// Whether the machine has a route to the internet: a default route in the kernel's table.
    static bool HasDefaultRoute();

private:
    mutable engine::DeviceFacts facts_;
    mutable uint64_t reachabilityCheckedMs_ = 0;
    bool offline_;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    engine::QualityPreset quality_;
    bool quitRequested_ = false;
    bool vibrateWarned_ = false;
    std::vector<std::string> opened_;
    struct Running {
        int pid;
        std::string address;
    };
    std::vector<Running> openers_;  // started and not yet finished
};

}  // namespace desktop
