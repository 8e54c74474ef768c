#include "frontend/CarDemo.h"

#include <string>

#include "platform/engine/Console.h"
#include "state/Constants.h"
#include "transport/CutSceneCamera.h"
#include "transport/LevelManagerTransport.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace {

void Wear(const engine::Ref<engine::Renderer>& mesh, const std::vector<std::shared_ptr<engine::Material>>& list,
          const char* key) {
    engine::Renderer* r = mesh.Get();
    if (!r) return;
    const int i = Constants::Getprefs(key);
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[static_cast<size_t>(i)]) {
        engine::LogWarning(std::string("CarDemo: worn item ") + std::to_string(i) + " of " + key + " has no material");
        return;
    }
    r->SetSharedMaterial(list[static_cast<size_t>(i)]);
}

void ShowWorn(const std::vector<engine::Ref<engine::GameObject>>& list, const char* key) {
    const int i = Constants::Getprefs(key);
    if (engine::GameObject* o = contacts::At(list, i))
        o->SetActive(true);
    else if (!list.empty())
        engine::LogWarning(std::string("CarDemo: worn item ") + std::to_string(i) + " of " + key + " is not on the driver");
}

}  // namespace

void CarDemo::Awake() {
    for (auto& c : Cap) contacts::SetActive(c, false);
    for (auto& g : Glasses) contacts::SetActive(g, false);
    Wear(shirtMesh, shirt, Constants::lastselectedshirt);
    Wear(pentMesh, pent, Constants::lastselectedpent);
    ShowWorn(Cap, Constants::lastselectedcap);
    ShowWorn(Glasses, Constants::lastselectedGlasses);
    if (!instance.Get()) instance = engine::Ref<CarDemo>(this);
}

void CarDemo::Start() { StartRoutine(WalkToVehicle()); }

engine::Routine CarDemo::WalkToVehicle() {
    contacts::SetActive(Derivermov, true);
    co_await engine::WaitSeconds(kWalk);
    if (LevelManagerTransport* level = LevelManagerTransport::instane.Get().Get())
        contacts::SetActive(level->rcc_camera, true);
    contacts::SetActive(Derivermov, false);
    if (CutSceneCamera* cut = CutSceneCamera::instance.Get().Get()) cut->isdisable = true;
}

}  // namespace velmorin
