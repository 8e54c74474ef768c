#pragma once
// Hit points of a character or an enemy. Damage and healing are clamped to 0..maxHealth; reaching
// 0 kills once (onDeath fires once) and a dead owner takes no more damage until revived.
#include "platform/engine/Component.h"
#include "platform/shooter/Hooks.h"

namespace shooter {

class Health : public engine::Component {
public:
    Health() = default;
    explicit Health(float max) : maxHealth(max) {}

    float maxHealth = 100;

    float current() const { return current_ < 0 ? maxHealth : current_; }
    float fraction() const { return maxHealth > 0 ? current() / maxHealth : 0.f; }
    bool isDead() const { return dead_; }

    /// Ignored when dead, or for amounts that are not positive numbers.
    void TakeDamage(float amount);
    void Heal(float amount);
    /// Back to full health and alive.
    void Revive();

    /// After each hit that did damage (the amount taken).
    Hook<Health&, float> onDamaged;
    Hook<Health&> onDeath;

private:
    float current_ = -1;  // -1: full (maxHealth may be set after construction)
    bool dead_ = false;
};

}  // namespace shooter
