#pragma once
// A car of a jam lot. Inside the lot it slides along its own axis while driving and stops at the
// first car or obstacle (with a spark, reactions, a hit sound and a small step back); once out of
// the lot it follows its edge's road with tweens and is counted at the parking trigger.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {
class Rigidbody;
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace velmorin {

class Car : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> soundFx;
    /// Still in the lot: reacts to collisions and taps.
    bool play = true;
    /// Driving straight inside the lot.
    bool drive = false;
    /// Set at a yield point; the car can no longer be picked.
    bool move = false;
    /// Axis: world X when set, world Z otherwise.
    bool horizontal = true;
    /// +1 or -1 along the axis.
    int direction = 1;
    /// Units per second inside the lot.
    float speed = 14.f;
    std::vector<engine::Ref<engine::ParticleSystem>> angryEmoji, happyEmoji;
    engine::Ref<engine::ParticleSystem> hitPrticles;
    /// Local height of the hit spark above the car.
    float sparkHeight = 7.5f;
    engine::Ref<engine::GameObject> smoke, engineSoundFx, lights;
    engine::AudioClipPtr carCollide, hurdleCollide;
    /// The exit path being followed (local positions).
    std::vector<engine::Vec3> waypoints;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnMouseDown() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void StartMoving();
    /// Follows the road of `edge`, first lining up on its X (`alignX`) or its Z.
    void MoveOnWay(engine::GameObject& edge, bool alignX);

    /// Seconds a car waits at a top or bottom kerb while that road is taken.
    static constexpr float kKerbWait = 0.5f;

    /// Axis of travel in world space.
    engine::Vec3 Axis() const { return horizontal ? engine::Vec3(1, 0, 0) : engine::Vec3(0, 0, 1); }

private:
    void TakeParts();
    void Stop(const engine::Collision& collision);
    void DriveAgain();
    void PullOut();
    engine::Ref<engine::GameObject> waitingEdge_;
    void Parked();
};

/// Plays one random effect of a list (none when it is empty).
void PlayRandom(const std::vector<engine::Ref<engine::ParticleSystem>>& effects);

}  // namespace velmorin
