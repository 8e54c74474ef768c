#pragma once
// An enemy on foot. It stands idle until it sees the character (in range, in its field of view,
// nothing in between) or is shot; it turns to face the character for a moment, then chases it
// and shoots from within attack range, each shot a hit-scan ray that may miss. At 0 health it dies
// once: it stops, falls, ShooterHooks::enemyDied fires once, and it is switched off a few seconds
// later.
#include <cstdint>


#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/physics/Collision.h"

namespace engine {
class GameObject;
class Rigidbody;
class ParticleSystem;
class AudioSource;
}  // namespace engine

namespace shooter {

class Health;
class FpsCharacter;

class EnemyAI : public engine::Component {
public:
    enum class State { Idle, Notice, Chase, Shoot, Dead };

    /// The character it fights; the scene's FpsCharacter when unset.
    engine::Ref<FpsCharacter> target;
    /// Metres at which it can see the character, and beyond which it gives up.
    float noticeRange = 25;
    float loseRange = 45;
    /// Degrees of its view cone.
    float fieldOfView = 140;
    /// Seconds it takes to react once it has seen the character.
    float noticeTime = 0.5f;
    /// Metres from which it shoots, and below which it stops walking closer.
    float attackRange = 15;
    float stopRange = 5;
    float moveSpeed = 3;
    /// Degrees per second.
    float turnSpeed = 240;
    /// Shots per second.
    float fireRate = 1.2f;
    /// Hit points per hit on the character.
    float damage = 10;
    /// Chance that a shot is on target, 0..1.
    float accuracy = 0.75f;
    /// Height of its eyes (and gun) above its feet.
    float eyeHeight = 1.5f;
    /// Seconds after death before it is switched off (0: stays).
    float removeAfter = 6;
    uint32_t layerMask = 0xFFFFFFFFu;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    /// A bright shape at the muzzle, shown briefly with each shot (may be empty).
    engine::Ref<engine::GameObject> flash;
    engine::Ref<engine::AudioSource> audio;
    engine::AudioClipPtr fireClip, deathClip;

    State state() const { return state_; }
    Health* health() const;
    bool isDead() const { return state_ == State::Dead; }
    int shotsFired() const { return shots_; }
    /// Makes it go for the character at once (it was shot, or heard something).
    void Alert();

    void Awake() override;
    void FixedUpdate() override;

private:
    FpsCharacter* Target();
    bool CanSee(FpsCharacter& t, float dist) const;
    void Face(const engine::Vec3& dir, float dt);
    void Walk(const engine::Vec3& dir, float speed);
    /// The way to walk toward `to`: straight when clear, else the nearest clear heading to one side.
    engine::Vec3 SteerAround(const engine::Vec3& to, float dist, FpsCharacter& t);
    bool Blocked(const engine::Vec3& dir, float range, FpsCharacter& t, engine::RaycastHit* where) const;
    void Shoot(FpsCharacter& t);
    void Died();
    void Remove();

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<Health> health_;
    State state_ = State::Idle;
    float noticeTimer_ = 0;
    float cooldown_ = 0;
    float yaw_ = 0;
    int shots_ = 0;
    /// The side it last went round an obstacle (+1 left, -1 right), kept so it does not dither.
    float side_ = 1;
    double flashOff_ = 0;
    bool detour_ = false;
    double detourEnded_ = -100;
};

}  // namespace shooter
