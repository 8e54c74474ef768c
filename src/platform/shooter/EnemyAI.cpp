#include "platform/shooter/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/nav/NavMesh.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/Hooks.h"
#include "platform/shooter/Weapon.h"

namespace shooter {

using engine::Vec3;

namespace {
Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}
constexpr float kCharacterChest = 1.3f;
constexpr float kCharacterEye = 1.6f;
/// Radius round the chest within which a shot hits the character (its capsule and a little).
constexpr float kHitRadius = 0.4f;

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(b - a)); }

/// A standard normal number from two uniform ones (Box-Muller), on the engine's seeded generator.
float Gaussian() {
    const float u = std::max(1e-6f, engine::Device::Value());
    const float v = engine::Device::Value();
    return std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
}
}  // namespace

Health* EnemyAI::health() const { return health_.Get(); }

void EnemyAI::Awake() {
    engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
    if (!rb) {
        engine::LogWarning("enemy '" + gameObject().name + "' has no physics body; a 70 kg one is added");
        rb = &gameObject().AddComponent<engine::Rigidbody>(70.f);
    }
    rb->SetConstraints(engine::FreezeRotation);
    body_ = rb;
    if (!GetComponent<engine::Collider>() && !gameObject().GetComponentInChildren<engine::Collider>())
        gameObject().AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(Vec3(0, 0.9f, 0));
    Health* h = GetComponent<Health>();
    if (!h) h = &gameObject().AddComponent<Health>(60.f);
    health_ = h;
    const engine::Ref<EnemyAI> self(this);
    h->onDeath.Add([self](Health&) {
        if (self) self->Died();
    });
    h->onDamaged.Add([self](Health&, float) {
        if (!self) return;
        self->hurt_ = true;
        self->Alert();
    });
    yaw_ = transform().eulerAngles().y;
    if (!hasPost) post = transform().position();
}

FpsCharacter* EnemyAI::Target() {
    if (!target) target = engine::CurrentEngine().FindObjectOfType<FpsCharacter>();
    return target.Get();
}

void EnemyAI::Alert() {
    if (state_ == State::Idle || state_ == State::Notice) {
        state_ = State::Chase;
        chaseSince_ = engine::GameTime().timeAsDouble();
    }
}

bool EnemyAI::CanSee(FpsCharacter& t, float dist) const {
    const Vec3 eye = transform().position() + Vec3(0, eyeHeight, 0);
    const Vec3 to = t.transform().position() + Vec3(0, kCharacterChest, 0) - eye;
    // Until it knows about the character it only sees ahead.
    if (state_ == State::Idle && dist > 1e-3f) {
        const Vec3 f = Flat(transform().forward());
        if (glm::length(f) > 1e-4f &&
            glm::dot(glm::normalize(f), glm::normalize(Flat(to))) < std::cos(fieldOfView * 0.5f * engine::kDeg2Rad))
            return false;
    }
    engine::RaycastHit hit;
    if (!FirstHitExcept(eye, to, glm::length(to) + 0.5f, layerMask, &gameObject(), hit)) return false;
    return hit.transform()->IsChildOf(t.transform());
}

void EnemyAI::Face(const Vec3& dir, float dt) {
    const Vec3 f = Flat(dir);
    if (glm::length(f) < 1e-4f) return;
    const float want = std::atan2(f.x, f.z) * engine::kRad2Deg;
    float delta = want - yaw_;
    while (delta > 180) delta -= 360;
    while (delta < -180) delta += 360;
    const float step = turnSpeed * dt;
    yaw_ += std::clamp(delta, -step, step);
    if (engine::Rigidbody* rb = body_.Get()) rb->SetRotation(engine::EulerDegrees(Vec3(0, yaw_, 0)));
}

void EnemyAI::Walk(const Vec3& dir, float speed) {
    engine::Rigidbody* rb = body_.Get();
    if (!rb || rb->isKinematic()) return;
    Vec3 v = rb->velocity();
    const Vec3 f = Flat(dir);
    const Vec3 want = glm::length(f) > 1e-4f ? glm::normalize(f) * speed : Vec3(0.f);
    v.x = want.x;
    v.z = want.z;
    rb->SetVelocity(v);
}

bool EnemyAI::Blocked(const Vec3& dir, float range, FpsCharacter& t, engine::RaycastHit* where) const {
    engine::RaycastHit hit;
    // Knee height: kerbs and the ground itself pass under it, walls, crates and cars do not.
    const Vec3 from = transform().position() + Vec3(0, 0.6f, 0);
    if (!FirstHitExcept(from, dir, range, layerMask, &gameObject(), hit)) return false;
    if (hit.transform()->IsChildOf(t.transform())) return false;
    if (where) *where = hit;
    return true;
}

Vec3 EnemyAI::SteerAround(const Vec3& to, float dist, FpsCharacter& t) {
    const Vec3 flat = Flat(to);
    if (glm::length(flat) < 1e-4f) return flat;
    const Vec3 ahead = glm::normalize(flat);
    // On a detour the way ahead must be clear for longer before it heads straight again.
    const float range = std::min(detour_ ? 3.5f : 2.f, dist - 0.5f);
    const double now = engine::GameTime().timeAsDouble();
    engine::RaycastHit hit;
    if (range < 0.3f || !Blocked(ahead, range, t, &hit)) {
        if (detour_) detourEnded_ = now;
        detour_ = false;
        return ahead;
    }
    Vec3 n = Flat(hit.normal);
    if (glm::length(n) < 1e-3f) return ahead;
    n = glm::normalize(n);
    // Along the obstacle's face, on one side chosen when the detour starts and kept until the way
    // ahead is clear, so it does not dither in front of the middle of a wall.
    const Vec3 along = glm::cross(n, Vec3(0, 1, 0));
    if (!detour_) {
        // A detour soon after the last one goes on round the same way.
        const float lean = glm::dot(ahead, along);
        if (now - detourEnded_ > 1.5 && std::abs(lean) > 0.05f) side_ = lean > 0 ? 1.f : -1.f;
        detour_ = true;
    }
    Vec3 way = along * side_;
    // A corner or a second obstacle along the face: try the other way round.
    if (Blocked(way, 1.2f, t, nullptr)) {
        side_ = -side_;
        way = -way;
    }
    // Keep a little room from the face.
    if (hit.distance < 0.9f) way += n * 0.4f;
    return glm::normalize(way);
}

Vec3 EnemyAI::WayTo(const Vec3& goal, FpsCharacter& t, float near, bool* arrived) {
    const Vec3 p = transform().position();
    const float dist = FlatDistance(p, goal);
    if (arrived) *arrived = dist < near;
    if (dist < near) {
        path_.clear();
        return Vec3(0.f);
    }
    const nav::NavMesh* mesh = navMesh.get();
    const double now = engine::GameTime().timeAsDouble();
    if (mesh && (path_.empty() || now - pathTime_ > 0.6 || FlatDistance(goal, pathGoal_) > 1.f)) {
        pathTime_ = now;
        pathGoal_ = goal;
        // A goal off the walkable ground (on a crate, in a wall's margin) is taken to its nearest
        // walkable point.
        Vec3 onMesh;
        if (!mesh->FindPath(p, goal, path_) && mesh->Nearest(goal, onMesh, 4.f)) mesh->FindPath(p, onMesh, path_);
        corner_ = path_.size() > 1 ? 1 : 0;
    }
    if (!mesh || path_.empty()) return SteerAround(goal - p, dist, t);
    while (corner_ + 1 < path_.size() && FlatDistance(p, path_[corner_]) < 0.35f) ++corner_;
    const Vec3 d = Flat(path_[corner_] - p);
    if (glm::length(d) < 0.05f) {
        // At the end of the mesh's way but not at the goal (the goal is off the mesh): stand.
        if (arrived) *arrived = true;
        return Vec3(0.f);
    }
    return glm::normalize(d);
}

Vec3 EnemyAI::ChaseGoal(FpsCharacter& t) const {
    const Vec3 tp = t.transform().position();
    switch (tactic) {
        case Tactic::Rush: return tp;
        case Tactic::Flank: {
            Vec3 away = Flat(transform().position() - tp);
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec3(0, 0, 1);
            const Vec3 side = glm::cross(Vec3(0, 1, 0), away) * flankSide_;
            return tp + away * (attackRange * 0.45f) + side * flankOffset;
        }
        case Tactic::Hold: {
            Vec3 off = Flat(tp - post);
            const float len = glm::length(off);
            if (len > holdRadius) off *= holdRadius / len;
            return post + off;
        }
    }
    return tp;
}

bool EnemyAI::HiddenFrom(FpsCharacter& t, const Vec3& spot) const {
    static std::vector<engine::RaycastHit> hits;  // reused: cover is weighed often
    const Vec3 eye = t.transform().position() + Vec3(0, kCharacterEye, 0);
    const Vec3 to = spot + Vec3(0, 1.2f, 0) - eye;
    const float len = glm::length(to);
    if (len < 1e-3f) return false;
    engine::Physics::Get().RaycastAll(eye, to, hits, len, layerMask, engine::QueryTriggers::Ignore);
    for (const engine::RaycastHit& h : hits) {
        if (h.transform()->IsChildOf(t.transform()) || h.transform()->IsChildOf(transform())) continue;
        // People do not hide behind each other.
        if (h.transform()->root().gameObject().GetComponent<EnemyAI>()) continue;
        return true;
    }
    return false;
}

bool EnemyAI::PickCover(FpsCharacter& t, Vec3& spot) {
    const Vec3 p = transform().position();
    const Vec3 tp = t.transform().position();
    float best = 1e9f;
    static std::vector<Vec3> way;  // scratch for the path checks, kept for the run
    for (const Vec3& s : coverSpots) {
        const float mine = FlatDistance(p, s), theirs = FlatDistance(tp, s);
        if (mine > 14.f || theirs < 4.f) continue;
        if (tactic == Tactic::Hold && FlatDistance(post, s) > holdRadius + 3.f) continue;
        // Not a spot it would have to walk past the character to reach.
        if (theirs < FlatDistance(tp, p) - 6.f) continue;
        const float score = mine + 0.3f * std::abs(theirs - attackRange * 0.7f);
        if (score >= best || !HiddenFrom(t, s)) continue;
        if (navMesh && !navMesh->FindPath(p, s, way)) continue;
        best = score;
        spot = s;
    }
    return best < 1e9f;
}

void EnemyAI::FixedUpdate() {
    if (engine::GameObject* f = flash.Get(); f && f->activeSelf() && engine::GameTime().timeAsDouble() >= flashOff_)
        f->SetActive(false);
    if (state_ == State::Dead) return;
    if (ShooterHooks::Paused()) {
        // Frozen where it stands: no walking on, no shots, no reaction time passing.
        Walk(Vec3(0.f), 0);
        return;
    }
    const float dt = engine::GameTime().fixedDeltaTime();
    cooldown_ = std::max(0.f, cooldown_ - dt);
    FpsCharacter* t = Target();
    if (!t || !t->gameObject().activeInHierarchy() || t->isDead()) {
        state_ = State::Idle;
        Walk(Vec3(0.f), 0);
        return;
    }
    const Vec3 tp = t->transform().position();
    targetSpeed_ = FlatDistance(lastTarget_, tp) / std::max(1e-4f, dt);
    lastTarget_ = tp;
    const Vec3 to = tp - transform().position();
    const float dist = glm::length(Flat(to));
    const double now = engine::GameTime().timeAsDouble();
    switch (state_) {
        case State::Idle:
            Walk(Vec3(0.f), 0);
            if (dist <= noticeRange && CanSee(*t, dist)) {
                state_ = State::Notice;
                noticeTimer_ = 0;
            }
            break;
        case State::Notice:
            Walk(Vec3(0.f), 0);
            Face(to, dt);
            noticeTimer_ += dt;
            if (noticeTimer_ >= noticeTime) {
                state_ = State::Chase;
                chaseSince_ = now;
            }
            break;
        case State::Chase: {
            if (dist > loseRange) {
                state_ = State::Idle;
                path_.clear();
                break;
            }
            if (tactic == Tactic::Flank && !flanked_) {
                // Round to the side it stands nearer to, and once there (or after a while) it fights.
                if (now - chaseSince_ < 0.05) {
                    const Vec3 right = glm::cross(Vec3(0, 1, 0), Flat(-to));
                    flankSide_ = glm::dot(right, Flat(t->transform().forward())) >= 0 ? 1.f : -1.f;
                }
                if (now - chaseSince_ > 7 || FlatDistance(transform().position(), ChaseGoal(*t)) < 2.f) flanked_ = true;
            }
            const bool mayShoot = tactic != Tactic::Flank || flanked_;
            const float range = tactic == Tactic::Hold ? attackRange * 1.3f : attackRange;
            if (mayShoot && dist <= range && CanSee(*t, dist)) {
                Face(to, dt);
                state_ = State::Shoot;
                burstLeft_ = burst;
                aimTime_ = 0;
                hurt_ = false;
                path_.clear();
                Walk(Vec3(0.f), 0);
            } else {
                // Round walls, crates and cars that stand in the way, looking where it goes.
                bool there = false;
                const Vec3 way = WayTo(ChaseGoal(*t), *t, tactic == Tactic::Hold ? 0.6f : 1.f, &there);
                if (there) {
                    Face(to, dt);
                    Walk(Vec3(0.f), 0);
                } else {
                    Face(way, dt);
                    Walk(way, moveSpeed);
                }
            }
            break;
        }
        case State::Shoot: {
            Face(to, dt);
            aimTime_ += dt;
            const bool sees = CanSee(*t, dist);
            const float range = tactic == Tactic::Hold ? attackRange * 1.3f : attackRange;
            if (dist > range * 1.2f || !sees) {
                state_ = State::Chase;
                chaseSince_ = now;
                break;
            }
            // A burst is over, or it was hit: into cover, when there is any the character cannot see.
            if (!coverSpots.empty() && (burstLeft_ <= 0 || hurt_)) {
                hurt_ = false;
                burstLeft_ = burst;
                if (PickCover(*t, cover_)) {
                    state_ = State::Cover;
                    inCover_ = false;
                    coverGiveUp_ = now + 6;
                    ++covers_;
                    path_.clear();
                    break;
                }
            }
            const bool hold = tactic == Tactic::Hold && FlatDistance(post, transform().position()) > holdRadius;
            Walk(dist > stopRange && !hold && coverSpots.empty() ? to : Vec3(0.f), moveSpeed * 0.5f);
            const Vec3 f = Flat(transform().forward());
            const bool facing = dist < 1e-3f || glm::dot(glm::normalize(f), glm::normalize(Flat(to))) > 0.96f;
            if (facing && cooldown_ <= 0) {
                Shoot(*t);
                --burstLeft_;
            }
            break;
        }
        case State::Cover:
            if (dist > loseRange) {
                state_ = State::Idle;
                break;
            }
            if (!inCover_) {
                bool there = false;
                const Vec3 way = WayTo(cover_, *t, 0.5f, &there);
                if (there) {
                    inCover_ = true;
                    coverUntil_ = now + engine::Device::Range(coverMin, std::max(coverMin, coverMax));
                    Walk(Vec3(0.f), 0);
                } else {
                    Face(way, dt);
                    Walk(way, moveSpeed * 1.2f);
                    if (now > coverGiveUp_) {
                        state_ = State::Chase;
                        chaseSince_ = now;
                    }
                }
            } else {
                Walk(Vec3(0.f), 0);
                Face(to, dt);
                // Out again when it has waited, or when the character has come round to see it.
                if (now >= coverUntil_ || !HiddenFrom(*t, transform().position())) {
                    state_ = State::Chase;
                    chaseSince_ = now;
                }
            }
            break;
        case State::Dead: break;
    }
}

void EnemyAI::Shoot(FpsCharacter& t) {
    cooldown_ = 1.f / std::max(0.05f, fireRate);
    ++shots_;
    if (engine::ParticleSystem* fx = muzzleFlash.Get()) fx->Play();
    if (engine::GameObject* f = flash.Get()) {
        f->SetActive(true);
        flashOff_ = engine::GameTime().timeAsDouble() + 0.06;
    }
    if (engine::AudioSource* a = audio.Get(); a && fireClip) a->PlayOneShot(fireClip);
    const Vec3 eye = transform().position() + Vec3(0, eyeHeight, 0);
    Vec3 aim = t.transform().position() + Vec3(0, kCharacterChest, 0);
    if (accuracy < 1.f) {
        // A person's aim: settled, a shot at a standing character 10 m off hits with chance
        // `accuracy` (a round spread about the chest whose share inside the hit radius is that
        // chance). The error grows with the distance, with the target's speed, and on the first
        // shots before the aim settles.
        const float acc = std::clamp(accuracy, 0.01f, 0.999f);
        const float spread10 = kHitRadius / std::sqrt(-2.f * std::log(1.f - acc));
        const float dist = std::max(3.f, glm::length(aim - eye));
        const float settle = 1.f + 1.2f * std::exp(-aimTime_ / 0.8f);
        const float sigma = spread10 * dist / 10.f * settle * (1.f + 0.25f * std::min(targetSpeed_, 8.f));
        Vec3 side = glm::cross(Vec3(0, 1, 0), aim - eye);
        side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3(1, 0, 0);
        aim += side * (Gaussian() * sigma) + Vec3(0, Gaussian() * sigma * 0.7f, 0);
    }
    engine::RaycastHit hit;
    const Vec3 dir = aim - eye;
    if (!FirstHitExcept(eye, dir, glm::length(dir) + 2.f, layerMask, &gameObject(), hit)) return;
    if (!hit.transform()->IsChildOf(t.transform())) return;
    if (Health* h = t.health()) h->TakeDamage(damage);
}

void EnemyAI::Died() {
    if (state_ == State::Dead) return;
    state_ = State::Dead;
    engine::Log("enemy '" + gameObject().name + "' died");
    if (engine::AudioSource* a = audio.Get(); a && deathClip) a->PlayOneShot(deathClip);
    if (engine::Rigidbody* rb = body_.Get(); rb && !rb->isKinematic()) {
        // It falls over backwards.
        rb->SetConstraints(engine::ConstraintsNone);
        rb->SetVelocity(Vec3(0.f));
        rb->AddRelativeTorque(Vec3(-60.f, 0, 0), engine::ForceMode::Impulse);
    }
    const engine::Ref<EnemyAI> self(this);
    ShooterHooks::enemyDied().Invoke(*this);
    if (self && removeAfter > 0) Invoke(&EnemyAI::Remove, removeAfter);
}

void EnemyAI::Remove() { gameObject().SetActive(false); }

}  // namespace shooter
