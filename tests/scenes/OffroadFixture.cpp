/*
 * Plays an offroad level by steering the car along a polyline that ends at the goal. The
 * constructor stores the level choice, loads the scene and builds the line with its running
 * distances. For a frame of play, the car's position is projected onto the line, a point further
 * along becomes the target, and the controller's inputs are set before the frame runs. The play
 * loops repeat this until their condition holds, a result panel shows or time is up. Progress
 * along the line is remembered and only moves forward, so an object serves one pass of the level.
 */
#include "scenes/OffroadFixture.h"

#include <algorithm>
#include <cmath>

#include "harness/UiDriver.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/OffroadScene.h"
#include "scenes/OffroadTerrain.h"

namespace velmorin::testing {

using engine::Vec2;
using engine::Vec3;

namespace {

// Brings a heading difference into -180 to 180 so the car turns the short way: 190 becomes -170.
float WrapDegrees(float a) {
    while (a > 180.f) a -= 360.f;
    while (a < -180.f) a += 360.f;
    return a;
}

// Heading in the ground plane: 0 along +z, 90 along +x; height plays no part.
float Yaw(const Vec3& d) { return std::atan2(d.x, d.z) * engine::kRad2Deg; }

std::string Where(const Vec3& p) {
    return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ", " + std::to_string(int(p.z)) + ")";
}

}  // namespace

// The choices go into the store before the load, so they are in place when the scene is built.
OffroadRun::OffroadRun(int levelIndex, int environment, harness::Options options) : h(options), level(levelIndex) {
    h.store().SetInt("SelectedLevelIndex_Offroad", levelIndex);
    h.store().SetInt("modeselect", environment);
    h.store().SetInt("Mode_Select", 2);
    h.engine().scenes().Register(std::string(kOffroadSceneName), BuildOffroadScene);
    h.engine().scenes().Register("SelectionVelmorin", [](engine::Engine& e) { e.CreateObject("SelectionRoot"); });
    h.engine().scenes().LoadScene(kOffroadSceneName);
    h.Frames(2);
    const OffroadLevel& lv = L();
    line_ = lv.route.empty() ? lv.track : lv.route;
    // The line ends in the middle of the goal.
    line_.push_back(lv.goal.position);
    // Running ground distance to each point, height left out: (0, 0), (3, 4), (3, 10) in x and z
    // give 0, 5, 11. Built after the goal is appended, so it matches the line index for index.
    at_.assign(1, 0.f);
    for (size_t i = 1; i < line_.size(); ++i)
        at_.push_back(at_.back() + glm::length(Vec2(line_[i].x - line_[i - 1].x, line_[i].z - line_[i - 1].z)));
}

engine::GameObject* OffroadRun::Car() const { return h.FindPath("OffroadVehicle"); }

vehicle::VehicleController* OffroadRun::Controller() const {
    engine::GameObject* car = Car();
    return car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
}

bool OffroadRun::Shown(const char* path) const {
    engine::GameObject* o = h.FindPath(path);
    return o && o->activeInHierarchy();
}

// Looks only at the current segment and the next two, so a stretch of the line that passes close
// by much later cannot capture the car.
float OffroadRun::Progress(const Vec3& p) {
    float best = 1e9f, along = 0;
    size_t bestSeg = segment_;
    const size_t last = std::min(line_.size() - 1, segment_ + 3);
    for (size_t i = segment_; i < last; ++i) {
        const Vec2 a(line_[i].x, line_[i].z), b(line_[i + 1].x, line_[i + 1].z), q(p.x, p.z);
        const Vec2 ab = b - a;
        const float len = glm::length(ab);
        // Clamped to the segment's ends; a zero-length segment counts as its start point instead
        // of dividing by zero.
        const float t = len > 0 ? std::clamp(glm::dot(q - a, ab) / (len * len), 0.f, 1.f) : 0.f;
        const float d = glm::length(a + ab * t - q);
        if (d < best) {
            best = d;
            along = at_[i] + t * len;
            bestSeg = i;
        }
    }
    segment_ = bestSeg;
    return along;
}

// Interpolates between the two points around the distance: with distances 0, 5, 11, asking for 8
// gives the middle of the second segment. Past the end it stays on the goal.
Vec3 OffroadRun::Ahead(float along) const {
    if (along >= at_.back()) return line_.back();
    for (size_t i = 0; i + 1 < line_.size(); ++i)
        if (along <= at_[i + 1]) {
            const float t = (along - at_[i]) / std::max(0.01f, at_[i + 1] - at_[i]);
            return glm::mix(line_[i], line_[i + 1], t);
        }
    return line_.back();
}

void OffroadRun::DriveFrame() {
    if (onStep) onStep();
    vehicle::VehicleController* ctl = Controller();
    engine::GameObject* car = Car();
    const double dt = 1.0 / 60.0;
    auto step = [this] { runFrame ? runFrame() : h.Frame(); };
    if (!ctl || !car || !Shown("CarController")) {
        step();
        return;
    }
    const Vec3 p = car->transform().position();
    const float speed = ctl->forwardSpeed();
    const float along = Progress(p);
    const float toGoal = at_.back() - along;
    // Looks further ahead the faster the car goes: 9 at rest, 13.8 at speed 40. Rolling backwards
    // counts as rest.
    const Vec3 target = Ahead(along + 9.f + std::max(0.f, speed) * 0.12f);
    const float err = WrapDegrees(Yaw(target - p) - Yaw(car->transform().forward()));

    // How fast: easy over crossings, bridges and seesaws, slower into bends and the goal.
    float want = 42.f;
    // The lowest limit wins whatever the order. Distance has no direction, so the car stays slow
    // until it is well past the prop too.
    for (const world::PropSpot& pr : L().props) {
        const float d = glm::length(Vec2(pr.position.x - p.x, pr.position.z - p.z));
        if (pr.type == "seesaw" && d < 22.f) want = std::min(want, 12.f);
        if ((pr.type.find("bridge") != std::string::npos || pr.type.find("crossing") != std::string::npos) && d < 26.f)
            want = std::min(want, 24.f);
    }
    if (std::abs(err) > 20.f) want = std::min(want, 24.f);
    if (toGoal < 30.f) want = std::min(want, 18.f);

    // Lying on its side or roof: the reset button.
    if (car->transform().up().y < 0.4f) {
        // An up.y below 0.4 is a tilt of more than about 66 degrees. It must last 1.5 s without a
        // break, and after a tap the count starts over.
        flipped_ += dt;
        if (flipped_ > 1.5) {
            flipped_ = 0;
            (void)harness::Click(h, "OffroadHud/Hud/Reset");
            return;
        }
    } else {
        flipped_ = 0;
    }
    // Stuck against something: back off a little with the wheel turned the other way.
    if (reversing_ > 0) {
        // This branch returns early, so time spent backing off never counts as being stuck.
        reversing_ -= dt;
        ctl->throttleInput = 0;
        ctl->brakeInput = 1;
        ctl->steerInput = err > 0 ? -1.f : 1.f;
        ctl->handbrakeInput = 0;
        step();
        return;
    }
    // Seconds in a row at almost no speed; one faster frame clears them. After 2.5 s, backing off
    // starts with the next frame.
    stuck_ = std::abs(speed) < 2.f ? stuck_ + dt : 0;
    if (stuck_ > 2.5) {
        stuck_ = 0;
        reversing_ = 1.5;
    }
    // Full lock from 30 degrees off; 15 degrees gives half.
    ctl->steerInput = std::clamp(err / 30.f, -1.f, 1.f);
    ctl->throttleInput = speed < want ? (std::abs(err) > 60.f ? 0.5f : 1.f) : 0.f;
    // Between the wanted speed and 5 above it the car coasts, so the pedals do not alternate: for
    // 24, throttle below 24 and brake above 29.
    ctl->brakeInput = speed > want + 5.f ? 0.7f : 0.f;
    ctl->handbrakeInput = 0;
    step();
}

// The condition is tested before the panels, and once more when a panel or the time limit ends the
// play, so a result from the last frame still counts.
bool OffroadRun::PlayUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
        if (done()) return true;
        if (Shown("OffroadHud/CompletePanel") || Shown("OffroadHud/FailPanel")) return done();
        DriveFrame();
    }
    return done();
}

::testing::AssertionResult OffroadRun::PlayToComplete(double maxSeconds) {
    // The return value is not needed, as the panels are read again below to tell success, failure
    // and timeout apart.
    PlayUntil([&] { return Shown("OffroadHud/CompletePanel") || Shown("OffroadHud/FailPanel"); }, maxSeconds);
    engine::GameObject* car = Car();
    const std::string at = car ? Where(car->transform().position()) : "(no car)";
    const std::string clock = " after " + std::to_string(int(h.engine().time().time())) + " s";
    if (Shown("OffroadHud/CompletePanel")) return ::testing::AssertionSuccess();
    if (Shown("OffroadHud/FailPanel"))
        return ::testing::AssertionFailure()
               << "level " << level + 1 << " failed at " << at << clock << ": "
               << harness::Text(h, "OffroadHud/FailPanel/Box/Reason");
    return ::testing::AssertionFailure() << "level " << level + 1 << " not done at " << at << clock << ", line "
                                         << segment_ << "/" << line_.size();
}

}  // namespace velmorin::testing
