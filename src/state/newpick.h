#pragma once
// Sits on the player's vehicle: driving through a coin or health pickup removes it and flashes an
// icon on the HUD for two seconds; a coin adds 100 to the coins picked up in the level. The mode's
// HUD hands it its icons, glows and coin count when the scene is built.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class newpick : public engine::Component {
public:
    engine::Ref<engine::GameObject> healthimg;
    engine::Ref<engine::GameObject> coinimg;
    /// The HUD's glows flashed with every pickup.
    engine::Ref<engine::GameObject> powerparticles, powerparticles1;
    /// A burst of sparks played where a coin is taken (particles in world space, so the next coin
    /// can start its own while the last one's still fly).
    engine::Ref<engine::GameObject> coinBurst;
    /// Counts a coin's value in the level (unset: the coin is taken and nothing counts it).
    std::function<void(int)> addCoins;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;
    /// Hides the icons and the HUD's particle effects.
    void waitoff();
};

}  // namespace velmorin
