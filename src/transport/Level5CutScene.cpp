/*
 * Swaps the vehicle for an animation and brings it back later. The trigger hides the car, moves it
 * and stops it while it is out of sight, switches the camera and controls off and schedules
 * Animation_End, which shows the car and its camera again and removes the animation.
 */
#include "transport/Level5CutScene.h"

#include "platform/engine/Console.h"
#include "platform/engine/physics/Rigidbody.h"
#include "transport/CarTransGameController.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void Level5CutScene::Awake() { instance = engine::Ref<Level5CutScene>(this); }

void Level5CutScene::OnTriggerEnter(engine::Collider& other) {
    if (!contacts::Tagged(other, "Player")) return;
    engine::Log("dhjfvge");
    engine::Log("dhjfvge");
    if (engine::GameObject* car = Car.Get()) {
        // Hidden before the move, so that the jump to the new place is not seen.
        car->SetActive(false);
        // Without a landing object the car is only hidden, and later reappears where it was.
        if (engine::GameObject* pos = transform_Pos.Get()) {
            car->transform().SetPosition(pos->transform().position());
            car->transform().SetRotation(pos->transform().rotation());
            // The vehicle lands at rest, not with the speed it fell off at.
            if (auto* rb = car->GetComponent<engine::Rigidbody>()) {
                rb->SetVelocity(engine::Vec3(0.f));
                rb->SetAngularVelocity(engine::Vec3(0.f));
            }
        }
    }
    if (CarTransGameController* c = CarTransGameController::Get()) {
        contacts::SetActive(c->CarCamera, false);
        contacts::SetActive(c->CarController, false);
    }
    contacts::SetActive(Animations_Fall, true);
    Invoke(&Level5CutScene::Animation_End, 10.f);
}

void Level5CutScene::Animation_End() {
    contacts::SetActive(Car, true);
    if (CarTransGameController* c = CarTransGameController::Get()) contacts::SetActive(c->CarCamera, true);
    contacts::SetActive(Animations_Fall, false);
}

}  // namespace velmorin
