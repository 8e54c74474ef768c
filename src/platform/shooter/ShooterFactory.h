#pragma once
// Ready-made rigs for the on-foot scenes: the character (capsule body, health, camera, gun with
// muzzle flash and sound, controls), an enemy, and the touch HUD. Origins are at the feet.
#include <string>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace shooter {

/// The character "name" (tag "Player") with children "PlayerCamera" (a camera),
/// "PlayerCamera/Weapon" (its gun, with "Muzzle", the arm's "Sleeve" and "Hand") and "Legs".
engine::GameObject& CreateCharacter(engine::Engine& e, engine::Vec3 position, float yawDegrees = 0,
                                    const std::string& name = "Player");
struct FigureLook;

/// An enemy (tag "Enemy"): a jointed figure ("Model", in `look` or the kit's colours) holding a gun
/// that flashes and sounds.
engine::GameObject& CreateEnemy(engine::Engine& e, engine::Vec3 position, float yawDegrees = 0,
                                const std::string& name = "Enemy", const FigureLook* look = nullptr);
/// The same figure and gun standing still, with no body, collider or mind: a placeholder that
/// an enemy replaces in the same place.
engine::GameObject& CreateEnemyDummy(engine::Engine& e, engine::GameObject* parent, engine::Vec3 position,
                                     float yawDegrees, const std::string& name, const FigureLook* look = nullptr);
/// The touch HUD for `character`: a canvas with "Move" (stick), "Look" (pad), "Fire", "Aim",
/// "Jump", "Reload" (each with its icon) and a crosshair, wired to the character's FpsControls, and
/// "Health" (bar), "Ammo", "HitMarker" and "DamageFlash", kept up by a ShooterHud.
engine::GameObject& CreateShooterHud(engine::Engine& e, engine::GameObject& character, const std::string& name = "RFPScanvas");

}  // namespace shooter
