/*
 * Applies damage and healing to a hit-point count and reports hits and death through hooks.
 */
#include "platform/shooter/Health.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Handles.h"

namespace shooter {

void Health::TakeDamage(float amount) {
    if (dead_ || !(amount > 0) || !std::isfinite(amount) || ShooterHooks::Paused()) return;
    const float before = current();
    current_ = std::max(0.f, before - amount);
    // A damage listener may destroy, heal or kill this object, so all three are checked again
    // before death is declared.
    engine::Ref<Health> self(this);
    onDamaged.Invoke(*this, before - current_);
    if (!self || dead_ || current_ > 0) return;
    dead_ = true;
    onDeath.Invoke(*this);
}

void Health::Heal(float amount) {
    if (dead_ || !(amount > 0) || !std::isfinite(amount)) return;
    current_ = std::min(maxHealth, current() + amount);
}

void Health::Revive() {
    dead_ = false;
    current_ = maxHealth;
}

}  // namespace shooter
