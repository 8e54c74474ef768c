#pragma once
// Scene variants (the time of day): each start of the scene shows the next entry of the list.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace velmorin {

class KRTSwitchObjects final : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> switchObjects;
    int switchIndex = 0;
    std::string switchKey = "TimesOfDay";

    void Start() override;
};

}  // namespace velmorin
