/*
 * Loads the parking taxi scene at a chosen level and drives its cars to a result the way a player
 * would, through the pedals and the wheel. DriveFrame picks a point and a speed from the route and
 * the gates ahead, and DriveToward turns them into inputs. Progress along the route and whether
 * the player had control are kept between frames, so a run depends on its frames being driven in
 * order.
 */
#include "ParkingTaxiFixture.h"

#include <algorithm>
#include <cmath>

#include "parking_taxi/Ui_Parking_Taxi.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/ParkingTaxiScene.h"
#include "state/Constants.h"

namespace velmorin::testing {

namespace {

using engine::GameObject;
using engine::Vec3;

// Heading in degrees, with 0 along +Z and 90 along +X, hence x before z in atan2.
float Yaw(const Vec3& v) { return std::atan2(v.x, v.z) * engine::kRad2Deg; }
// Brings an angle into -180 to 180 so the car turns the short way: 350 becomes -10.
float Wrap(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}
float Flat(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

ParkingRun::ParkingRun(int levelIndex, int unlocked, harness::Options options) : h(options), level(levelIndex) {
    h.console().SetCapture(true);
    Constants::SetPref("Mode_Select", 1);
    Constants::SetPref("SelectedLevelIndexParking", levelIndex);
    // A negative value leaves the stored unlock count untouched.
    if (unlocked >= 0) Constants::SetPref("UnlockedLevelsParking", unlocked);
    h.engine().scenes().Register(kParkingTaxiSceneName, BuildParkingTaxiScene);
    h.engine().scenes().Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
    h.engine().scenes().Register("PoliceCarTransportGameplay", [](engine::Engine& e) { e.CreateObject("TransportRoot"); });
    h.engine().scenes().LoadScene(kParkingTaxiSceneName);
    h.Frames(2);
}

Ui_Parking_Taxi* ParkingRun::Hud() const { return Ui_Parking_Taxi::Get(); }

GameObject* ParkingRun::Driven() const {
    auto* m = vehicle::VehicleSceneManager::Instance();
    vehicle::VehicleController* car = m ? m->activeVehicle() : nullptr;
    return car ? &car->gameObject() : nullptr;
}

GameObject* ParkingRun::Vehicle0() const { return h.FindPath("Vehicles/Vehicle0"); }

bool ParkingRun::Shown(const char* path) const {
    GameObject* o = h.FindPath(path);
    return o && o->activeInHierarchy();
}

// Turns a point and a speed into inputs for one frame. A heading error of 45 degrees gives full
// lock, since 45 / 30 is clamped to 1, and caps the speed at 18.
void ParkingRun::DriveToward(const Vec3& target, float kmh) {
    GameObject* car = Driven();
    auto* ctl = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
    if (!ctl) return;
    const Vec3 p = car->transform().position();
    const float err = Wrap(Yaw(target - p) - Yaw(car->transform().forward()));
    const float speed = ctl->forwardSpeed();
    const float want = std::abs(err) > 25.f ? std::min(kmh, 18.f) : kmh;
    ctl->steerInput = std::clamp(err / 30.f, -1.f, 1.f);
    // With 38 wanted, a speed of 25 gets full throttle and 34 gets half. From 38 to 42 the car
    // coasts, which keeps it from switching between throttle and brake, and 45 brakes at 0.7.
    ctl->throttleInput = speed < want ? (speed < want - 8 ? 1.f : 0.5f) : 0.f;
    ctl->brakeInput = speed > want + 4.f ? std::clamp((speed - want) / 10.f, 0.3f, 1.f) : 0.f;
    ctl->handbrakeInput = 0;
}

void ParkingRun::DriveFrame() {
    GameObject* car = Driven();
    auto* ctl = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
    const bool controls = Controls() && ctl && car->activeInHierarchy();
    if (!controls) {
        // The level drives now: hands off the pedals once, as a player lifting the fingers.
        if (hadControls_ && ctl) {
            ctl->throttleInput = ctl->brakeInput = ctl->steerInput = 0;
        }
        // Later frames without control then leave the inputs alone, so they don't overwrite what
        // the level itself sets.
        hadControls_ = false;
        return;
    }
    hadControls_ = true;
    const ParkingTaxiLevel& lv = L();
    const bool first = lv.hasFirstCar && car->name == "FirstVehicle";
    const std::vector<Vec3>& route = first ? lv.first.route : lv.route;
    // Kept per car, so a change of vehicle starts on its own route. A new entry is 0 and is raised
    // to 1 because the direction below needs the point before it; a route therefore needs at least
    // two points.
    size_t& next = next_[car];
    if (next == 0) next = 1;
    const Vec3 p = car->transform().position();
    while (next + 1 < route.size() && Flat(route[next] - p) < 7.f) ++next;
    const Vec3 last = route[next];
    const Vec3 dir = glm::normalize(route[next] - route[next - 1]);
    const float dist = Flat(last - p);
    float kmh = lv.vehicle == "long_truck" ? 26.f : 38.f;
    Vec3 target = last;
    if (next + 1 == route.size()) {
        // The last stretch: line up with it, slow down, and roll on through the end point.
        kmh = std::min(kmh, 8.f + dist * 1.1f);
        const float along = glm::dot(last - p, dir);
        // Aims 5 m ahead of the car on the line itself, which pulls out any sideways offset: 20 m
        // short of the end, the target is 15 m short. In the last 5 m it moves 6 m past the end,
        // so the heading doesn't swing on arrival.
        target = along > 5.f ? last - dir * (along - 5.f) : last + dir * 6.f;
    }
    // A gate ahead: line up with its opening, go through slowly, and stop short of it while its
    // arm is down.
    const Vec3 fwd = car->transform().forward();
    for (GameObject* arm : h.engine().FindGameObjectsWithTag("barrier")) {
        if (!arm->activeInHierarchy()) continue;
        // The gate is four parents above the tagged arm; this breaks if the nesting changes.
        engine::Transform& gate = *arm->transform().parent()->parent()->parent()->parent();
        const Vec3 d = gate.position() - p;
        const float ahead = glm::dot(d, fwd);
        const float side = std::abs(d.x * fwd.z - d.z * fwd.x);
        if (ahead < -1.f || ahead > 26.f || side > 5.f) continue;
        Vec3 n = gate.forward();
        // A gate can be met from either side, so its normal is flipped to put the target beyond
        // it.
        if (glm::dot(n, fwd) < 0) n = -n;
        target = gate.position() + n * 8.f;
        kmh = std::min(kmh, 15.f);
        // With the arm below 3 m the speed falls to 0 at 7 m: 9 m away allows 5. Closer than 1.5 m
        // the car no longer stops for it.
        if (ahead > 1.5f && arm->transform().position().y < 3.f) kmh = std::min(kmh, std::max(0.f, (ahead - 7.f) * 2.5f));
    }
    DriveToward(target, kmh);
    // DriveToward doesn't brake until 4 over the wanted speed, so a full stop has to be forced
    // after it has set the inputs.
    if (kmh <= 0.5f) {
        ctl->throttleInput = 0;
        ctl->brakeInput = 1;
    }
}

::testing::AssertionResult ParkingRun::PlayToComplete(double maxSeconds) {
    // Waiting for either panel ends a failed level at once instead of running out the time.
    const bool done = Until([&] { return Shown("ParkingHud/CompletePanel") || Shown("ParkingHud/FailPanel"); },
                            maxSeconds);
    GameObject* car = Driven();
    const Vec3 at = car ? car->transform().position() : Vec3(0.f);
    std::string where = " (vehicle " + std::string(car ? car->name : "none") + " at " + std::to_string(at.x) + ", " +
                        std::to_string(at.z) + ")";
    if (!done) return ::testing::AssertionFailure() << "level " << level << ": no result after " << maxSeconds << " s" << where;
    if (Shown("ParkingHud/FailPanel")) return ::testing::AssertionFailure() << "level " << level << " failed" << where;
    return ::testing::AssertionSuccess();
}

}  // namespace velmorin::testing
