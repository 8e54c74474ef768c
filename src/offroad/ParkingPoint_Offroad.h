#pragma once
// The offroad goal, on the player's vehicle: entering the volume tagged "ParkPoint" brakes the
// vehicle, silences it, takes the controls away, freezes it along world X and Z and shows it
// through the turning camera rig; 5 s of game time later the level is won. The parking image's
// first child fills over those 5 s.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class ParkingPoint_Offroad : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<ParkingPoint_Offroad>> instance{};
    /// Seconds from entering the goal to the complete panel.
    static constexpr float kWait = 5.f;

    /// The vehicle's sound group (its child "All Audio Sources").
    engine::Ref<engine::GameObject> allAudios;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;
    void Parked();

    /// The vehicle is in the goal and waits for the complete panel.
    bool parking() const { return parking_; }

private:
    bool entered_ = false;
    bool parking_ = false;
    float waited_ = 0;
};

}  // namespace velmorin
