/*
 * Dresses the driver from the stored outfit choices in Awake, then runs a timed walk from Start
 * that hands the view to the vehicle camera.
 */
#include "frontend/CarDemo.h"

#include <string>

#include "platform/engine/Console.h"
#include "state/Constants.h"
#include "transport/CutSceneCamera.h"
#include "transport/LevelManagerTransport.h"
#include "transport/Outfit.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void CarDemo::Awake() {
    // All caps and glasses go off first, so that none left on in the scene stays beside the chosen
    // one.
    for (auto& c : Cap) contacts::SetActive(c, false);
    for (auto& g : Glasses) contacts::SetActive(g, false);
    outfit::Wear(shirtMesh, shirt, Constants::Getprefs(Constants::lastselectedshirt), "CarDemo", "shirt");
    outfit::Wear(pentMesh, pent, Constants::Getprefs(Constants::lastselectedpent), "CarDemo", "trousers");
    outfit::ShowOne(Cap, Constants::Getprefs(Constants::lastselectedcap), "CarDemo", "cap");
    outfit::ShowOne(Glasses, Constants::Getprefs(Constants::lastselectedGlasses), "CarDemo", "glasses");
    if (!instance.Get()) instance = engine::Ref<CarDemo>(this);
}

void CarDemo::Start() { StartRoutine(WalkToVehicle()); }

engine::Routine CarDemo::WalkToVehicle() {
    contacts::SetActive(Derivermov, true);
    co_await engine::WaitSeconds(kWalk);
    // Looked up after the wait, so the level manager is the one live at that moment. Without one
    // the camera step is skipped and the driver is still hidden.
    if (LevelManagerTransport* level = LevelManagerTransport::instane.Get().Get())
        contacts::SetActive(level->rcc_camera, true);
    contacts::SetActive(Derivermov, false);
    if (CutSceneCamera* cut = CutSceneCamera::instance.Get().Get()) cut->isdisable = true;
}

}  // namespace velmorin
