/*
 * Turns a trigger pull into a ray, damage and feedback. Fire spends a round, plays the effects,
 * picks a direction, finds the first hit outside the owner's tree, applies push and damage, and
 * then tells the onShot listeners. Reload only sets a finish time; Update moves the rounds once it
 * has passed, and also hides the muzzle flash. All of these times are on the game clock.
 */
#include "platform/shooter/Weapon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/Health.h"

namespace shooter {

using engine::Vec3;

// Takes the first listed hit outside the ignored tree, so it relies on RaycastAll listing hits
// nearest first. When nothing qualifies, `out` is left untouched.
bool FirstHitExcept(const Vec3& from, const Vec3& dir, float range, uint32_t mask, const engine::GameObject* ignore,
                    engine::RaycastHit& out) {
    static std::vector<engine::RaycastHit> hits;  // reused: shots and sight checks are frequent
    if (hits.capacity() < 64) hits.reserve(64);   // room for every hit of a ray through a fight
    engine::Physics::Get().RaycastAll(from, dir, hits, range, mask, engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : hits) {
        if (ignore && h.transform()->IsChildOf(ignore->transform())) continue;
        out = h;
        return true;
    }
    return false;
}

engine::GameObject& Weapon::Owner() const {
    if (engine::GameObject* o = owner.Get()) return *o;
    return transform().root().gameObject();
}

bool Weapon::canFire() const {
    return isActiveAndEnabled() && !reloading_ && ammo > 0 && engine::GameTime().timeAsDouble() >= nextShot_;
}

bool Weapon::Fire() {
    if (!isActiveAndEnabled() || reloading_ || ShooterHooks::Paused()) return false;
    const double now = engine::GameTime().timeAsDouble();
    if (now < nextShot_) return false;
    if (ammo <= 0) {
        // Spaces the empty clicks 0.3 s apart while the trigger is held and there is no reserve to
        // reload from.
        nextShot_ = now + 0.3;
        if (engine::AudioSource* a = audio.Get(); a && emptyClip) a->PlayOneShot(emptyClip);
        Reload();
        return false;
    }
    // A rate of 5 gives a gap of 0.2 s. The floor of 0.1 avoids a division by zero and limits the
    // gap to 10 s.
    nextShot_ = now + 1.0 / std::max(0.1f, fireRate);
    --ammo;
    ++shots_;
    if (engine::ParticleSystem* fx = muzzleFlash.Get()) fx->Play();
    if (engine::GameObject* f = flash.Get()) {
        f->SetActive(true);
        flashOff_ = now + flashTime;
    }
    if (engine::AudioSource* a = audio.Get(); a && fireClip) a->PlayOneShot(fireClip);

    engine::Transform& aim = aimFrom ? aimFrom->transform() : transform();
    Vec3 dir = aim.forward();
    if (spread > 0) {
        // Pitch and yaw errors are drawn separately and applied to local forward (+Z) before the
        // aim rotation, so the error stays relative to the view.
        const engine::Quat jitter = engine::EulerDegrees(
            Vec3(engine::Device::Range(-spread, spread), engine::Device::Range(-spread, spread), 0));
        dir = aim.rotation() * (jitter * Vec3(0, 0, 1));
    }
    engine::RaycastHit hit;
    const bool got = FirstHitExcept(aim.position(), dir, range, layerMask, &Owner(), hit);
    // Taken before damage is dealt, because damage and the listeners run other code that could
    // destroy this weapon. Members are touched afterwards only if the Ref still holds.
    engine::Ref<Weapon> self(this);
    if (got) {
        if (engine::Rigidbody* rb = hit.rigidbody; rb && !rb->isKinematic())
            rb->AddForceAtPosition(dir * impact, hit.point, engine::ForceMode::Impulse);
        if (Health* h = hit.gameObject()->GetComponentInParent<Health>()) h->TakeDamage(damage);
    }
    if (self) onShot.Invoke(*this, got ? &hit : nullptr);
    // Comes after the hook, so listeners see the empty magazine before the automatic reload
    // starts.
    if (self && ammo == 0) Reload();
    return true;
}

bool Weapon::Reload() {
    if (reloading_ || ammo >= magazineSize || reserveAmmo == 0 || !isActiveAndEnabled()) return false;
    reloading_ = true;
    reloadDone_ = engine::GameTime().timeAsDouble() + reloadTime;
    if (engine::AudioSource* a = audio.Get(); a && reloadClip) a->PlayOneShot(reloadClip);
    return true;
}

void Weapon::FinishReload() {
    reloading_ = false;
    const int want = magazineSize - ammo;
    // With a magazine of 12, 5 rounds loaded and 4 in reserve, want is 7 and got is 4, leaving 9
    // loaded and none in reserve. A negative reserve fills the magazine and stays as it is.
    const int got = reserveAmmo < 0 ? want : std::min(want, reserveAmmo);
    ammo += got;
    if (reserveAmmo > 0) reserveAmmo -= got;
}

void Weapon::Update() {
    if (engine::GameObject* f = flash.Get(); f && f->activeSelf() && engine::GameTime().timeAsDouble() >= flashOff_)
        f->SetActive(false);
    if (reloading_ && engine::GameTime().timeAsDouble() >= reloadDone_) FinishReload();
}

// No rounds are lost by cancelling, since they move only in FinishReload.
void Weapon::OnDisable() {
    // Putting the gun away cancels a reload; it starts again next time.
    reloading_ = false;
}

}  // namespace shooter
