/*
 * Counts the cars that leave one level and turns the last one into a win. Start switches the Car
 * components off, Enablecars marks them playable, and ParkCar counts up until it stops the swipes
 * and schedules LevelSuccess.
 */
#include "jam/LevelManager.h"

#include "jam/Car.h"
#include "jam/GameManager.h"
#include "jam/PlayerMovement.h"
#include "platform/engine/audio/AudioSource.h"

namespace velmorin {

void LevelManager::Awake() {
    if (!Get()) instance = engine::Ref<LevelManager>(*this);
}

void LevelManager::Start() {
    for (const auto& ref : ParkingCars)
        if (engine::GameObject* o = ref.Get())
            if (Car* car = o->GetComponent<Car>()) car->SetEnabled(false);
}

// Sets `play` and leaves the enabled state alone, so it works whether Start has run or not.
void LevelManager::Enablecars() {
    for (const auto& ref : ParkingCars)
        if (engine::GameObject* o = ref.Get())
            if (Car* car = o->GetComponent<Car>()) car->play = true;
}

void LevelManager::ParkCar() {
    ++parkingCount;
    // Equality fires the win once: with totalParking 4, a fifth call returns here.
    if (parkingCount != totalParking) return;
    if (PlayerMovement* pm = PlayerMovement::Get()) pm->play = false;
    if (engine::GameObject* fx = confettiFx.Get()) fx->SetActive(true);
    if (auto* audio = gameObject().GetComponent<engine::AudioSource>()) audio->SetEnabled(true);
    Invoke(&LevelManager::LevelSuccess, 3.f);
}

void LevelManager::LevelSuccess() {
    if (engine::GameObject* fx = confettiFx.Get()) fx->SetActive(false);
    if (GameManager* gm = GameManager::Get()) gm->LevelComplete();
}

}  // namespace velmorin
