#include "state/newpick.h"

#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/physics/Collider.h"

namespace velmorin {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.Get()) g->SetActive(on);
}
}  // namespace

void newpick::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& pickup = other.gameObject();
    const bool coin = pickup.CompareTag("coin");
    if (!coin && !pickup.CompareTag("health")) return;
    SetActive(powerparticles, true);
    if (coin) {
        // A second coin restarts the icon's two seconds.
        if (auto* icon = coinimg.Get(); icon && icon->activeSelf()) {
            icon->SetActive(false);
            CancelInvoke();
        }
        SetActive(coinimg, true);
        if (addCoins) addCoins(100);
        if (engine::GameObject* burst = coinBurst.Get()) {
            // Over the roof of the car that took it, so the sparks are seen.
            burst->transform().SetPosition(pickup.transform().position() + engine::Vec3(0, 1.2f, 0));
            burst->SetActive(true);
            if (auto* ps = burst->GetComponent<engine::ParticleSystem>()) {
                ps->Stop(false);
                ps->Play(false);
            }
        }
    } else {
        SetActive(healthimg, true);
    }
    pickup.SetActive(false);
    Invoke(&newpick::waitoff, 2.f);
}

void newpick::waitoff() {
    SetActive(powerparticles, false);
    SetActive(powerparticles1, false);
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
