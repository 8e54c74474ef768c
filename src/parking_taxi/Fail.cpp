/*
 * Counts knocks against tagged obstacles and drives the blinking of the last one struck. Both
 * physics callbacks filter by tag and feed Strike, which records the materials the obstacle's
 * renderers carry at that moment, puts on the warning look, may halt an animated arm, and
 * schedules the follow-ups: swap_material, wait and failure. The first two run later without
 * arguments, so they work from the shared fields hurdles, orignal_material and barrier, which hold
 * just one obstacle and one arm at a time.
 */
#include "parking_taxi/Fail.h"

#include "parking_taxi/Ui_Parking_Taxi.h"
#include "parking_taxi/ParkingContacts.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin {

void Fail::Awake() { instance = engine::Ref<Fail>(this); }

void Fail::OnCollisionEnter(const engine::Collision& c) {
    engine::GameObject* other = c.gameObject;
    // The collision's object may be a parent without a tag; the collider's own object is then
    // tested instead, so a tag on either of them counts.
    if (c.collider && !(other && (other->CompareTag("Hurdles") || other->CompareTag("Barrier"))))
        other = &c.collider->gameObject();
    if (!other || !(other->CompareTag("Hurdles") || other->CompareTag("Barrier"))) return;
    Strike(*other, 2.f, false);
}

void Fail::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("barrier")) return;
    Strike(other.gameObject(), 3.f, true);
}

void Fail::Strike(engine::GameObject& obstacle, float failDelay, bool barrierArm) {
    if (auto* hit = GetComponent<engine::AudioSource>()) hit->Play();
    // Put the last struck obstacle back in its own look before the new one takes the warning.
    if (hurdles && hurdles.Get() != &obstacle) Look(false);
    hurdles = &obstacle;
    // Look walks the renderers with the same call, so entry i here belongs to renderer i there.
    orignal_material.clear();
    for (engine::Renderer* r : obstacle.GetComponentsInChildren<engine::Renderer>(true))
        orignal_material.push_back(r->sharedMaterials());
    Look(true);
    engine::Device::Vibrate();
    if (barrierArm) {
        // The arm stops where it was struck and moves on 3 s later.
        engine::GameObject* arm = &obstacle;
        // Climbs from the struck object to the nearest one, itself included, with an Animation or
        // Animator; if there is none, arm stays the obstacle and nothing is halted or scheduled.
        for (engine::Transform* t = &obstacle.transform(); t; t = t->parent())
            if (t->gameObject().GetComponent<engine::Animation>() || t->gameObject().GetComponent<engine::Animator>()) {
                arm = &t->gameObject();
                break;
            }
        if (auto* a = arm->GetComponent<engine::Animation>()) {
            barrier = arm;
            a->SetEnabled(false);
            Invoke(&Fail::wait, 3.f);
        } else if (auto* an = arm->GetComponent<engine::Animator>()) {
            barrier = arm;
            an->SetEnabled(false);
            Invoke(&Fail::wait, 3.f);
        }
        engine::Device::Vibrate();
    }
    // Tested before the count goes up: starscount reads 0, 1 and 2 on the first three strikes and
    // 3 on the fourth, which is the first to pass.
    if (starscount > 2) {
        if (engine::GameObject* s = fail_sound.Get())
            if (auto* src = s->GetComponent<engine::AudioSource>()) src->Play();
        if (transform().childCount() > 7) transform().GetChild(7)->gameObject().SetActive(false);
        parkingtaxi::SetKinematic(&gameObject(), true);
        Invoke(&Fail::failure, failDelay);
    }
    ++starscount;
    engine::Log("Fail: strike " + std::to_string(starscount) + " on '" + obstacle.name + "'");
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) hud->ShowStrikes(starscount);
    // From here swap_material and swap_material2 keep scheduling each other, half a second per
    // look.
    Invoke(&Fail::swap_material, 0.5f);
}

void Fail::Look(bool warning) {
    engine::GameObject* o = hurdles.Get();
    if (!o) return;
    std::vector<engine::Renderer*> rs = o->GetComponentsInChildren<engine::Renderer>(true);
    for (size_t i = 0; i < rs.size() && i < orignal_material.size(); ++i) {
        if (warning) {
            if (override_material.empty()) continue;
            // One warning material per slot of the obstacle's own.
            std::vector<std::shared_ptr<engine::Material>> w(std::max<size_t>(orignal_material[i].size(), 1),
                                                             override_material[0]);
            // Slots beyond the warning list keep its first entry: three slots with two warning
            // materials get entries 0, 1 and 0.
            for (size_t k = 0; k < w.size() && k < override_material.size(); ++k) w[k] = override_material[k];
            rs[i]->SetSharedMaterials(std::move(w));
        } else {
            rs[i]->SetSharedMaterials(orignal_material[i]);
        }
    }
}

void Fail::swap_material() {
    Look(false);
    Invoke(&Fail::swap_material2, 0.5f);
}

void Fail::swap_material2() {
    Look(true);
    Invoke(&Fail::swap_material, 0.5f);
}

void Fail::failure() {
    if (Ui_Parking_Taxi* hud = Ui_Parking_Taxi::Get()) hud->OnFail();
}

void Fail::wait() {
    engine::GameObject* arm = barrier.Get();
    if (!arm) return;
    // Strike halts one of the two and does not record which, so both are tried.
    if (auto* a = arm->GetComponent<engine::Animation>()) a->SetEnabled(true);
    if (auto* an = arm->GetComponent<engine::Animator>()) an->SetEnabled(true);
}

}  // namespace velmorin
