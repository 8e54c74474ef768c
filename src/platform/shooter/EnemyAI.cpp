#include "platform/shooter/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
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
        if (self) self->Alert();
    });
    yaw_ = transform().eulerAngles().y;
}

FpsCharacter* EnemyAI::Target() {
    if (!target) target = engine::CurrentEngine().FindObjectOfType<FpsCharacter>();
    return target.Get();
}

void EnemyAI::Alert() {
    if (state_ == State::Idle || state_ == State::Notice) state_ = State::Chase;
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
    const Vec3 to = t->transform().position() - transform().position();
    const float dist = glm::length(Flat(to));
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
            if (noticeTimer_ >= noticeTime) state_ = State::Chase;
            break;
        case State::Chase:
            if (dist > loseRange) {
                state_ = State::Idle;
                break;
            }
            if (dist <= attackRange && CanSee(*t, dist)) {
                Face(to, dt);
                state_ = State::Shoot;
                Walk(Vec3(0.f), 0);
            } else {
                // Round walls, crates and cars that stand in the way, looking where it goes.
                const Vec3 way = SteerAround(to, dist, *t);
                Face(way, dt);
                Walk(way, moveSpeed);
            }
            break;
        case State::Shoot: {
            Face(to, dt);
            const bool sees = CanSee(*t, dist);
            if (dist > attackRange * 1.2f || !sees) {
                state_ = State::Chase;
                break;
            }
            Walk(dist > stopRange ? to : Vec3(0.f), moveSpeed * 0.5f);
            const Vec3 f = Flat(transform().forward());
            const bool facing = dist < 1e-3f || glm::dot(glm::normalize(f), glm::normalize(Flat(to))) > 0.96f;
            if (facing && cooldown_ <= 0) Shoot(*t);
            break;
        }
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
    // A miss goes wide of the character by more than its width.
    if (engine::Device::Value() > accuracy) {
        Vec3 side = glm::cross(Vec3(0, 1, 0), aim - eye);
        side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3(1, 0, 0);
        aim += side * (engine::Device::Value() < 0.5f ? -1.2f : 1.2f) + Vec3(0, 0.8f, 0);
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
