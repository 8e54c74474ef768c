/*
 * Feeds the HUD widgets in two ways. Health and ammo are read afresh in Update, while getting hurt
 * and landing a shot arrive through hooks that only store a time, which Update turns into a fading
 * flash or a timed marker. The hooks are connected in OnEnable and dropped in OnDisable, so a
 * character or weapon assigned while this is enabled takes effect at the next enable.
 */
#include "platform/shooter/ShooterHud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/Weapon.h"

namespace shooter {

void ShooterHud::OnEnable() { Connect(); }

void ShooterHud::OnDisable() { Disconnect(); }

void ShooterHud::Connect() {
    Disconnect();
    FpsCharacter* c = character.Get();
    if (!c) return;
    // Both callbacks test this Ref before they write to the HUD.
    const engine::Ref<ShooterHud> self(this);
    if (Health* h = c->GetComponent<Health>()) {
        health_ = h;
        damaged_ = h->onDamaged.Connect([self](Health&, float) {
            if (self) self->hurtAt_ = engine::GameTime().timeAsDouble();
        });
    }
    if (Weapon* w = c->weapon.Get()) {
        weapon_ = w;
        shot_ = w->onShot.Connect([self](Weapon&, const engine::RaycastHit* hit) {
            // A miss arrives as null. The marker needs only a Health on the struck object or above
            // it, so a hit on a limb's collider counts.
            if (!self || !hit || !hit->gameObject()) return;
            if (hit->gameObject()->GetComponentInParent<Health>())
                self->hitUntil_ = engine::GameTime().timeAsDouble() + self->hitTime;
        });
    }
}

void ShooterHud::Disconnect() {
    damaged_.Disconnect();
    shot_.Disconnect();
    health_ = nullptr;
    weapon_ = nullptr;
}

void ShooterHud::Update() {
    const double now = engine::GameTime().timeAsDouble();
    if (const Health* h = health_.Get()) {
        const float f = h->fraction();
        if (engine::ui::Image* fill = healthFill.Get()) {
            // At f = 1 red is 0.25; just above one half it reaches 0.85, level with green. From
            // one half down green falls from 0.85 to 0.3.
            fill->SetFillAmount(f);
            // Green while healthy, through yellow to red as it runs out.
            fill->color = f > 0.5f ? engine::Color{0.25f + (1.f - f) * 1.2f, 0.85f, 0.3f, 1.f}
                                   : engine::Color{0.95f, 0.3f + f * 1.1f, 0.2f, 1.f};
        }
        // Rounded up, so 0.4 points left still reads 1 and not 0.
        if (engine::ui::Text* t = healthText.Get()) t->text = std::to_string(static_cast<int>(std::ceil(h->current())));
    }
    if (const Weapon* w = weapon_.Get())
        if (engine::ui::Text* t = ammoText.Get())
            t->text = w->isReloading() ? std::string("RELOADING")
                                       : std::to_string(w->ammo) + " / " +
                                             (w->reserveAmmo < 0 ? std::string("--") : std::to_string(w->reserveAmmo));
    if (engine::GameObject* m = hitMarker.Get()) {
        const bool on = now < hitUntil_;
        if (m->activeSelf() != on) m->SetActive(on);
    }
    if (engine::ui::Image* flash = damageFlash.Get()) {
        // With a flashTime of 0.45, a hit 0.09 s ago gives k = 0.8 and alpha 0.36. The initial
        // hurtAt_ of -100 keeps the screen clear at the start.
        const float k = std::clamp(1.f - static_cast<float>(now - hurtAt_) / std::max(0.01f, flashTime), 0.f, 1.f);
        flash->color.a = 0.45f * k;
    }
}

}  // namespace shooter
