#pragma once
// The settings panel: effect and music volume sliders (through the sound manager), three graphics
// quality buttons, the choice of driving controls, the privacy policy, withdraw consent, the
// version line and close.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class SettingsListner : public engine::Component {
public:
    engine::Ref<engine::ui::Slider> soundSlider;
    engine::Ref<engine::ui::Slider> musicSlider;
    engine::Ref<engine::ui::Text> versionTxt;
    /// The control choices; the first child of each is its selection marker.
    engine::Ref<engine::GameObject> buttonControl;
    engine::Ref<engine::GameObject> steeringControl;
    engine::Ref<engine::GameObject> tiltControl;
    /// The quality buttons; the first child of each is its selection marker.
    engine::Ref<engine::GameObject> lowBtn;
    engine::Ref<engine::GameObject> mediumBtn;
    engine::Ref<engine::GameObject> highBtn;

    void OnEnable() override;

    void OnSoundSliderValueChange(float val);
    void OnMusicSliderValueChange(float val);
    void OnPress_Low();
    void OnPress_Medium();
    void OnPress_High();
    void SetRCCControls(int index);
    void SetMobileController(int index);
    void OnPress_Close();
    void OnPress_PrivacyPolicy();
    void OnPress_Withdraw();

    /// The version line for a version text: "1.4" reads "V1.4".
    static std::string VersionLabel(std::string_view version);
    /// The engine's quality level behind each button (0 LOW, 1 MEDIUM, 2 HIGH): "Low", "Medium",
    /// "High" of the six-step table; the start-up level of a desktop is "High".
    static int PresetFor(int button);
    /// The button that shows as chosen for an engine quality level (below "Medium" LOW, above
    /// "High" HIGH).
    static int ButtonFor(int preset);

private:
    void SetQuality(int level, const engine::Ref<engine::GameObject>& chosen);

};

}  // namespace velmorin
