#pragma once
// The strike counter on the player's vehicle: each knock against a cone, a parked car or a barrier
// plays the hit sound, makes the struck obstacle blink in its warning look and buzzes the device;
// strikes one to three only warn, the fourth fails the level 2 s (collision) or 3 s (barrier arm)
// later.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/render/Material.h"

namespace velmorin {

class Fail : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<Fail>> instance{};

    /// The warning look of a struck obstacle.
    std::vector<std::shared_ptr<engine::Material>> override_material;
    /// Strikes so far.
    int starscount = 0;
    /// The obstacle struck last.
    engine::Ref<engine::GameObject> hurdles;
    /// That obstacle's own materials, per renderer, saved at the strike.
    std::vector<std::vector<std::shared_ptr<engine::Material>>> orignal_material;
    /// The animated barrier struck last.
    engine::Ref<engine::GameObject> barrier;
    /// Plays on the failing strike.
    engine::Ref<engine::GameObject> fail_sound;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void swap_material();
    void swap_material2();
    void failure();
    /// Switches the struck barrier's animation back on.
    void wait();

private:
    void Strike(engine::GameObject& obstacle, float failDelay, bool barrierArm);
    void Look(bool warning);
};

}  // namespace velmorin
