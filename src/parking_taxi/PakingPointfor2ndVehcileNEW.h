#pragma once
// On the player's vehicle in a parking level: entering a bay ("ParkPoint") parks it and wins the
// level 5 s later; entering a "Race_Taxi" volume (an opponent got to the bay first) loses it at once.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class PakingPointfor2ndVehcileNEW : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

    void Success();

private:
    bool parked_ = false;
};

}  // namespace velmorin
