#pragma once
// The delivery bay, on the transported vehicle: when the vehicle reaches the bay on the truck it is
// frozen, and 7 s later the level is won through the success panel.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class PakingPointfor2ndVehcile : public engine::Component {
public:
    /// Shown on arrival.
    engine::Ref<engine::GameObject> Effects;
    /// The vehicle's sound group, found at start (the level intro switches it on).
    engine::Ref<engine::GameObject> allAudios;
    /// False in the transport scene; true fills the parking HUD's progress image as well.
    bool parking = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

    void stopimage();
    void Success();

private:
    bool arrived_ = false;
};

}  // namespace velmorin
