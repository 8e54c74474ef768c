#pragma once
// Which mode card plays its idle animation: the card the player touched last.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class modeanimator : public engine::Component {
public:
    /// The four card objects, each with an animation player that is switched on and off.
    engine::Ref<engine::GameObject> mode1;
    engine::Ref<engine::GameObject> mode2;
    engine::Ref<engine::GameObject> mode3;
    engine::Ref<engine::GameObject> mode4;

    /// Stores the choice under "animatorpref"; 1 to 4 animate that card alone, 5 to 7 none.
    void mode_select(int anim);
};

}  // namespace velmorin
