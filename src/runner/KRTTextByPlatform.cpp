/*
 * Picks the prompt once at start and writes it into the Text on the same object, if there is one.
 */
#include "runner/KRTTextByPlatform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

void KRTTextByPlatform::Start() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    // Tested before the platform, so a console gets its own wording whatever platform it reports.
    if (engine::Device::Type() == engine::DeviceType::Console) {
        text->text = consoleText;
        return;
    }
    switch (engine::Device::Platform()) {
        case engine::RuntimePlatform::Linux:
        case engine::RuntimePlatform::Windows:
        case engine::RuntimePlatform::MacOS: text->text = computerText; break;
        case engine::RuntimePlatform::Android:
        case engine::RuntimePlatform::IOS: text->text = mobileText; break;
        // Other platforms keep the text already set.
        default: break;
    }
}

}  // namespace velmorin
