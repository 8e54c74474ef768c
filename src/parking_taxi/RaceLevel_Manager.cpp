/*
 * Sequences a race start through timed calls, with FlyOver() deciding which way it goes. A
 * negative value releases opponents and player inside Start(); otherwise Start() leads to
 * Animation_False() and that to Counting_False(). Between the two ends holding_ stays set, and
 * LateUpdate() uses it to keep the controls and panel hidden.
 */
#include "parking_taxi/RaceLevel_Manager.h"

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "platform/tween/PathMover.h"

namespace velmorin {

using parkingtaxi::SetActive;

void RaceLevel_Manager::StartOpponents() {
    for (const auto& car : Race_Cars)
        if (engine::GameObject* o = car.Get())
            if (auto* mover = o->GetComponent<tween::PathMover>()) mover->SetEnabled(true);
}

void RaceLevel_Manager::Start() {
    Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get();
    if (FlyOver() < 0) {
        StartOpponents();
        if (c) {
            SetActive(c->panel, true);
            SetActive(c->CarController, true);
        }
        return;
    }
    SetActive(Animated_Camera, true);
    holding_ = true;
    if (c) {
        SetActive(c->CarController, false);
        SetActive(c->panel, false);
    }
    // With a fly-over of 24 s the countdown shows at 24 s and the release comes at 24 + 7 = 31 s.
    Invoke(&RaceLevel_Manager::Animation_False, FlyOver());
}

void RaceLevel_Manager::Animation_False() {
    SetActive(Animated_Camera, false);
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) SetActive(c->CarCamera, true);
    SetActive(Counting, true);
    Invoke(&RaceLevel_Manager::Counting_False, kCountdown);
}

void RaceLevel_Manager::LateUpdate() {
    if (!holding_) return;
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) {
        SetActive(c->CarController, false);
        SetActive(c->panel, false);
    }
}

void RaceLevel_Manager::Counting_False() {
    // The hold must end here, or LateUpdate() would hide the controls again in the same or next
    // frame.
    holding_ = false;
    StartOpponents();
    SetActive(Counting, false);
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) {
        SetActive(c->CarController, true);
        SetActive(c->panel, true);
    }
}

}  // namespace velmorin
