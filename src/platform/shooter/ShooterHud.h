#pragma once
// What the player on foot is told: a health bar that drains and turns red as it runs low, the
// rounds in the magazine and in reserve (RELOADING while the gun reloads), a hit marker round the
// crosshair for each shot that hurts someone, and a red flash over the screen when hurt.
#include "platform/engine/Component.h"
#include "platform/engine/Connection.h"
#include "platform/engine/Handles.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace shooter {

class FpsCharacter;
class Health;
class Weapon;

class ShooterHud : public engine::Component {
public:
    engine::Ref<FpsCharacter> character;
    /// A horizontal fill: the share of health left.
    engine::Ref<engine::ui::Image> healthFill;
    engine::Ref<engine::ui::Text> healthText, ammoText;
    engine::Ref<engine::GameObject> hitMarker;
    engine::Ref<engine::ui::Image> damageFlash;
    /// Seconds the hit marker shows and the damage flash takes to fade.
    float hitTime = 0.18f;
    float flashTime = 0.45f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Connect();
    void Disconnect();
    engine::Ref<Health> health_;
    engine::Ref<Weapon> weapon_;
    engine::Connection damaged_, shot_;
    double hitUntil_ = -1, hurtAt_ = -100;
};

}  // namespace shooter
