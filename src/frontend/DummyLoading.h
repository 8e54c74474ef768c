#pragma once
// The 7-second "LOADING AD" panel: animated dots and a bar that fills, then the panel hides itself.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class DummyLoading : public engine::Component {
public:
    engine::Ref<engine::ui::Text> loadingTxt;
    /// Filled image, 0 to 1.
    engine::Ref<engine::ui::Image> fillImg;
    /// Shown when the panel closes; optional.
    engine::Ref<engine::GameObject> activate;

    void OnEnable() override;
    void OnDisable() override;

    /// The dots, seven cycles of one second on real time, then the panel hides.
    engine::Routine Loading();

private:
    void SetText(const char* text);
};

}  // namespace velmorin
