#pragma once
// An enemy on foot. It stands idle until it sees the character (in range, in its field of view,
// nothing in between) or is shot; it turns to face the character for a moment, then goes for it
// and shoots from within attack range, each shot a hit-scan ray aimed with a person's error (wider
// far off, at a moving target and on the first shot of a burst). Given the walkable ground of its
// fight (`navMesh`) it walks the mesh's paths round cover, and given cover spots it fights in
// bursts: it shoots, ducks behind the nearest spot the character cannot see, waits, and comes out
// again. At 0 health it dies once: it stops, falls, ShooterHooks::enemyDied fires once, and it is
// switched off a few seconds later.
#include <cstdint>
#include <memory>
#include <vector>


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

namespace nav {
class NavMesh;
}

namespace shooter {

class Health;
class FpsCharacter;

class EnemyAI : public engine::Component {
public:
    enum class State { Idle, Notice, Chase, Shoot, Cover, Dead };
    /// How it goes for the character: straight in; round to its side; or from a post it does not
    /// leave by more than `holdRadius`.
    enum class Tactic { Rush, Flank, Hold };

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
    Tactic tactic = Tactic::Rush;
    /// Where a holding enemy stands guard (its start when never set), and how far it leaves it.
    engine::Vec3 post{0.f};
    bool hasPost = false;
    float holdRadius = 6;
    /// Metres to the character's side a flanker makes for.
    float flankOffset = 8;
    /// The walkable ground of its fight; without it, it steers round what its feelers touch.
    std::shared_ptr<const nav::NavMesh> navMesh;
    /// Feet positions behind cover; without them it never takes cover.
    std::vector<engine::Vec3> coverSpots;
    /// Shots in a burst before it ducks into cover, and seconds it stays there (a range).
    int burst = 4;
    float coverMin = 1.2f, coverMax = 2.6f;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    /// A bright shape at the muzzle, shown briefly with each shot (may be empty).
    engine::Ref<engine::GameObject> flash;
    engine::Ref<engine::AudioSource> audio;
    engine::AudioClipPtr fireClip, deathClip;

    State state() const { return state_; }
    Health* health() const;
    bool isDead() const { return state_ == State::Dead; }
    int shotsFired() const { return shots_; }
    /// The corners it is walking through now (empty when it walks no path).
    const std::vector<engine::Vec3>& path() const { return path_; }
    /// Times it has gone into cover.
    int coverTaken() const { return covers_; }
    /// The spot it is hiding at or making for (only in State::Cover).
    const engine::Vec3& coverSpot() const { return cover_; }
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
    /// The way to walk toward `goal`: along the mesh's path when there is a mesh, else SteerAround.
    /// `arrived` is set once it stands within `near` of the goal.
    engine::Vec3 WayTo(const engine::Vec3& goal, FpsCharacter& t, float near, bool* arrived);
    /// Where it makes for in a chase, by its tactic.
    engine::Vec3 ChaseGoal(FpsCharacter& t) const;
    /// The best cover spot from the character: hidden, near, reachable; false when there is none.
    bool PickCover(FpsCharacter& t, engine::Vec3& spot);
    bool HiddenFrom(FpsCharacter& t, const engine::Vec3& spot) const;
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
    std::vector<engine::Vec3> path_;
    size_t corner_ = 0;
    engine::Vec3 pathGoal_{0.f};
    double pathTime_ = -100;
    engine::Vec3 cover_{0.f};
    double coverUntil_ = 0, coverGiveUp_ = 0;
    bool inCover_ = false;
    int covers_ = 0;
    int burstLeft_ = 0;
    bool hurt_ = false;
    /// A flanker has reached the character's side (or given up trying) and may shoot.
    bool flanked_ = false;
    float flankSide_ = 1;
    double chaseSince_ = 0;
    /// Seconds it has been aiming at the character without a break; the first shots are wilder.
    float aimTime_ = 0;
    engine::Vec3 lastTarget_{0.f};
    float targetSpeed_ = 0;
};

}  // namespace shooter
