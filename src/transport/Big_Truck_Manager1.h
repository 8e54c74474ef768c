#pragma once
// The delivery coin display: each time it is shown it adds 100 to the running total and counts the
// text up from the old total to the new one.
#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class Big_Truck_Manager1 : public engine::Component {
public:
    int currentcoins = 0;
    engine::Ref<engine::ui::Text> coin;

    void Start() override;
    engine::Routine CountUp();
};

}  // namespace velmorin
