/*
 * Plays a transport level the way a player does: it builds the scene in a harness, presses what is
 * on screen, drives, walks, shoots and works the forks until the level shows its result. Play is
 * the main loop; on each pass it looks at which panels and objects are active and hands over to
 * the helper for that phase. Helpers write input fields or queue touches, and the next frame acts
 * on them, so inputs come before the frame. The walking path, the navigation mesh and the lift's
 * step and timer are members, kept from one frame to the next.
 */
#include "scenes/TransportFixture.h"

#include <algorithm>
#include <cmath>

#include "harness/UiDriver.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/nav/NavMesh.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Weapon.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/TransportForklift.h"
#include "scenes/TransportScene.h"
#include "transport/ForkController.h"

namespace velmorin::testing {

using engine::Vec2;
using engine::Vec3;

namespace {
// Loops add this once per pass, so their limits count passes: 90 s is about 5400 of them, and a
// pass that runs h.Seconds(1.5) inside still costs one.
constexpr double kFrame = 1.0 / 60.0;

// Brings a difference of headings to the short way round, -180 to 180. From 170 to -170 the raw
// difference is -340, which becomes 20: a small turn right.
float WrapDegrees(float a) {
    while (a > 180.f) a -= 360.f;
    while (a < -180.f) a += 360.f;
    return a;
}

// Heading in degrees with 0 along +z and 90 along +x, the same sense as the poses' yaw. Height
// plays no part.
float Yaw(const Vec3& d) { return std::atan2(d.x, d.z) * engine::kRad2Deg; }

std::string LastLines(const harness::Harness& h) {
    std::string out;
    const auto& lines = const_cast<harness::Harness&>(h).console().Lines();
    // The size is compared before subtracting because it is unsigned: with 5 lines, 5 - 12 would
    // wrap to a huge index and nothing would be printed.
    for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) out += "\n  " + lines[i].text;
    return out;
}

std::string Clock(harness::Harness& h) { return " @" + std::to_string(int(h.engine().time().time())) + "s"; }

std::string Where(const Vec3& p) {
    return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ", " + std::to_string(int(p.z)) + ")";
}

// Distance seen from above, so a slope or a pivot at another height does not keep a goal from
// being reached.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

const char* StepName(LiftStep s) {
    switch (s) {
        case LiftStep::None: return "none";
        case LiftStep::Approach: return "approach";
        case LiftStep::SlideIn: return "slide in";
        case LiftStep::Lift: return "lift";
        case LiftStep::Carry: return "carry";
        case LiftStep::SetDown: return "set down";
        case LiftStep::BackOff: return "back off";
        case LiftStep::Done: return "done";
    }
    return "?";
}

// One finger per fork button, apart from the mouse's.
int FingerFor(const std::string& button) {
    // Each listed button gets its own touch number, 21 to 24, so two can be held at once and each
    // released by itself.
    static const char* const names[] = {"LiftUp", "LiftDown", "Spread", "Squeez"};
    for (int i = 0; i < 4; ++i)
        if (button == names[i]) return 21 + i;
    return 29;
}
}  // namespace

// The store is filled before the scene loads, so that the level is built with these choices. A
// negative `unlocked` leaves the stored progress as it is.
TransportRun::TransportRun(int levelIndex, int unlocked) : level(levelIndex) {
    h.store().SetInt("SelectedLevelIndex", levelIndex);
    h.store().SetInt("Mode_Select", 1);
    if (unlocked >= 0) h.store().SetInt("UnlockedLevels", unlocked);
    h.engine().scenes().Register(std::string(kTransportSceneName), BuildTransportScene);
    // One-object scenes under the names a level may go on to, so that such a load succeeds without
    // building the real thing.
    h.engine().scenes().Register("GP_Parking_Taxi", [](engine::Engine& e) { e.CreateObject("ParkingRoot"); });
    h.engine().scenes().Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
    h.engine().scenes().LoadScene(kTransportSceneName);
    h.Frames(2);
}

engine::GameObject* TransportRun::Vehicle() const {
    // `level` counts from 0 and the scene's names from 1: level 0 drives Vehicle1.
    return h.FindPath("Vehicles/Vehicle" + std::to_string(level + 1));
}

engine::GameObject* TransportRun::FirstVehicle() const {
    return h.FindPath("Vehicles/FirstVehicle" + std::to_string(level + 1));
}

// The car under control right now, which during a handover can be the first vehicle. With no
// manager or no active car it falls back to the level's own vehicle, and that may be null.
engine::GameObject* TransportRun::Driven() const {
    vehicle::VehicleSceneManager* m = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = m ? m->activeVehicle() : nullptr;
    return car ? &car->gameObject() : Vehicle();
}

bool TransportRun::Shown(const char* path) const {
    engine::GameObject* o = h.FindPath(path);
    return o && o->activeInHierarchy();
}

// True when a message was up and its Ok took the click. The loops then start their pass again,
// since what they read before the click may no longer hold.
bool TransportRun::DismissMessage() {
    if (!Shown("TransportHud/MessagePanel/Box/Ok")) return false;
    return static_cast<bool>(harness::Click(h, "TransportHud/MessagePanel/Box/Ok"));
}

bool TransportRun::PassIntro() {
    for (double t = 0; t < 90; t += kFrame) {
        if (DismissMessage()) continue;
        if (Shown("TransportHud/Intro/ObjectivePanel/Box/Ok")) {
            harness::Click(h, "TransportHud/Intro/ObjectivePanel/Box/Ok");
            h.Seconds(1.5);  // the covers slide over and back
            continue;
        }
        if (Shown("TransportHud/Intro/EnginePanel/StartEngine")) {
            harness::Click(h, "TransportHud/Intro/EnginePanel/StartEngine");
            h.Seconds(2.2);
            continue;
        }
        engine::GameObject* intro = h.FindPath("TransportHud/Intro");
        // Both signs are needed: the intro object itself switched off, and the driving controls
        // showing. Testing activeSelf keeps a hidden parent from passing for a finished intro.
        if (intro && !intro->activeSelf() && Shown("CarController")) return true;
        h.Frame();
    }
    return false;
}

// Sets the pedals and the wheel for the coming frame, so it is called again every frame. With
// cruise 45 and a target 70 degrees to the right, the wheel is at full lock, the wanted speed
// drops to 22 and the throttle is 0.5. Returns false, with nothing set, when there is no active
// car to drive.
bool TransportRun::DriveToward(const Vec3& target, float cruiseKmh, bool gentle) {
    engine::GameObject* car = Driven();
    auto* ctl = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
    if (!ctl || !car->activeInHierarchy()) return false;
    const Vec3 p = car->transform().position();
    const Vec3 to = target - p;
    const float err = WrapDegrees(Yaw(to) - Yaw(car->transform().forward()));
    const float speed = ctl->forwardSpeed();
    // Slow down for sharp turns; full lock at 35 degrees off.
    const float want = std::abs(err) > 25.f ? std::min(cruiseKmh, 22.f) : cruiseKmh;
    ctl->steerInput = std::clamp(err / 35.f, -1.f, 1.f);
    ctl->throttleInput = speed < want ? (std::abs(err) > 60.f ? 0.5f : 1.f) : 0.f;
    // Between the wanted speed and 6 above it the car coasts, which keeps it from switching
    // between throttle and brake on every frame.
    ctl->brakeInput = speed > want + 6.f ? 0.6f : 0.f;
    ctl->handbrakeInput = 0;
    if (gentle) {
        // Replaces the on-off pedals with graded ones for forklift work. Wanting 12, a speed of 9
        // gives throttle 0.5, and braking starts above 14 and grows to at most 0.4.
        ctl->throttleInput = std::clamp((want - speed) / 6.f, 0.f, 0.6f);
        ctl->brakeInput = std::clamp((speed - want - 2.f) / 8.f, 0.f, 0.4f);
    }
    return true;
}

// Drives the first vehicle along the handover route, from point 1 because point 0 lies behind it.
// Reaching the last point does not end the loop; success is the level giving control of its own
// vehicle.
bool TransportRun::ParkFirstVehicle(double maxSeconds) {
    const TransportHandover& H = L().handover;
    size_t next = 1;
    for (double t = 0; t < maxSeconds; t += kFrame) {
        if (onStep) onStep();
        engine::GameObject* police = Vehicle();
        if (police && police->activeInHierarchy() && Shown("CarController") && Driven() == police) return true;
        if (DismissMessage()) continue;
        engine::GameObject* jeep = FirstVehicle();
        if (jeep && Driven() == jeep && Shown("CarController") && next < H.route.size()) {
            const Vec3 p = jeep->transform().position();
            const Vec3 target = H.route[next];
            const float dist = glm::length(Vec2(target.x - p.x, target.z - p.z));
            if (next + 1 < H.route.size()) {
                if (dist < 6.f) {
                    ++next;
                    continue;
                }
                DriveToward(target, 35.f);
            } else {
                // Creep into the bay along its axis.
                const float yaw = H.bay.yaw * engine::kDeg2Rad;
                const Vec3 axis(std::sin(yaw), 0, std::cos(yaw));
                const float along = glm::dot(p - target, axis);
                // `along` is how far the car is past the bay point, negative while short of it.
                // The aim stays 8 m ahead of the car on the bay's axis but at most 6 m past the
                // point: 20 m short it is 12 m short, 1 m short it is 6 m beyond. A target ahead
                // keeps the car straight as it arrives.
                DriveToward(target + axis * std::min(along + 8.f, 6.f), dist < 15.f ? 10.f : 25.f);
            }
        }
        h.Frame();
    }
    return false;
}

// Gives the point to walk toward this frame: the next corner of a path kept between calls, or the
// goal itself when there is no mesh or no path. It ages the path by one frame per call, so call it
// once per frame.
Vec3 TransportRun::StepAlongMesh(const Vec3& from, const Vec3& goal) {
    const nav::NavMesh* mesh = navMesh_.get();
    if (!mesh) return goal;
    // A fresh way every half second, or when the goal moved.
    if (walkPath_.empty() || pathAge_ > 0.5 || Flat(walkGoal_, goal) > 1.f) {
        pathAge_ = 0;
        walkGoal_ = goal;
        if (!mesh->FindPath(from, goal, walkPath_)) {
            Vec3 near;
            // A goal may lie just off the mesh, for example too close to cover; then the nearest
            // mesh point within 4 m serves instead.
            if (mesh->Nearest(goal, near, 4.f)) mesh->FindPath(from, near, walkPath_);
        }
        // Corner 0 is where the walker already stands, so walking starts with corner 1 if there is
        // one.
        walkCorner_ = walkPath_.size() > 1 ? 1 : 0;
    }
    pathAge_ += kFrame;
    if (walkPath_.empty()) return goal;
    while (walkCorner_ + 1 < walkPath_.size() && Flat(from, walkPath_[walkCorner_]) < 0.4f) ++walkCorner_;
    // Counts the steps really taken along the mesh; the straight-line fallbacks above return
    // before it.
    ++meshSteps_;
    return walkPath_[walkCorner_];
}

// Success is the character being switched off, which happens when the level takes the driver back,
// and not the arrival itself. The mesh is the one ClearOnFoot took from the enemies; without it
// the walk is a straight line.
bool TransportRun::WalkTo(const Vec3& point, double maxSeconds) {
    auto* c = h.engine().FindObjectOfType<shooter::FpsCharacter>();
    walkPath_.clear();
    for (double t = 0; c && t < maxSeconds; t += kFrame) {
        if (!c->gameObject().activeInHierarchy()) return true;
        const Vec3 at = c->transform().position();
        // Close enough: stand still and let frames pass until the level reacts or time runs out.
        if (Flat(point, at) < 0.6f) {
            c->moveInput = Vec2(0.f);
            h.Frame();
            continue;
        }
        // Round the arena's cover on its navigation mesh.
        const Vec3 d = StepAlongMesh(at, point) - at;
        c->Look(WrapDegrees(Yaw(d) - c->yaw()), 0.f);
        c->moveInput = Vec2(0, 1);
        if (onStep) onStep();
        h.Frame();
    }
    return c && !c->gameObject().activeInHierarchy();
}

// True if the first thing a ray from the eye meets, the character left out, belongs to the enemy.
// The hit may be on a part below the enemy in its hierarchy. Eye and aim height (1.2 m) match
// those in ClearOnFoot, so a visible enemy is also one the shot can reach; change them together.
bool TransportRun::InSight(const shooter::FpsCharacter& c, const shooter::EnemyAI& enemy) const {
    engine::GameObject* rig = c.cameraRig.Get();
    const Vec3 eye = rig ? rig->transform().position() : c.transform().position() + Vec3(0, 1.6f, 0);
    const Vec3 d = enemy.transform().position() + Vec3(0, 1.2f, 0) - eye;
    engine::RaycastHit hit;
    return shooter::FirstHitExcept(eye, d, glm::length(d) + 0.5f, engine::kAllLayers, &c.gameObject(), hit) &&
           hit.transform()->IsChildOf(enemy.transform());
}

// Each frame either shoots the nearest visible enemy or walks toward the nearest hidden one. It is
// won once no living enemy is found, so it returns true at once if there were none. Death, a
// missing character or running out of time gives false. With standStill the character just waits
// for enemies to come into view.
bool TransportRun::ClearOnFoot(double maxSeconds, bool standStill) {
    auto* c = h.engine().FindObjectOfType<shooter::FpsCharacter>();
    if (!c) return false;
    walkPath_.clear();
    for (double t = 0; t < maxSeconds; t += kFrame) {
        // The nearest enemy in sight, else the nearest one, to go and find.
        shooter::EnemyAI* target = nullptr;
        shooter::EnemyAI* seen = nullptr;
        float best = 1e9f, bestSeen = 1e9f;
        const Vec3 at = c->transform().position();
        for (auto* ai : h.engine().FindObjectsOfType<shooter::EnemyAI>())
            if (!ai->isDead()) {
                // Kept while an enemy is still alive to ask, because WalkTo needs the mesh after
                // the last one has fallen.
                if (ai->navMesh) navMesh_ = ai->navMesh;
                const float d = glm::length(ai->transform().position() - at);
                if (d < best) best = d, target = ai;
                // The ray is the costly part, so it comes last, for enemies within 40 m and nearer
                // than the best one seen so far.
                if (d < bestSeen && d < 40.f && InSight(*c, *ai)) bestSeen = d, seen = ai;
            }
        if (!target) return true;
        c->moveInput = Vec2(0.f);
        if (seen) {
            // Aim the character's camera at the enemy's chest and pull the trigger.
            engine::GameObject* rig = c->cameraRig.Get();
            const Vec3 eye = rig ? rig->transform().position() : at + Vec3(0, 1.6f, 0);
            const Vec3 d = seen->transform().position() + Vec3(0, 1.2f, 0) - eye;
            // Positive pitch looks down, hence the minus: a chest 0.4 m below the eye at 10 m
            // gives about 2.3 degrees. Look takes changes, so the current angles are subtracted.
            const float pitch = -std::atan2(d.y, glm::length(Vec2(d.x, d.z))) * engine::kRad2Deg;
            c->Look(WrapDegrees(Yaw(d) - c->yaw()), pitch - c->pitch());
            if (shooter::Weapon* w = c->weapon.Get()) {
                // A weapon can be unable to fire with rounds left, so the reload waits for an
                // empty magazine.
                if (!w->canFire() && w->ammo == 0) w->Reload();
                w->Fire();
            }
            // The old path is dropped, so the next search starts from where the character then
            // stands.
            walkPath_.clear();
        } else if (!standStill) {
            // Nobody in sight: go round the cover toward the nearest, looking where it walks.
            const Vec3 d = StepAlongMesh(at, target->transform().position()) - at;
            c->Look(WrapDegrees(Yaw(d) - c->yaw()), -c->pitch());
            c->moveInput = Vec2(0, 1);
        }
        if (onStep) onStep();
        h.Frame();
        if (c->isDead()) return false;
    }
    return false;
}

// Returns the index of the end point of the closest segment, so the car drives on and does not
// turn back. On a straight route with points at 0, 50 and 100 m, a car at 60 m gets index 2. On a
// tie the earlier segment wins.
size_t TransportRun::NearestSegment(const Vec3& p) const {
    const auto& route = L().route;
    size_t next = 1;
    float best = 1e9f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 a = route[i], b = route[i + 1];
        const Vec3 ab = b - a;
        const float s = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
        const float d = glm::length(a + ab * s - p);
        if (d < best) best = d, next = i + 1;
    }
    return next;
}

engine::GameObject* TransportRun::CargoPallet() const {
    return h.FindPath("Levels/Level" + std::to_string(level + 1) + "/CargoPallet");
}

// Puts a finger on the button once and leaves it there; further calls while it is held change
// nothing. False means the button is not on screen, so no touch was begun.
bool TransportRun::HoldFork(const std::string& name) {
    if (fingers_.count(name)) return true;
    const std::string path = "CarController/ForkButtons/" + name;
    if (!Shown(path.c_str())) return false;
    const int finger = FingerFor(name);
    h.engine().GetSystem<engine::Input>().QueueTouchBegin(finger, harness::ScreenCenter(h, path));
    fingers_[name] = finger;
    return true;
}

void TransportRun::LetGoFork(const std::string& name) {
    auto it = fingers_.find(name);
    if (it == fingers_.end()) return;
    // The touch must end with the same number it began with. Forgetting it afterwards lets
    // HoldFork press the button again later.
    h.engine().GetSystem<engine::Input>().QueueTouchEnd(it->second,
                                                        harness::ScreenCenter(h, "CarController/ForkButtons/" + name));
    fingers_.erase(it);
}

::testing::AssertionResult TransportRun::LiftFrame() {
    // One frame of the lift: sets the inputs and perhaps moves on to the next step, but leaves
    // advancing the engine to Play. The steps run from Approach through SlideIn, Lift, Carry,
    // SetDown and BackOff to Done.
    engine::GameObject* car = Vehicle();
    auto* ctl = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
    auto* fc = car ? car->GetComponent<ForkController>() : nullptr;
    engine::GameObject* cargo = CargoPallet();
    engine::GameObject* carriage = fc ? fc->fork.Get() : nullptr;
    if (!ctl || !carriage || !cargo) return ::testing::AssertionFailure() << "no forklift or no cargo pallet to lift";
    const float forks = carriage->transform().localPosition.y;
    const bool down = forks <= fc->minY.y + 1e-3f;
    const TransportPose& spot = L().lift.pallet;
    // The way the pallet faces, seen from above. The forklift comes from behind it and drives in
    // along this line.
    const Vec3 dir(std::sin(spot.yaw * engine::kDeg2Rad), 0, std::cos(spot.yaw * engine::kDeg2Rad));
    const Vec3 p = car->transform().position();
    const auto stand = [&] {
        ctl->throttleInput = ctl->brakeInput = ctl->steerInput = 0;
        ctl->handbrakeInput = 1;
    };
    // Changes the step and restarts what belongs to it: the timer, used for the waits and the
    // stuck check, and the start position, from which BackOff measures its 3 m.
    const auto go = [&](LiftStep s) {
        engine::Log(std::string("driver: lift ") + StepName(s) + Clock(h) + " forklift " + Where(p) + " pallet " +
                    Where(cargo->transform().position()));
        liftStep = s;
        stepTime_ = 0;
        stepStart_ = p;
    };
    stepTime_ += kFrame;
    // A limit for each step, not for the whole lift, since go() sets the timer back to 0.
    if (stepTime_ > 60)
        return ::testing::AssertionFailure() << "the lift is stuck at '" << StepName(liftStep) << "': forklift at "
                                             << Where(p) << ", pallet at " << Where(cargo->transform().position())
                                             << Clock(h) << LastLines(h);
    // The driver works the forks through their on-screen buttons only.
    std::string missing;
    // A lambda cannot return from LiftFrame, so a button that is not on screen is noted here and
    // reported after the switch.
    const auto press = [&](const char* button) {
        if (!HoldFork(button)) missing = button;
    };
    switch (liftStep) {
        case LiftStep::None:
        case LiftStep::Done: break;
        case LiftStep::Approach: {
            // Arms down on the way, so they go in under the deck.
            if (!down) press("LiftDown");
            else LetGoFork("LiftDown");
            const Vec3 lineUp = spot.position - dir * 7.f;
            if (Flat(p, lineUp) < 1.5f) go(LiftStep::SlideIn);
            else DriveToward(lineUp, 12.f, true);
            break;
        }
        case LiftStep::SlideIn: {
            if (!down) {
                press("LiftDown");
                stand();
                break;
            }
            LetGoFork("LiftDown");
            // In until the pallet's back edge is a few cm off the carriage, aiming along its pockets.
            const float stop = -(forklift::kCarriageZ + pallet::kSide * 0.5f + 0.05f);
            // `stop` is negative, a distance short of the pallet's spot. Progress is measured
            // along the pocket line alone, so a small sideways error does not delay the stop.
            if (glm::dot(p - spot.position, dir) >= stop) {
                stand();
                go(LiftStep::Lift);
            } else {
                // The aim is 4 m beyond the pallet, further than the forklift gets, so the
                // steering angle stays small close up.
                DriveToward(spot.position + dir * 4.f, 4.f, true);
            }
            break;
        }
        case LiftStep::Lift:
            stand();
            if (forks < fc->minY.y + 0.35f) {
                press("LiftUp");
            } else {
                LetGoFork("LiftUp");
                // Counted from the start of the step, lifting included; it sets a least duration
                // before driving off.
                if (stepTime_ > 1.0) {
                    carryNext_ = NearestSegment(p);
                    go(LiftStep::Carry);
                }
            }
            break;
        case LiftStep::Carry: {
            const Vec3 drop = L().lift.drop.position;
            // Measured from the pallet, not the forklift: the load has to end up on the square,
            // and it rides out in front.
            const float left = Flat(cargo->transform().position(), drop);
            if (left < 0.35f) {
                stand();
                go(LiftStep::SetDown);
            } else if (left < 22.f) {
                // Head for the square; the pallet out in front gets there first.
                DriveToward(drop, left < 8.f ? 4.f : 10.f, true);
            } else {
                const auto& route = L().route;
                // Goes to the next point within 8 m but stops at the last one, so the index stays
                // inside the route.
                if (carryNext_ + 1 < route.size() && (Flat(p, route[carryNext_]) < 8.f)) ++carryNext_;
                DriveToward(route[std::min(carryNext_, route.size() - 1)], 15.f, true);
            }
            break;
        }
        case LiftStep::SetDown:
            stand();
            if (!down) {
                press("LiftDown");
            } else {
                LetGoFork("LiftDown");
                if (stepTime_ > 1.2) go(LiftStep::BackOff);
            }
            break;
        case LiftStep::BackOff:
            // The brake pedal reverses from a standstill: straight back until the arms are out.
            ctl->throttleInput = ctl->steerInput = ctl->handbrakeInput = 0;
            ctl->brakeInput = 1;
            if (Flat(p, stepStart_) > 3.f) {
                stand();
                go(LiftStep::Done);
            }
            break;
    }
    if (!missing.empty()) return ::testing::AssertionFailure() << "the fork button " << missing << " is not on screen";
    return ::testing::AssertionSuccess();
}

shooter::FpsCharacter* TransportRun::Character() const {
    engine::GameObject* o = h.FindPath("FPSMain/Player");
    return o ? o->GetComponent<shooter::FpsCharacter>() : nullptr;
}

// Frames the start of the level for a picture: the camera stands 60 m behind the start at the
// given height and looks at a point 90 m ahead. The chase camera is switched off so that it does
// not move the view back. Play finds its way by the same HUD objects that are hidden here, so use
// this after playing.
void TransportRun::ViewFromAbove(float height) {
    for (const char* hud : {"TransportHud", "CarController", "OpeningCanvas"})
        if (engine::GameObject* o = h.FindPath(hud)) o->SetActive(false);
    engine::GameObject* cam = h.FindPath("CarCamera");
    if (!cam) return;
    if (auto* chase = cam->GetComponent<vehicle::ChaseCamera>()) chase->SetEnabled(false);
    const TransportPose& start = L().hasHandover ? L().handover.start : L().start;
    const Vec3 ahead(std::sin(start.yaw * engine::kDeg2Rad), 0, std::cos(start.yaw * engine::kDeg2Rad));
    cam->transform().SetPosition(start.position - ahead * 60.f + Vec3(0, height, 0));
    cam->transform().LookAt(start.position + ahead * 90.f);
}

::testing::AssertionResult TransportRun::PlayToSuccess(double maxSeconds) { return Play(maxSeconds, false); }

::testing::AssertionResult TransportRun::PlayToOnFoot(double maxSeconds) { return Play(maxSeconds, true); }

::testing::AssertionResult TransportRun::Play(double maxSeconds, bool stopOnFoot) {
    // The phases come in this order: the intro, the handover if the level has one, then the loop
    // for lift, route and on-foot parts. The inner helpers have limits of their own, which do not
    // count against maxSeconds.
    if (!PassIntro()) return ::testing::AssertionFailure() << "the intro never let the player drive";
    if (L().hasHandover && !ParkFirstVehicle(120)) {
        engine::GameObject* jeep = FirstVehicle();
        return ::testing::AssertionFailure() << "the jeep was never parked; it is at "
                                             << (jeep ? Where(jeep->transform().position()) : "?") << Clock(h)
                                             << LastLines(h);
    }
    const auto& route = L().route;
    size_t next = 1;
    size_t onFootDone = 0;
    // A forklift with a pallet to move does that first; the truck opens only afterwards.
    if (L().hasLift && L().vehicle == "forklift") liftStep = LiftStep::Approach;
    for (double t = 0; t < maxSeconds; t += kFrame) {
        if (onStep) onStep();
        if (Shown("TransportHud/CompletePanel")) return ::testing::AssertionSuccess();
        engine::GameObject* car = Vehicle();
        if (Shown("TransportHud/FailPanel"))
            return ::testing::AssertionFailure() << "level " << level << " failed near "
                                                 << (car ? Where(car->transform().position()) : "?")
                                                 << " heading for route point " << next << Clock(h) << LastLines(h);
        if (DismissMessage()) continue;
        engine::GameObject* fps = h.FindPath("FPSMain/Player");
        // The count of finished parts guards the index into onFoot below, and keeps a fight from
        // being started again once the last part is done.
        if (fps && fps->activeInHierarchy() && onFootDone < L().onFoot.size()) {
            engine::Log("driver: on foot" + Clock(h));
            if (stopOnFoot) return ::testing::AssertionSuccess();
            if (!ClearOnFoot(60)) return ::testing::AssertionFailure() << "the on-foot fight was not won";
            // The all-clear message comes 4 s after the last enemy falls.
            h.Seconds(4.2);
            DismissMessage();
            engine::Log("driver: all down" + Clock(h) + " car " + (car ? Where(car->transform().position()) : "-"));
            if (!WalkTo(L().onFoot[onFootDone].returnMarker, 60))
                return ::testing::AssertionFailure() << "the driver never got back to the car";
            ++onFootDone;
            engine::Log("driver: back in the car" + Clock(h) + " car " + (car ? Where(car->transform().position()) : "-") + " next " + std::to_string(next));
            // The car was put back on the road: carry on from the segment it stands on.
            if (car && car->activeInHierarchy()) next = NearestSegment(car->transform().position());
            continue;
        }
        // Driving needs the controls on screen and an active car; in cutscenes and changes of
        // scene state the loop just lets frames pass.
        const bool driving = Shown("CarController") && car && car->activeInHierarchy();
        if (driving && liftStep != LiftStep::None && liftStep != LiftStep::Done) {
            if (::testing::AssertionResult r = LiftFrame(); !r) return r;
            // The pallet is down: on along the route from where the forklift stands.
            if (liftStep == LiftStep::Done) next = NearestSegment(car->transform().position());
            h.Frame();
            continue;
        }
        if (driving && next < route.size()) {
            const Vec3 p = car->transform().position();
            const Vec3 target = route[next];
            const bool last = next + 1 == route.size();
            const float dist = glm::length(Vec2(target.x - p.x, target.z - p.z));
            // A point is done when the car is near it or already past it (a jump, a scripted run-up).
            const Vec3 from = route[next - 1];
            const Vec3 seg = target - from;
            // The share of the segment covered so far, above 1 beyond its end. With points 50 m
            // apart, a car 55 m along and 12 m to the side is 13 m from the target, too far for
            // the 8 m test, but 1.1 counts it as done.
            const float past = glm::dot(p - from, seg) / std::max(1e-3f, glm::dot(seg, seg));
            // The last point is not ticked off here; the car keeps lining up with the truck until
            // the level shows a panel.
            if (!last && (dist < 8.f || past > 1.f)) {
                ++next;
                continue;
            }
            if (last) {
                // Line up with the truck: aim along its axis a few metres ahead of the car.
                const float yaw = L().truck.pose.yaw * engine::kDeg2Rad;
                const Vec3 axis(std::sin(yaw), 0, std::cos(yaw));
                const float along = glm::dot(p - target, axis);
                // As in the parking bay, the aim runs ahead of the car on the truck's axis: 30 m
                // short it is 20 m short, and from 4 m short it stays 6 m beyond the point.
                const Vec3 aim = target + axis * std::min(along + 10.f, 6.f);
                DriveToward(aim, dist < 30.f ? 15.f : 40.f);
            } else {
                DriveToward(target, 45.f);
            }
        }
        h.Frame();
    }
    engine::GameObject* car = Vehicle();
    return ::testing::AssertionFailure() << "no success within " << maxSeconds << " s; the car is at "
                                         << (car ? Where(car->transform().position()) : "?") << ", route point "
                                         << next << " of " << route.size() << LastLines(h);
}

}  // namespace velmorin::testing
