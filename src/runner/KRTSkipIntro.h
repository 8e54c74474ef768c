#pragma once
// Lets the player cut a menu's intro animation short: while the button is held, or once the intro
// has stopped, both animations jump to the end of their clips.
#include <string>

#include "platform/engine/Component.h"

namespace engine {
class Animation;
}

namespace velmorin {

class KRTSkipIntro final : public engine::Component {
public:
    engine::Ref<engine::Animation> introAnimation;
    engine::Ref<engine::Animation> menuAnimation;
    std::string skipButton = "Fire1";

    void Update() override;
    void SkipIntro();
};

}  // namespace velmorin
