/*
 * Boards a passenger in two steps: the first contact with the pick volume starts the sit-down
 * behind the black screen, and the delayed Seated() lifts that screen and swaps the figure for the
 * next stop.
 */
#include "parking_taxi/Passenger_Sit.h"

#include "parking_taxi/Gameplay_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "platform/engine/Console.h"
#include "platform/engine/anim/Animator.h"
#include "platform/shooter/Figure.h"
#include "platform/tween/PathMover.h"

namespace velmorin {

void Passenger_Sit::OnTriggerEnter(engine::Collider& other) {
    // The boarding_ latch is set before anything else happens, so a second contact during the
    // one-second wait cannot restart the animation or schedule Seated() again.
    if (!other.gameObject().CompareTag("Pick") || boarding_) return;
    boarding_ = true;
    engine::Log("Passenger");
    if (auto* walk = GetComponent<tween::PathMover>()) walk->SetEnabled(false);
    if (auto* anim = gameObject().GetComponentInChildren<engine::Animator>()) anim->Play("EnterCarNew");
    // A person of the model kit sits down as it goes in.
    if (auto* person = gameObject().GetComponentInChildren<shooter::FigureMotion>()) person->GetIn();
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) parkingtaxi::SetActive(c->Black_Screen, true);
    Invoke(&Passenger_Sit::Seated, 1.f);
}

void Passenger_Sit::Seated() {
    parkingtaxi::SetActive(Next_Point, true);
    if (Gameplay_Parking_Taxi* c = Gameplay_Parking_Taxi::Get()) parkingtaxi::SetActive(c->Black_Screen, false);
    gameObject().SetActive(false);
}

}  // namespace velmorin
