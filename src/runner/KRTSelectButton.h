#pragma once
// Preselects a button when its panel shows, for keyboard and gamepad players.
#include "platform/engine/Component.h"

namespace velmorin {

class KRTSelectButton final : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectedButton;

    void OnEnable() override;
};

}  // namespace velmorin
