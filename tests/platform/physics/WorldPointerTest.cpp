/*
 * Sends queued mouse input through real engine frames and checks who receives the tap. Scene puts
 * a box with a press counter in front of a tagged camera, and its tap helper presses and releases
 * on separate frames. The tests then compare the counters of the box and of a button drawn over
 * it.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

class Tappable : public engine::Component {
public:
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

// The World base is built first, so the engine and Box are ready for these initialisers. They run
// in declaration order: car must stay above tap.
struct Scene : phystest::World {
    engine::GameObject& cam = e.CreateObject("Main Camera");
    engine::GameObject& car = Box("Car", {0, 0, 0}, {2, 1, 4});
    Tappable& tap = car.AddComponent<Tappable>();
    engine::Input& input = engine::Input::Get();
    Scene() {
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 10, -10};
        cam.transform().LookAt({0, 0, 0});
        cam.AddComponent<engine::Camera>();
    }
    void Tap(engine::Vec2 at) {
        input.QueueMouseMove(at);
        input.QueueMouseButton(engine::MouseButton::Left, true);
        h.Frame();
        input.QueueMouseButton(engine::MouseButton::Left, false);
        h.Frame();
    }
};

}  // namespace

TEST(WorldPointer, TapOnAColliderReachesItsComponentsEvenDisabled) {
    Scene s;
    s.tap.SetEnabled(false);  // cars wait disabled until picked
    s.Tap({640, 360});        // the screen centre looks at the car
    EXPECT_EQ(s.tap.presses, 1);
    s.Tap({20, 20});  // the empty corner of the world
    EXPECT_EQ(s.tap.presses, 1);
    // An inactive object cannot be tapped (its collider is out of the world).
    s.car.SetActive(false);
    // Same point as the first tap, so the inactive object is the only difference.
    s.Tap({640, 360});
    EXPECT_EQ(s.tap.presses, 1);
}

TEST(WorldPointer, InterfaceWidgetsTakeTheTapFirst) {
    Scene s;
    engine::GameObject& canvas = s.e.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& button = s.e.CreateObject("Button", &canvas);
    auto& rect = engine::ui::RectOf(button);
    rect.SetSizeDelta({300, 300});
    button.AddComponent<engine::ui::Image>();
    auto& b = button.AddComponent<engine::ui::Button>();
    s.h.Frame();
    // This point lies over both the button and the car; only the button's counter may rise.
    s.Tap({640, 360});
    EXPECT_EQ(b.clickCount(), 1);
    EXPECT_EQ(s.tap.presses, 0);
}
