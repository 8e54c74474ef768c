#pragma once
// A number label that counts to each new value written into it: game code sets the text as ever
// ("600") and reads it back unchanged, while the player sees it rise from the number shown before,
// over `duration` seconds of real time (panels count while the game is paused). Text that is not a
// whole number shows at once. The count is written into the text's animatedText, reusing its
// room, so counting allocates nothing.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"

namespace engine::ui {

class Text;

class CountUpText : public Component {
public:
    /// The label; its own object's Text when left empty.
    Ref<Text> text;
    float duration = 0.8f;
    /// Each time it is shown the label counts its value up from zero (a result panel).
    bool fromZeroWhenShown = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool counting() const { return counting_; }
    /// The number the player sees now.
    int64_t shown() const { return shown_; }

private:
    void Show(int64_t value);
    void Finish();

    std::string seen_;
    int64_t shown_ = 0, from_ = 0, to_ = 0;
    float elapsed_ = 0;
    bool known_ = false, counting_ = false;
};

}  // namespace engine::ui
