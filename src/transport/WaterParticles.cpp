/*
 * Shows the splash object while the parent vehicle is faster than the limit and hides it
 * otherwise, also when no vehicle was found at start.
 */
#include "transport/WaterParticles.h"

#include "platform/vehicle/VehicleController.h"

namespace velmorin {

void WaterParticles::Awake() {
    if (!instance.Get()) instance = engine::Ref<WaterParticles>(this);
}

void WaterParticles::Start() { car_ = gameObject().GetComponentInParent<vehicle::VehicleController>(); }

void WaterParticles::Update() {
    engine::GameObject* splashes = Water_Splashes.Get();
    if (!splashes) return;
    vehicle::VehicleController* car = car_.Get();
    // Strictly above: at exactly 20 the splashes are off.
    const bool on = car && car->speed() > kSplashSpeed;
    if (splashes->activeSelf() != on) splashes->SetActive(on);
}

}  // namespace velmorin
