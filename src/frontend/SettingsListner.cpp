/*
 * Connects the settings panel to the sound manager, the preferences, the device layer and the
 * vehicle settings. Enabling the panel places the sliders at the stored volumes and writes the
 * version line; after that each control acts through its own handler. Quality presses meet in
 * SetQuality, while control choices pass through SetRCCControls, which stores the index before
 * SetMobileController applies it.
 */
#include "frontend/SettingsListner.h"

#include <algorithm>

#include "ads/AdmobAdsManager.h"
#include "frontend/Addresses.h"
#include "platform/engine/Console.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/device/Device.h"
#include "platform/vehicle/DrivingBehavior.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"

namespace velmorin {

namespace {
// A choice that is unwired or has no children is skipped, so GetChild(0) is reached only when
// there is a marker.
void SetMarker(const engine::Ref<engine::GameObject>& choice, bool on) {
    if (choice && choice->transform().childCount() > 0) choice->transform().GetChild(0)->gameObject().SetActive(on);
}

// Falls back to 0 both when no store is current and when the key is absent.
float StoredFloat(const char* key) {
    engine::PrefStore* store = engine::PrefStore::Current();
    return store ? store->GetFloat(key, 0.f) : 0.f;
}

// Returns null when no manager is running; the slider handlers test for that, so the move is
// logged and dropped.
SoundsManager* Sounds(const char* what) {
    SoundsManager* sm = SoundsManager::Get();
    if (!sm) engine::LogWarning(std::string("SettingsListner: no sound manager is running; the ") + what +
                                " volume is not changed");
    return sm;
}
}  // namespace

void SettingsListner::OnEnable() {
    // Placing the sliders is not a change of the player's: it must not write the volumes again.
    if (soundSlider) soundSlider->SetValueWithoutNotify(StoredFloat("SoundVolume"));
    if (musicSlider) musicSlider->SetValueWithoutNotify(StoredFloat("MusicVolume"));
    if (versionTxt) versionTxt->text = VersionLabel(engine::Device::Version());
}

std::string SettingsListner::VersionLabel(std::string_view version) {
    return "V" + std::string(version);
}

void SettingsListner::OnSoundSliderValueChange(float val) {
    if (SoundsManager* sm = Sounds("effects")) sm->Set_SoundVolume(val);
}

void SettingsListner::OnMusicSliderValueChange(float val) {
    if (SoundsManager* sm = Sounds("music")) sm->Set_MusicVolume(val);
}

namespace {
// The rows of the engine's quality table the three buttons stand for.
constexpr int kPresets[3] = {1, 2, 3};
}  // namespace

// Clamping keeps the table index in range: button 5 is read as 2 and gives level 3.
int SettingsListner::PresetFor(int button) { return kPresets[std::clamp(button, 0, 2)]; }

// Goes the other way from PresetFor and also accepts levels outside the table: 0 and 1 give button
// 0, 2 gives 1, 3 and above give 2.
int SettingsListner::ButtonFor(int preset) {
    if (preset <= kPresets[0]) return 0;
    if (preset < kPresets[2]) return 1;
    return 2;
}

void SettingsListner::OnPress_Low() { SetQuality(PresetFor(0), lowBtn); }
void SettingsListner::OnPress_Medium() { SetQuality(PresetFor(1), mediumBtn); }
void SettingsListner::OnPress_High() { SetQuality(PresetFor(2), highBtn); }

void SettingsListner::SetQuality(int level, const engine::Ref<engine::GameObject>& chosen) {
    engine::Device::SetQualityLevel(level, true);
    // Every marker is rewritten, so the earlier choice goes dark without being remembered.
    SetMarker(lowBtn, chosen == lowBtn);
    SetMarker(mediumBtn, chosen == mediumBtn);
    SetMarker(highBtn, chosen == highBtn);
}

// Indices 0 to 2 are stored and have a choice object; 3 selects the joystick without changing the
// preference or the markers.
void SettingsListner::SetRCCControls(int index) {
    if (index >= 0 && index <= 2) {
        Constants::SetPref("RCCControl", index);
        const engine::Ref<engine::GameObject>* choices[] = {&buttonControl, &steeringControl, &tiltControl};
        const engine::Ref<engine::GameObject>& chosen = *choices[index];
        // The markers move only if the new choice has one to light; otherwise the old marker stays
        // as it is.
        if (chosen && chosen->transform().childCount() > 0)
            for (int i = 0; i < 3; ++i) SetMarker(*choices[i], i == index);
    }
    SetMobileController(index);
}

void SettingsListner::SetMobileController(int index) {
    switch (index) {
        case 0: vehicle::VehicleSettings::SetControlType(vehicle::MobileControlType::TouchScreen); break;
        case 1: vehicle::VehicleSettings::SetControlType(vehicle::MobileControlType::SteeringWheel); break;
        case 2: vehicle::VehicleSettings::SetControlType(vehicle::MobileControlType::Gyro); break;
        case 3: vehicle::VehicleSettings::SetControlType(vehicle::MobileControlType::Joystick); break;
        // The control type already in force is kept.
        default: engine::LogWarning("SettingsListner: no driving control " + std::to_string(index)); break;
    }
}

void SettingsListner::OnPress_Close() {
    PlayButtonSound();
    gameObject().SetActive(false);
}

void SettingsListner::OnPress_PrivacyPolicy() {
    PlayButtonSound();
    engine::Device::OpenURL(addresses::PrivacyPolicy);
}

void SettingsListner::OnPress_Withdraw() {
    PlayButtonSound();
    AdmobAdsManager::WithdrawConsent();
    gameObject().SetActive(false);
}

}  // namespace velmorin
