#pragma once
// Holds the helicopter that hovers over a truck loading.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class Big_Truck_Manager : public engine::Component {
public:
    /// The last one created.
    static inline engine::RunStatic<engine::Ref<Big_Truck_Manager>> ins{};
    engine::Ref<engine::GameObject> heli;

    void Awake() override;
};

}  // namespace velmorin
