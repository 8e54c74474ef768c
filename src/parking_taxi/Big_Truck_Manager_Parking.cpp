/*
 * Flashes the HUD's trigger effect when an object tagged "coin" is entered and hides that object;
 * the delayed switch-off looks the HUD up again, so a HUD that is gone by then is skipped.
 */
#include "parking_taxi/Big_Truck_Manager_Parking.h"

#include "parking_taxi/ParkingContacts.h"
#include "parking_taxi/Ui_Parking_Taxi.h"

namespace velmorin {

void Big_Truck_Manager_Parking::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("coin")) return;
    Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get();
    if (hud) parkingtaxi::SetActive(hud->Trigger_Particles, true);
    other.gameObject().SetActive(false);
    Invoke(&Big_Truck_Manager_Parking::EffectOff, 1.f);
}

void Big_Truck_Manager_Parking::EffectOff() {
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) parkingtaxi::SetActive(hud->Trigger_Particles, false);
}

}  // namespace velmorin
