#pragma once
// A watched-videos counter that opens one locked item when its count reaches the total.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class VideoCounter : public engine::Component {
public:
    /// Videos counted so far.
    int videocount = 0;
    /// Videos needed.
    int totalVdeos = 3;
    /// The preference key that keeps the count.
    std::string modeVideoCounter;
    engine::Ref<engine::ui::Text> videoCounterTxt;
    /// The video offer; its object name is also the key set to 1 once the item opens.
    engine::Ref<engine::GameObject> unlockwatchvideo;
    /// The lock over the item.
    engine::Ref<engine::GameObject> lockBtn;

    void OnEnable() override;

    /// One more watched video.
    void SetUpPref();
    /// Opens the item when the count equals the total.
    void CheckStatus();
    /// The offer's button: a rewarded video whose reward counts one more video.
    void On_presswatchvideo();

private:
    void ShowCount();
};

}  // namespace velmorin
