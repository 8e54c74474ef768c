#pragma once
// The transport level intro: the objective is typed out letter by letter, OK slides two covers
// over the screen and swaps the objective for the engine-start panel, and the start button starts
// the level (the clock runs and the vehicle's sounds come on).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class StartEffect : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<StartEffect>> instance{};

    /// The two covers.
    engine::Ref<engine::ui::RectTransform> top;
    engine::Ref<engine::ui::RectTransform> bottom;
    /// Seconds of one cover slide.
    float t = 0.5f;
    engine::Ref<engine::GameObject> ObjectivePanel;
    engine::Ref<engine::GameObject> EnginePanel;
    engine::Ref<engine::ui::Text> ObjectiveTxt;
    /// Seconds per letter.
    float TypingSpeed = 0.05f;
    /// The text being typed.
    std::string statement;
    /// One objective per transport level.
    std::vector<std::string> Levelstatement;
    engine::Ref<engine::ui::Image> startBtn;
    /// The start button's pressed picture.
    std::string startSp;
    engine::Ref<engine::Animator> anim;
    /// The OK button; optional.
    engine::Ref<engine::GameObject> nextBtn;
    /// "Press to start the engine"; hidden once it is pressed. Optional.
    engine::Ref<engine::GameObject> hint;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    engine::Routine Chating();
    /// The OK button.
    void DiscriptionOk();
    engine::Routine Ok();
    /// The engine panel's start button.
    void StartGame();
    void DisableStartBtn();
    void StartPlay();

private:
    bool started_ = false;
};

/// The objective typed out on its own, with no following steps.
class objective : public engine::Component {
public:
    std::string statement;
    float TypingSpeed = 0.05f;
    engine::Ref<engine::ui::Text> ObjectiveTxt;
    std::vector<std::string> Levelstatement;
    engine::Ref<engine::GameObject> ObjectivePanel;

    void Start() override;
    engine::Routine Chating();
};

namespace intro {
/// The objective of the stored transport level, or empty (with a log line) when there is none.
std::string LevelObjective(const std::vector<std::string>& statements, const std::string& who);
/// Types `statement` into `text` one character (UTF-8 sequence) per `speed` seconds, with the
/// panel's typing sound, then waits half a second.
engine::Routine TypeOut(std::string statement, float speed, engine::Ref<engine::ui::Text> text,
                        engine::Ref<engine::GameObject> panel);
}  // namespace intro

}  // namespace velmorin
