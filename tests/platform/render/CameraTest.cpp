/*
 * Checks the camera's conversions between world, viewport and screen points, its rays, its clip
 * planes and the ordering of several cameras. Most math tests pass an explicit screen, so the
 * expected pixels don't depend on the device; one test leaves it out to cover the device's own.
 * Each test builds its own harness, and cameras made through the helper live on objects of that
 * harness's engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness/Harness.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/render/Camera.h"

using engine::Camera;
using engine::Screen;
using engine::Vec3;

namespace {

Camera& MakeCamera(engine::Engine& e, const char* name, Vec3 pos = Vec3(0.f), Vec3 euler = Vec3(0.f)) {
    auto& o = e.CreateObject(name);
    o.transform().localPosition = pos;
    o.transform().SetLocalEulerAngles(euler);
    return o.AddComponent<Camera>();
}

// The tolerance applies to each axis by itself, not to the distance between the points. For screen
// points that means x and y in pixels but z in world units of depth.
void ExpectNear(const Vec3& a, const Vec3& b, float eps, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST(CameraMath, PerspectiveAndOrthographicProjectKnownPoints) {
    harness::Harness h;
    Camera& cam = MakeCamera(h.engine(), "Cam");
    cam.fieldOfView = 60;
    const Screen screen{1000, 500, 96};
    const float halfH = std::tan(30 * engine::kDeg2Rad);  // half the view's height at depth 1
    // The z of a screen point is its depth. At depth 10 the half height is about 5.77, so that y
    // lands on the top edge, 500; aspect 2 doubles it to about 11.55 for the right edge, 1000.
    struct Case {
        Vec3 world, screen;
    } perspective[] = {
        {{0, 0, 10}, {500, 250, 10}},                  // straight ahead: the centre
        {{0, halfH * 10, 10}, {500, 500, 10}},         // top edge
        {{2 * halfH * 10, 0, 10}, {1000, 250, 10}},    // right edge (aspect 2)
        {{-2 * halfH * 4, -halfH * 4, 4}, {0, 0, 4}},  // bottom-left corner, nearer
    };
    for (const auto& c : perspective)
        ExpectNear(cam.WorldToScreenPoint(c.world, screen), c.screen, 1e-2f, "perspective");

    // +X is right and +Y is up on screen: the left-handed axes, seen from behind the camera.
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 5}, screen).x, 500);
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 5}, screen).y, 250);

    cam.orthographic = true;
    // The size is half the view's height: 3 up reaches y = 500, and with aspect 2 the half width
    // is 6, so x = 6 gives 1000 and x = -3 gives 250. Depths 50 and 1 share that scale.
    cam.orthographicSize = 3;
    ExpectNear(cam.WorldToScreenPoint({6, 3, 50}, screen), {1000, 500, 50}, 1e-2f, "orthographic corner");
    ExpectNear(cam.WorldToScreenPoint({-3, 0, 1}, screen), {250, 250, 1}, 1e-2f, "orthographic");

    // The matrices are GL's clip space: the near plane at depth -1, the far plane at +1.
    cam.orthographic = false;
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 200;
    const auto proj = cam.projectionMatrix(screen);
    auto ndcDepth = [&](float z) {
        // The product is in clip space; dividing by w gives the normalised depth that the planes
        // are defined in. Positive z is in front of the camera here.
        const auto c = proj * engine::Vec4(0, 0, z, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4);
    EXPECT_NEAR(ndcDepth(200), 1, 1e-4);
}

TEST(CameraMath, WorldToScreenAndBackRoundTrips) {
    harness::Harness h;
    Camera& cam = MakeCamera(h.engine(), "Cam", {3, 4, -10}, {20, 35, 0});
    // A rect smaller than the screen brings its offset and size into both conversions; leaving
    // them out of just one would break the round trip.
    cam.rect = {0.1f, 0.2f, 0.8f, 0.7f};
    cam.nearClipPlane = 0.3f;
    cam.farClipPlane = 500;
    const Screen screens[] = {{1280, 720, 96}, {720, 1600, 400}};
    const Vec3 points[] = {{3, 4, 0}, {10, -2, 30}, {-20, 15, 80}, {0.5f, 3.5f, -9}, {40, 0, 200}};
    for (bool ortho : {false, true}) {
        cam.orthographic = ortho;
        cam.orthographicSize = 25;
        for (const Screen& s : screens)
            for (const Vec3& p : points) {
                const std::string what = std::string(ortho ? "ortho " : "perspective ") +
                                         std::to_string(s.width) + "x" + std::to_string(s.height) +
                                         " point " + std::to_string(p.x);
                const Vec3 sp = cam.WorldToScreenPoint(p, s);
                // A pixel alone names a whole line of world points. The depth kept in sp.z picks
                // the one to return, so it must be passed back unchanged.
                ExpectNear(cam.ScreenToWorldPoint(sp, s), p, 2e-3f, what);
                // The depth is the distance along the camera's forward axis.
                EXPECT_NEAR(sp.z, glm::dot(p - cam.transform().position(), cam.transform().forward()), 1e-3f)
                    << what;
                const Vec3 vp = cam.WorldToViewportPoint(p, s);
                ExpectNear(cam.ViewportToWorldPoint(vp, s), p, 2e-3f, what + " (viewport)");
            }
    }
    // Screen points the other way: pixels in, pixels out.
    cam.orthographic = false;
    // The last point has depth 0.3, exactly on the near plane set above.
    for (const Vec3& sp : {Vec3(200, 300, 5), Vec3(1100, 600, 42), Vec3(640, 360, 0.3f)})
        ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(sp, screens[0]), screens[0]), sp, 2e-2f,
                   "screen");
}

TEST(CameraMath, RaysThroughTheScreen) {
    harness::Harness h;
    Camera& cam = MakeCamera(h.engine(), "Cam", {5, 2, 0}, {0, 90, 0});  // looking along +X
    const Screen s{800, 600, 96};
    const Vec3 forward(1, 0, 0);
    auto ray = cam.ScreenPointToRay({400, 300, 0}, s);
    // The ray starts on the near plane, not at the camera's position.
    ExpectNear(ray.origin, Vec3(5, 2, 0) + forward * cam.nearClipPlane, 1e-4f, "centre origin");
    ExpectNear(ray.direction, forward, 1e-5f, "centre direction");
    // Viewport (0.5, 0.5) is the centre and 12 the depth, so the point is 12 along +X from x = 5,
    // which is 17.
    ExpectNear(cam.ViewportToWorldPoint({0.5f, 0.5f, 12}, s), Vec3(17, 2, 0), 1e-4f, "viewport centre");
    // Yawed 90 degrees, the camera's right is world -Z: a point there shows right of centre.
    EXPECT_GT(cam.WorldToScreenPoint({15, 2, -1}, s).x, 400);

    // An off-centre ray passes through the world point under the same pixel at every depth.
    ray = cam.ScreenPointToRay({100, 500, 0}, s);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    const Vec3 far = cam.ScreenToWorldPoint({100, 500, 50}, s);
    // Projecting onto the direction gives a distance only because the direction has length 1, as
    // checked just above.
    const float t = glm::dot(far - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(t), far, 1e-3f, "perspective ray");

    cam.orthographic = true;
    ray = cam.ScreenPointToRay({100, 500, 0}, s);
    ExpectNear(ray.direction, forward, 1e-5f, "orthographic rays are parallel");
    // The origin already lies at the near depth and the ray runs parallel to forward, so depth 50
    // is 50 minus the near distance further on. An off-centre perspective ray is slanted and needs
    // the projection used above.
    ExpectNear(ray.GetPoint(50 - cam.nearClipPlane), cam.ScreenToWorldPoint({100, 500, 50}, s), 1e-3f,
               "ortho ray");
}

TEST(CameraMath, UsesTheDeviceScreenByDefault) {
    harness::Harness h;
    engine::Device::Headless()->facts.screen = {800, 600, 160};
    Camera& cam = MakeCamera(h.engine(), "Cam");
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f, "centre");
    EXPECT_FLOAT_EQ(cam.aspect(), 800.f / 600.f);
    // The same camera is asked again after the change, so a screen size remembered from the first
    // call would fail here.
    engine::Device::Headless()->facts.screen = {600, 800, 160};  // turned to portrait
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {300, 400, 10}, 1e-3f, "centre after rotation");
}

TEST(CameraMath, UnusableClipValuesAreLoggedOnceAndMended) {
    harness::Harness h;
    auto& o = h.engine().CreateObject("Bad");
    // The object is inactive while both bad values are written, so activation meets them together
    // and a single warning covers the pair.
    o.SetActive(false);
    auto& cam = o.AddComponent<Camera>();
    cam.nearClipPlane = 0;
    cam.farClipPlane = -5;
    o.SetActive(true);
    EXPECT_EQ(h.Warnings("camera \"Bad\""), 1);
    // The point is barely in front of the camera, where an unmended near plane of 0 could spoil
    // the projection.
    const Vec3 p = cam.WorldToScreenPoint({0, 0, 1e-3f}, {100, 100, 96});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    h.Frames(3);
    EXPECT_EQ(h.Warnings("camera \"Bad\""), 1);
}

TEST(Cameras, DepthOrderAndMainCamera) {
    harness::Harness h;
    auto& e = h.engine();
    Camera& ui = MakeCamera(e, "UiCamera");
    ui.depth = 5;
    Camera& chase = MakeCamera(e, "ChaseCamera");
    chase.depth = 0;
    chase.gameObject().tag = "MainCamera";
    Camera& intro = MakeCamera(e, "IntroCamera");
    intro.depth = -1;
    intro.gameObject().tag = "MainCamera";

    auto names = [] {
        std::string s;
        for (Camera* c : Camera::allCameras()) s += c->gameObject().name + " ";
        return s;
    };
    EXPECT_EQ(names(), "IntroCamera ChaseCamera UiCamera ");
    // Two cameras carry the tag; the one with the lower depth, -1 against 0, wins.
    EXPECT_EQ(Camera::main(), &intro);

    intro.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &chase);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    chase.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "no enabled, active camera is tagged";

    chase.gameObject().SetActive(true);
    intro.SetEnabled(true);
    // The depths are now 0, 5 and 10, which moves the intro camera from first to last and hands
    // the main role to the chase camera.
    intro.depth = 10;  // depths may change at any time
    EXPECT_EQ(names(), "ChaseCamera UiCamera IntroCamera ");
    EXPECT_EQ(Camera::main(), &chase);

    e.Destroy(&chase.gameObject());
    // The destroyed object is only expected to be gone once a frame has run.
    h.Frame();
    EXPECT_EQ(Camera::main(), &intro);
    EXPECT_EQ(names(), "UiCamera IntroCamera ");
}
