#pragma once
// Particle effects more than one mode shows: the confetti of a won level, a burst of sparks (a coin
// taken, a model swapped) and the slow glint of a pickup waiting to be taken.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/anim/ParticleSystem.h"

namespace velmorin::world {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

/// Confetti: four streams of coloured paper (red, blue, gold, green) thrown along the object's +Z
/// and falling back, in the world's space; switched off until shown. `euler` turns the throw
/// ({-90, 0, 0}: straight up).
GameObject& Confetti(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Vec3 euler);

/// A one-off burst of `count` sparks flying out from a small sphere, fading as they fall; it plays
/// when played (or when its object is shown, with `playOnAwake`).
engine::ParticleSystem& SparkBurst(GameObject& o, Color color, int count, float speed, float life);

/// The glint of the pickups waiting to be taken: small twinkles that shrink as they fade, a few a
/// second round each pickup (within `radius` metres of it), all from one particle system that
/// visits the shown pickups in turn, so a level full of coins costs one effect.
class Glints : public engine::Component {
public:
    std::vector<engine::Ref<GameObject>> pickups;
    /// Twinkles per second at each pickup.
    float perPickup = 5;
    void Update() override;

private:
    size_t next_ = 0;
    float owed_ = 0;
};

/// The glints of `pickups` as "Glints" under `parent`.
Glints& Glint(engine::Engine& e, GameObject& parent, const std::vector<GameObject*>& pickups, float radius,
              Color color);

/// Shows `confetti` in front of the camera that draws the scene while `panel` is open (a level's
/// success panel) and puts it away when the panel closes.
class ConfettiWithPanel : public engine::Component {
public:
    engine::Ref<GameObject> panel;
    /// Left and right throwers, below the view's lower corners.
    engine::Ref<GameObject> left, right;
    void LateUpdate() override;

private:
    bool shown_ = false;
};

/// Two confetti throwers (children of `parent`) and the watcher that fires them while `panel` is open.
ConfettiWithPanel& ConfettiOnPanel(engine::Engine& e, GameObject& parent, GameObject& panel);

}  // namespace velmorin::world
