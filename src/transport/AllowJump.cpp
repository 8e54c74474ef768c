/*
 * Entering the trigger starts a timed takeover of the car, and the delayed call ends it. The two
 * share trigger and cube: if either has been switched off by then, the hand-back does nothing.
 */
#include "transport/AllowJump.h"

#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void AllowJump::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "Player")) return;
    contacts::SetActive(cube, true);
    trigger = true;
    if (vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance()) {
        // Hidden first: hiding the controls lets go of every pedal.
        m->HideControls();
        if (vehicle::VehicleController* car = m->activeVehicle()) {
            car->throttleInput = 1.f;
            car->brakeInput = 0.f;
            car->steerInput = 0.f;
        }
    }
    Invoke(&AllowJump::GiveBackControls, 5.f);
}

void AllowJump::GiveBackControls() {
    // Clearing trigger or hiding cube during the 5 s leaves the controls to whoever did it.
    if (!trigger || !contacts::ActiveSelf(cube)) return;
    contacts::SetActive(cube, false);
    trigger = false;
    if (vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance()) m->ShowControls();
}

}  // namespace velmorin
