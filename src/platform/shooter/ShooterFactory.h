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

/// The character "name" (tag "Player") with children "PlayerCamera" (a camera) and
/// "PlayerCamera/Weapon" (its gun, with "Muzzle").
engine::GameObject& CreateCharacter(engine::Engine& e, engine::Vec3 position, float yawDegrees = 0,
                                    const std::string& name = "Player");
/// An enemy (tag "Enemy") with a gun that flashes and sounds.
engine::GameObject& CreateEnemy(engine::Engine& e, engine::Vec3 position, float yawDegrees = 0,
                                const std::string& name = "Enemy");
/// The touch HUD for `character`: a canvas with "Move" (stick), "Look" (pad), "Fire", "Aim",
/// "Jump", "Reload" (each with its icon) and a crosshair, wired to the character's FpsControls.
engine::GameObject& CreateShooterHud(engine::Engine& e, engine::GameObject& character, const std::string& name = "RFPScanvas");

}  // namespace shooter
