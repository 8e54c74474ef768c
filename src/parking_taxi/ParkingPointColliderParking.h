#pragma once
// A parking bay's trigger volume: the player's vehicle entering it is parked. The vehicle stops,
// the controls go, the progress image fills, the effects play for 3 s and the level is won 5 s
// after the entry.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class ParkingPointColliderParking : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<ParkingPointColliderParking>> instance{};

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void EffectsOff();
    void Parked();
};

namespace parkingtaxi {
/// Fills the HUD's parking image by one step while it shows (a fixed step per frame).
void FillParkingImage();
/// Shows or hides the HUD's parking image.
void ShowParkingImage(bool on);
}  // namespace parkingtaxi

}  // namespace velmorin
