#pragma once
// Sits on the player's vehicle: driving through a coin or health pickup removes it and flashes an
// icon on the HUD for two seconds; a coin adds 100 to the coins picked up in the level.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class newpick : public engine::Component {
public:
    engine::Ref<engine::GameObject> healthimg;
    engine::Ref<engine::GameObject> coinimg;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;
    /// Hides the icons and the HUD's particle effects.
    void waitoff();
};

}  // namespace velmorin
