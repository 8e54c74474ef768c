/*
 * Takes a car from a tap in the lot to its parking place. OnMouseDown() picks it and tags it
 * "Player", StartMoving() frees its body, and Update() slides it until OnCollisionEnter() stops it
 * or OnTriggerEnter() meets the lot's boundary. From there play is false and tweens move the car,
 * with the trigger volumes on the way making it yield, turn and finally park. The flags play,
 * drive and move together with the object's tag decide which callbacks still act, so they must
 * change together.
 */
#include "jam/Car.h"

#include "jam/GameManager.h"
#include "jam/JamContacts.h"
#include "jam/LevelManager.h"
#include "jam/CheckParking.h"
#include "jam/LookAtPlayer.h"
#include "jam/PathPoints.h"
#include "jam/PlayerMovement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/tween/Tween.h"

namespace velmorin {

using engine::Vec3;

void PlayRandom(const std::vector<engine::Ref<engine::ParticleSystem>>& effects) {
    if (effects.empty()) return;
    // The result is used directly as an index, so this relies on Range leaving out its upper
    // bound.
    const int i = engine::Device::Range(0, static_cast<int>(effects.size()));
    if (engine::ParticleSystem* p = effects[static_cast<size_t>(i)].Get()) p->Play();
}

namespace {
void FireTrigger(engine::GameObject& o, const char* name) {
    if (auto* a = o.GetComponent<engine::Animator>()) a->SetTrigger(name);
}
void Show(const engine::Ref<engine::GameObject>& o) {
    if (engine::GameObject* g = o.Get()) g->SetActive(true);
}
}  // namespace

// Run from both Awake() and Start(), so a component added between the two is found as well.
void Car::TakeParts() {
    rb = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
    anim = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
    soundFx = engine::Ref<engine::AudioSource>(gameObject().GetComponent<engine::AudioSource>());
}

void Car::Awake() { TakeParts(); }
void Car::Start() { TakeParts(); }

void Car::Update() {
    if (!play || !drive) return;
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    const float dt = engine::GameTime().deltaTime();
    // The step is scaled by frame time: at speed 14 and a 0.02 s frame the car moves 0.28 units.
    body->SetPosition(body->position() + Axis() * static_cast<float>(direction) * speed * dt);
}

// Disabling the component does not stop tweens by itself, so they are paused here.
void Car::OnDisable() { tween::PauseTweensOf(gameObject()); }

void Car::OnMouseDown() {
    if (move) return;
    const engine::ui::EventSystem* es = engine::ui::EventSystem::Find();
    const bool overUi = es && es->IsPointerOverUI();
    PlayerMovement* pm = PlayerMovement::Get();
    // A tap on the interface must not pick the car behind it, and a car that is driving or out of
    // the lot cannot be picked.
    if (!overUi && play && !drive && pm) {
        // A car leaving the lot slows the game to 0.8; the next pick brings it back to full speed.
        engine::GameTime().SetTimeScale(1.f);
        // A second finger picking another car puts the first one back at rest; left tagged as
        // picked, the cars that later ran into it would push it forever instead of stopping.
        if (engine::GameObject* earlier = pm->CurrentCar.Get(); earlier && earlier != &gameObject())
            if (const Car* c = earlier->GetComponent<Car>(); c && !c->drive) earlier->tag = "Draggable";
        pm->CurrentCar = engine::Ref<engine::GameObject>(gameObject());
        gameObject().tag = "Player";
    }
    if (GameManager* gm = GameManager::Get())
        if (engine::GameObject* hint = gm->tutorial.Get(); hint && hint->activeSelf()) hint->SetActive(false);
}

void Car::StartMoving() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetConstraints(engine::ConstraintsNone);
        // Replaces the full freeze left by an earlier hit; height and rotation stay locked so the
        // car slides flat and straight.
        body->SetConstraints(engine::FreezePositionY | engine::FreezeRotation);
    }
    drive = true;
}

void Car::Stop(const engine::Collision& collision) {
    drive = false;
    if (engine::ParticleSystem* spark = hitPrticles.Get()) {
        engine::Transform& t = spark->transform();
        if (collision.contactCount > 0) t.SetPosition(collision.GetContact(0).point);
        // Only the contact's local Z survives: a hit at local Z 2 puts the spark at (0, 7.5, 2)
        // with the default height. Without a contact the spark keeps its previous Z.
        t.localPosition = Vec3(0.f, sparkHeight, t.localPosition.z);
        spark->Play();
    }
}

void Car::OnCollisionEnter(const engine::Collision& collision) {
    // Only the picked car handles the hit; a resting car that is struck ignores its own callback,
    // and its reactions are played from the striker's side.
    if (!play || !collision.gameObject || !gameObject().CompareTag("Player")) return;
    engine::GameObject& other = *collision.gameObject;
    // A car still in the lot stops this one whether it is at rest or driving too (two cars that
    // meet while both drive would otherwise push at each other for ever).
    const Car* otherCar = other.GetComponent<Car>();
    // When two driving cars meet, the one handled first is retagged "Draggable" below, and the
    // other still matches through that tag, so both stop in either order.
    const bool car = other.CompareTag("Draggable") || (otherCar && otherCar->play && other.CompareTag("Player"));
    const bool hurdle = other.CompareTag("Hurdle");
    if (!car && !hurdle) return;
    // A handle that can be tested again before the last use of the other object, after the effects
    // have run.
    engine::Ref<engine::GameObject> otherRef(other);
    Stop(collision);
    if (car) {
        if (Car* hit = other.GetComponent<Car>()) {
            PlayRandom(hit->angryEmoji);
            if (engine::Animator* a = hit->anim.Get()) a->SetTrigger("left");
        }
        if (engine::AudioSource* s = soundFx.Get()) s->PlayOneShot(carCollide);
    } else {
        if (engine::AudioSource* s = soundFx.Get()) s->PlayOneShot(hurdleCollide);
        PlayRandom(angryEmoji);
        if (otherRef) FireTrigger(other, "left");
    }
    // Back at rest, the car can be picked again and counts as an obstacle for others.
    gameObject().tag = "Draggable";
    // Back off a little so the two no longer touch, and sit still until swiped again.
    if (engine::Rigidbody* body = rb.Get()) {
        const float dt = engine::GameTime().deltaTime();
        // The step back is two and a half driving steps: at speed 14 and 0.02 s, 0.7 units against
        // the direction of travel.
        body->SetPosition(body->position() - Axis() * static_cast<float>(direction) * speed * dt * 2.5f);
        body->SetConstraints(engine::FreezeAll);
    }
    SetEnabled(false);
}

void Car::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& vol = other.gameObject();
    if (vol.CompareTag("boundaries") && play) {
        engine::GameTime().SetTimeScale(0.8f);
        // Ends the sliding in Update() and the collision handling, and keeps a second boundary
        // volume from starting the exit again.
        play = false;
        PlayRandom(happyEmoji);
        Show(lights);
        Show(engineSoundFx);
        Show(smoke);
        // Out of the lot the tweens move the car: it no longer pushes or is pushed.
        if (engine::Rigidbody* body = rb.Get()) {
            body->SetVelocity(Vec3(0.f));
            body->SetKinematic(true);
        }
        const std::string& edge = vol.name;
        if (edge == "wall-left" || edge == "wall-right") {
            MoveOnWay(vol, true);
        } else if (edge == "wall-top" || edge == "wall-bottom") {
            // A car on the road already: hold at the kerb for a moment, then pull out in this lane.
            // (Lining up sideways here would drag the car across the cars parked along this edge.)
            const PathPoints* road = vol.GetComponent<PathPoints>();
            if (road && !road->startMove) {
                waitingEdge_ = engine::Ref<engine::GameObject>(vol);
                // The car waits once: PullOut() starts the exit without looking at startMove
                // again.
                Invoke(&Car::PullOut, kKerbWait);
            } else {
                MoveOnWay(vol, false);
            }
        }
    }
    if (vol.CompareTag("Finish")) {
        const CheckParking* yield = vol.GetComponent<CheckParking>();
        const PathPoints* road = yield ? yield->associateObject.Get() : nullptr;
        if (road && !road->startMove) {
            drive = false;
            move = true;
            // Paused rather than ended, so DriveAgain() resumes the road from the same spot.
            tween::PauseTweensOf(gameObject());
            Invoke(&Car::DriveAgain, 0.5f);
        }
    }
    if (vol.CompareTag("waypoint")) {
        const LookAtPlayer* turn = vol.GetComponent<LookAtPlayer>();
        if (engine::GameObject* target = turn ? turn->lookat.Get() : nullptr) {
            // Copied now because the turn ends later; the car then takes the waypoint's exact
            // rotation instead of the approximate one left by looking at the target.
            const engine::Quat finalTurn = vol.transform().localRotation;
            engine::Ref<engine::GameObject> self(gameObject());
            tween::LookAt(gameObject(), target->transform().position(), 0.2f, true).OnDone([self, finalTurn] {
                if (engine::GameObject* g = self.Get()) g->transform().localRotation = finalTurn;
            });
        }
    }
    if (vol.CompareTag("parking")) {
        FireTrigger(vol, "parking");
        // With its colliders off the car cannot set off this volume again and be counted twice.
        for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>()) c->SetEnabled(false);
        if (LevelManager* lm = LevelManager::Get()) lm->ParkCar();
        // The car stays visible for three seconds before it is hidden.
        Invoke(&Car::Parked, 3.f);
    }
}

void Car::PullOut() {
    if (engine::GameObject* edge = waitingEdge_.Get()) MoveOnWay(*edge, false);
    waitingEdge_ = {};
}

void Car::DriveAgain() {
    drive = true;
    tween::ResumeTweensOf(gameObject());
}

void Car::Parked() {
    SetEnabled(false);
    gameObject().SetActive(false);
}

void Car::MoveOnWay(engine::GameObject& edge, bool alignX) {
    const PathPoints* road = edge.GetComponent<PathPoints>();
    std::vector<Vec3> path;
    if (road)
        for (const auto& p : road->waypoints)
            if (const engine::GameObject* o = p.Get()) path.push_back(o->transform().localPosition);
    // Without at least one live waypoint no exit movement starts.
    if (path.empty()) return;
    const Vec3 here = transform().localPosition;
    const Vec3 edgeAt = edge.transform().localPosition;
    // Only one coordinate changes: with the car at (3, 0, 5) and the edge at (-10, 0, 20), alignX
    // gives (-10, 0, 5), otherwise (3, 0, 20).
    const Vec3 lined = alignX ? Vec3(edgeAt.x, here.y, here.z) : Vec3(here.x, here.y, edgeAt.z);
    engine::Ref<Car> self(*this);
    // The first road point as a world point, for the turn.
    const Vec3 firstWorld = road->waypoints.front()->transform().position();
    // Three tweens run in a chain: line up with the road, turn to its first point, follow it. The
    // callbacks outlive this call, so they hold copies of the path and a handle to the car that is
    // tested each time.
    tween::MoveLocal(gameObject(), lined, 0.5f).WithEase(tween::Ease::Linear).OnDone([self, firstWorld, path] {
        Car* car = self.Get();
        if (!car) return;
        tween::LookAt(car->gameObject(), firstWorld, 0.2f, true).OnDone([self, path] {
            Car* c = self.Get();
            if (!c) return;
            c->waypoints.clear();
            // Starting the path at the car's present position avoids a jump to the first road
            // point.
            c->waypoints.push_back(c->transform().localPosition);
            c->waypoints.insert(c->waypoints.end(), path.begin(), path.end());
            tween::PathOptions opts;
            opts.space = tween::Space::Local;
            opts.shape = tween::PathShape::Linear;
            opts.resolution = 10;
            // The count includes that starting point, so four road points pass 5 here.
            tween::FollowPath(c->gameObject(), c->waypoints, static_cast<float>(c->waypoints.size()), opts)
                .WithEase(tween::Ease::Linear);
        });
    });
}

}  // namespace velmorin
