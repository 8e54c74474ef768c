#include "state/newpick.h"

#include "platform/engine/physics/Collider.h"
#include "transport/CarTransUiManager.h"
#include "transport/CarTransUiManagerLinks.h"

namespace velmorin {

namespace {
CarTransUiManager* Hud() { return CarTransUiManager::instance.Get().Get(); }
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.Get()) g->SetActive(on);
}
}  // namespace

void newpick::Start() {
    if (auto* hud = Hud()) {
        healthimg = hud->healthimg;
        coinimg = hud->coinimg;
    }
}

void newpick::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& pickup = other.gameObject();
    const bool coin = pickup.CompareTag("coin");
    if (!coin && !pickup.CompareTag("health")) return;
    CarTransUiManager* hud = Hud();
    if (hud) SetActive(hud->powerparticles, true);
    if (coin) {
        // A second coin restarts the icon's two seconds.
        if (auto* icon = coinimg.Get(); icon && icon->activeSelf()) {
            icon->SetActive(false);
            CancelInvoke();
        }
        SetActive(coinimg, true);
        if (hud)
            hud->currentcash(100);
        else
            hudlinks::AddParkingCash(100);
    } else {
        SetActive(healthimg, true);
    }
    pickup.SetActive(false);
    Invoke(&newpick::waitoff, 2.f);
}

void newpick::waitoff() {
    if (auto* hud = Hud()) {
        SetActive(hud->powerparticles, false);
        SetActive(hud->powerparticles1, false);
    }
    SetActive(coinimg, false);
    SetActive(healthimg, false);
}

void newpick::OnDisable() {
    // The collector going away (the driver steps out, the car goes onto the truck) must not leave
    // the pickup feedback on the HUD for good.
    if (IsInvoking(&newpick::waitoff)) waitoff();
    CancelInvoke();
}

}  // namespace velmorin
