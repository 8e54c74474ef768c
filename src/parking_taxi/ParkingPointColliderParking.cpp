/*
 * Runs the bay's side of parking and holds the two parking image helpers that the vehicle's
 * component shares. An entry by the player shows the image, which lets Update's fill calls take
 * effect, stops vehicle 0 and starts two timers; EffectsOff and Parked then look the controller
 * and HUD up again and skip whichever is absent.
 */
#include "parking_taxi/ParkingPointColliderParking.h"

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/ui/Image.h"

namespace velmorin {

namespace parkingtaxi {

void FillParkingImage() {
    Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get();
    engine::GameObject* image = hud ? hud->ParkingImage.Get() : nullptr;
    // A hidden image keeps its fill. From empty, steps of 0.005 need about 200 calls to reach 1.
    if (image && image->activeInHierarchy())
        if (auto* fill = image->GetComponentInChildren<engine::ui::Image>()) fill->SetFillAmount(fill->fillAmount() + 0.005f);
}

void ShowParkingImage(bool on) {
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) SetActive(hud->ParkingImage, on);
}

}  // namespace parkingtaxi

void ParkingPointColliderParking::Awake() { instance = engine::Ref<ParkingPointColliderParking>(this); }

void ParkingPointColliderParking::Update() { parkingtaxi::FillParkingImage(); }

void ParkingPointColliderParking::OnTriggerEnter(engine::Collider& other) {
    if (!parkingtaxi::Tagged(other, "Player")) return;
    parkingtaxi::ShowParkingImage(true);
    if (transform().childCount() > 1) transform().GetChild(1)->gameObject().SetActive(false);
    Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get();
    if (c) {
        parkingtaxi::SetActive(c->CarController, false);
        parkingtaxi::SetActive(c->Particles, true);
        parkingtaxi::SetActive(c->Particles2, true);
        // The vehicle stopped is list element 0, not the object that entered; Parked hides the
        // same element.
        parkingtaxi::SetKinematic(parkingtaxi::At(c->vehicles, 0), true);
    }
    engine::Log("ParkingPointColliderParking: parked '" + parkingtaxi::Owner(other).name + "'");
    // Both delays count from this entry, so the win comes 2 s after the effects go off.
    Invoke(&ParkingPointColliderParking::EffectsOff, 3.f);
    Invoke(&ParkingPointColliderParking::Parked, 5.f);
}

void ParkingPointColliderParking::EffectsOff() {
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) {
        parkingtaxi::SetActive(c->Particles, false);
        parkingtaxi::SetActive(c->Particles2, false);
    }
}

void ParkingPointColliderParking::Parked() {
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get())
        if (engine::GameObject* v = parkingtaxi::At(c->vehicles, 0)) v->SetActive(false);
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) hud->SuccessPannel();
    parkingtaxi::ShowParkingImage(false);
}

}  // namespace velmorin
