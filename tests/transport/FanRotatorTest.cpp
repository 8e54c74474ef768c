/*
 * Checks how far several rotating components turn, by comparing an object's local rotation before
 * and after a known number of frames. One kind adds a fixed angle on every frame, while the wheel
 * and camera rigs scale their speed by time, so the two need different arithmetic. The last test
 * circles a camera around a target and looks at where it ends up and which way it faces.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "transport/FanRotator.h"
#include "transport/camrotate.h"
#include "transport/camrotate1.h"
#include "transport/tirerotate.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Angle in degrees between two rotations.
float Turned(const engine::Quat& a, const engine::Quat& b) {
    // The inverse of a times b is the turn that leads from a to b. Its angle has no sign, so a
    // check that cares about direction has to look at a rotated vector instead.
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

}  // namespace

TEST(FanRotator, FansTurnAFixedAmountPerFrameWhateverTheFrameTime) {
    for (double frame : {1.0 / 60.0, 1.0 / 30.0}) {
        harness::Options o;
        o.frameTime = frame;
        harness::Harness h(o);
        auto& e = h.engine();
        GameObject& fan = e.CreateObject("Fan");
        auto& r = e.CreateObject("Fans").AddComponent<velmorin::FanRotator>();
        r.fans = {&fan};
        r.z_rot = 3;
        h.Frame();
        const engine::Quat before = fan.transform().localRotation;
        // Ten frames at 3 degrees give 30 at both frame times. A turn scaled by time would come
        // out twice as large at 1/30 as at 1/60.
        h.Frames(10);
        EXPECT_NEAR(Turned(before, fan.transform().localRotation), 30.f, 0.01f) << frame;
    }
}

TEST(FanRotator, WheelsAndCameraRigsTurnPerSecond) {
    harness::Options o;
    o.frameTime = 1.0 / 30.0;
    harness::Harness h(o);
    auto& e = h.engine();
    GameObject& tire = e.CreateObject("Tire");
    tire.AddComponent<velmorin::tirerotate>().Tirespeed = 90;
    GameObject& rig = e.CreateObject("Rig");
    rig.AddComponent<velmorin::camrotate>().speed = 45;
    h.Frame();
    const engine::Quat tire0 = tire.transform().localRotation;
    const engine::Quat rig0 = rig.transform().localRotation;
    h.Frames(30);  // one second
    EXPECT_NEAR(Turned(tire0, tire.transform().localRotation), 90.f, 0.05f);
    EXPECT_NEAR(Turned(rig0, rig.transform().localRotation), 45.f, 0.05f);
    // camrotate turns the other way about its up axis.
    EXPECT_LT((glm::inverse(rig0) * rig.transform().localRotation * Vec3(0, 0, 1)).x, 0.f);
}

TEST(FanRotator, AnOrbitingCameraKeepsFacingItsTarget) {
    harness::Harness h;
    auto& e = h.engine();
    GameObject& target = e.CreateObject("Target");
    GameObject& cam = e.CreateObject("OrbitCam");
    cam.transform().localPosition = Vec3(0, 0, -10);
    auto& orbit = cam.AddComponent<velmorin::camrotate1>();
    orbit.Target = &target;
    orbit.speed = 5;
    h.Seconds(2);
    const Vec3 toTarget = glm::normalize(target.transform().position() - cam.transform().position());
    // A dot product of 0.99 allows the view to be about 8 degrees off the target.
    EXPECT_GT(glm::dot(cam.transform().forward(), toTarget), 0.99f);
    EXPECT_GT(cam.transform().position().x, 5.f);  // moved round to the side
}
