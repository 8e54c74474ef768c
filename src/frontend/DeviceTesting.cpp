#include "frontend/DeviceTesting.h"

#include <string>

#include "frontend/SettingsListner.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "state/Constants.h"

namespace velmorin {

int DeviceTesting::QualityLevelFor(int ramMB) {
    // The more memory, the better the look: the settings' LOW, MEDIUM and HIGH.
    if (ramMB <= 3000) return SettingsListner::PresetFor(0);
    if (ramMB < 5500) return SettingsListner::PresetFor(1);
    return SettingsListner::PresetFor(2);
}

void DeviceTesting::Start() {
    RAM = engine::Device::SystemMemoryMB();
    engine::Log("Ram :" + std::to_string(RAM));
    const bool desktop = engine::Device::Type() == engine::DeviceType::Desktop;
    // Once flagged, a device stays flagged: nothing writes 0 back.
    if (!desktop && RAM <= Constants::Adsofframbasefilter.Get()) Constants::SetPref(Constants::Lowenddevice, 1);

    // V-sync stays on: the frame rate below is only a cap, so the game waits for the display
    // instead of drawing frames nobody sees (and burning a core on an idle menu).
    engine::Device::SetVSyncCount(1);
    engine::Engine::Current().time().SetFixedDeltaTime(0.0334f);
    if (engine::Device::TargetFrameRate() != 600) engine::Device::SetTargetFrameRate(600);

    // Desktops keep the quality they are configured with; the expensive changes wait for a
    // moment that does not stall a frame.
    if (!desktop) engine::Device::SetQualityLevel(QualityLevelFor(RAM), false);
}

}  // namespace velmorin
