/*
 * Carries out both halves of a taxi ride from one trigger handler that tells the stops apart by
 * tag. Either stop freezes the car, snaps it to the stop's marker and sets the fixed view. Timed
 * calls then finish the job: Regain_Control() undoes the freeze after a pick-up, while a drop-off
 * leaves the car frozen and goes through Celebrate() to Arrived(), which reports the win to the
 * HUD.
 */
#include "parking_taxi/Taxi_Pick_Drop.h"

#include "parking_taxi/All_Passengers.h"
#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Console.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/tween/PathMover.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace velmorin {

using parkingtaxi::SetActive;

namespace {

void SetChase(const engine::Ref<engine::GameObject>& outer, bool on) {
    if (engine::GameObject* o = outer.Get())
        if (auto* chase = o->GetComponentInChildren<vehicle::ChaseCamera>(true)) chase->SetEnabled(on);
}

}  // namespace

void Taxi_Pick_Drop::Start() {
    if (engine::Transform* sounds = transform().Find("All Audio Sources")) Car_Sounds = &sounds->gameObject();
}

// Holds the taxi by making its body kinematic and switching its controller off. The stop's own box
// collider goes off too, so the same stop does not trigger again when the taxi is moved or drives
// away.
void Taxi_Pick_Drop::Freeze(engine::GameObject& stop) {
    parkingtaxi::SetKinematic(&gameObject(), true);
    if (auto* car = GetComponent<vehicle::VehicleController>()) car->SetEnabled(false);
    SetActive(Car_Sounds, false);
    if (auto* box = stop.GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

void Taxi_Pick_Drop::Viewpoint(engine::GameObject& stop) {
    SetChase(Outer_Camera, false);
    Cam_Pos = true;
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) SetActive(c->CarController, false);
    // The stop's first child marks the exact parking pose; a stop without children leaves the taxi
    // where it entered.
    if (stop.transform().childCount() > 0) {
        engine::Transform& mark = *stop.transform().GetChild(0);
        transform().SetPosition(mark.position());
        transform().SetRotation(mark.rotation());
        // The body gets the same pose as the transform, so physics and scene agree on where the
        // taxi stands.
        if (auto* rb = GetComponent<engine::Rigidbody>()) {
            rb->SetPosition(mark.position());
            rb->SetRotation(mark.rotation());
        }
    }
    // The view is copied after the taxi has moved, so a Camera_pos mounted on the taxi is read at
    // its final place.
    if (Cam_Pos) PlaceInnerCamera();
}

void Taxi_Pick_Drop::PlaceInnerCamera() {
    engine::GameObject* inner = Inner_Camera.Get();
    engine::GameObject* at = Camera_pos.Get();
    if (!inner || !at) return;
    inner->transform().SetPosition(at->transform().position());
    inner->transform().SetRotation(at->transform().rotation());
}

void Taxi_Pick_Drop::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& stop = other.gameObject();
    if (stop.CompareTag("PickPassenger")) {
        engine::Log("Pick");
        Freeze(stop);
        if (auto* sound = stop.GetComponent<engine::AudioSource>()) sound->Play();
        auto* group = stop.GetComponent<All_Passengers>();
        Pick_Passenger = group ? group->Passenger.Get() : nullptr;
        // The stop's parent is remembered because Regain_Control() hides it as a whole; for a stop
        // at the top level nothing is remembered.
        Pick_Point = stop.transform().parent() ? &stop.transform().parent()->gameObject() : nullptr;
        Viewpoint(stop);
        if (engine::GameObject* people = Pick_Passenger.Get())
            for (engine::GameObject* p : people->transform().children()) {
                if (auto* walk = p->GetComponent<tween::PathMover>()) walk->SetEnabled(true);
                if (auto* anim = p->GetComponentInChildren<engine::Animator>()) anim->Play("Walk 1");
            }
        PlaceInnerCamera();
        Invoke(&Taxi_Pick_Drop::Regain_Control, 5.f);
    } else if (stop.CompareTag("DropPassenger")) {
        engine::Log("Drop");
        Freeze(stop);
        Viewpoint(stop);
        auto* group = stop.GetComponent<All_Passengers>();
        Drop_Passenger = group ? group->Passenger.Get() : nullptr;
        if (engine::GameObject* people = Drop_Passenger.Get()) {
            people->SetActive(true);
            for (engine::GameObject* p : people->transform().children()) p->SetActive(true);
        }
        PlaceInnerCamera();
        // The effects start at 2 s and Arrived() ends them at 5 s, so they show for 3 s before the
        // win panel.
        Invoke(&Taxi_Pick_Drop::Celebrate, 2.f);
        Invoke(&Taxi_Pick_Drop::Arrived, 5.f);
    }
}

void Taxi_Pick_Drop::Regain_Control() {
    SetActive(Car_Sounds, true);
    parkingtaxi::SetKinematic(&gameObject(), false);
    if (auto* car = GetComponent<vehicle::VehicleController>()) car->SetEnabled(true);
    Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get();
    // The level may have ended during the 5 s stand, for example by a time-up, and then the
    // controls must stay hidden. Without a HUD they come back regardless.
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get(); c && !(hud && hud->over()))
        SetActive(c->CarController, true);
    SetActive(Pick_Point, false);
    SetChase(Outer_Camera, true);
    SetActive(black_screen, false);
    Cam_Pos = false;
    engine::Log("dsbvf");
    engine::Log("dsbvf");
    engine::Log("dbhfavahf");
}

void Taxi_Pick_Drop::Celebrate() {
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) {
        SetActive(c->Particles, true);
        SetActive(c->Particles2, true);
    }
}

void Taxi_Pick_Drop::Arrived() {
    if (auto* m = vehicle::VehicleSceneManager::Instance())
        if (vehicle::VehicleController* active = m->activeVehicle()) active->gameObject().SetActive(false);
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) {
        SetActive(c->Particles, false);
        SetActive(c->Particles2, false);
    }
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) hud->SuccessPannel();
}

}  // namespace velmorin
