/*
 * Checks when a button's click fires and when it must not, from queued mouse and touch input
 * through to the listeners on the button. A test builds a UiWorld, places widgets in coordinates
 * counted from the canvas centre, queues raw input on w.in and then runs frames through w.h, in
 * which that input takes effect. harness::Tap presses a screen point whatever lies there, while
 * harness::Click takes an object's path and reports why it cannot be pressed. The table tests make
 * a fresh world for each row, so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiWorld.h"

using namespace uitest;

TEST(UiClick, FiresOnceOnReleaseOverTheButton) {
    UiWorld w;
    int clicks = 0;
    // Centred on the canvas and 200 by 80, the button spans -100..100 across and -40..40 up.
    ui::Button& b = w.MakeButton("Play", nullptr, {0, 0}, {200, 80}, &clicks);

    w.in.QueueMouseMove(UiWorld::Screen({10, 10}));
    // Move and press go into the same frame, so the press has to be judged at the new pointer
    // position.
    w.in.QueueMouseButton(engine::MouseButton::Left, true);
    w.h.Frame();
    EXPECT_EQ(clicks, 0) << "nothing on the press";
    EXPECT_EQ(b.state(), ui::SelectionState::Pressed);
    EXPECT_TRUE(w.es().IsPointerOverUI());
    w.h.Frames(3);  // holding does not click either
    EXPECT_EQ(clicks, 0);
    w.in.QueueMouseButton(engine::MouseButton::Left, false);
    w.h.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.state(), ui::SelectionState::Normal);
    w.h.Frames(3);
    EXPECT_EQ(clicks, 1);

    EXPECT_TRUE(harness::Click(w.h, "Canvas/Play"));
    EXPECT_EQ(clicks, 2);
    harness::Tap(w.h, UiWorld::Screen({0, 200}));  // beside the button
    EXPECT_EQ(clicks, 2);

    // A real touch takes the same path as the mouse.
    w.in.QueueTouchBegin(3, UiWorld::Screen({-90, 30}));
    w.h.Frame();
    // The id ties the two ends of one touch together, so it must be the one used for the begin.
    w.in.QueueTouchEnd(3, UiWorld::Screen({-90, 30}));
    w.h.Frame();
    EXPECT_EQ(clicks, 3);
}

TEST(UiClick, NoClickTable) {
    // A row changes the world either before the press or while the button is held, then releases
    // at releaseAt, counted from the canvas centre. In each row the click count must stay at 0.
    struct Case {
        const char* name;
        std::function<void(UiWorld&, ui::Button&)> before;   // before the press
        std::function<void(UiWorld&, ui::Button&)> between;  // between press and release
        Vec2 releaseAt;
        // Null skips the harness::Click check, as in the rows that spoil the click only after the
        // press. After a release elsewhere, for one, the button is still in order and Click has no
        // reason to refuse.
        const char* clickSays;  // what harness::Click reports, when it refuses
    };
    auto none = [](UiWorld&, ui::Button&) {};
    // The panel is 600 by 400, so a release at (0, 250) is above the button's top edge at 40 and
    // also above the panel's at 200. The group and panel rows change the parent and not the
    // button: a click also depends on what is above it in the tree.
    const Case cases[] = {
        {"not interactable", [](UiWorld&, ui::Button& b) { b.interactable = false; }, none, {0, 0}, "not interactable"},
        {"group switches controls off",
         [](UiWorld&, ui::Button& b) { b.transform().parent()->gameObject().AddComponent<ui::CanvasGroup>().interactable = false; },
         none, {0, 0}, "not interactable"},
        {"button component disabled", [](UiWorld&, ui::Button& b) { b.SetEnabled(false); }, none, {0, 0}, "disabled"},
        {"object inactive", [](UiWorld&, ui::Button& b) { b.gameObject().SetActive(false); }, none, {0, 0}, "inactive"},
        {"panel inactive", [](UiWorld&, ui::Button& b) { b.transform().parent()->gameObject().SetActive(false); }, none,
         {0, 0}, "'Canvas/Panel' is switched off"},
        {"canvas component disabled", [](UiWorld& w, ui::Button&) { w.canvas->GetComponent<ui::Canvas>()->SetEnabled(false); },
         none, {0, 0}, "nothing takes a press"},
        {"released elsewhere", none, none, {0, 250}, nullptr},
        {"made not interactable while held", none, [](UiWorld&, ui::Button& b) { b.interactable = false; }, {0, 0}, nullptr},
        {"hidden while held", none, [](UiWorld&, ui::Button& b) { b.gameObject().SetActive(false); }, {0, 0}, nullptr},
        {"touch canceled", none, [](UiWorld& w, ui::Button&) { w.in.QueueFocus(false); }, {0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        UiWorld w;
        GameObject& panel = w.Box("Panel", nullptr, {0, 0}, {600, 400}, false);
        int clicks = 0;
        ui::Button& b = w.MakeButton("Ok", &panel, {0, 0}, {200, 80}, &clicks);
        // Runs ahead of the first frame, so the button is already changed when the press arrives.
        c.before(w, b);
        w.in.QueueMouseMove(UiWorld::Screen({0, 0}));
        w.in.QueueMouseButton(engine::MouseButton::Left, true);
        w.h.Frame();
        c.between(w, b);
        w.in.QueueMouseMove(UiWorld::Screen(c.releaseAt));
        w.in.QueueMouseButton(engine::MouseButton::Left, false);
        // The second frame would bring out a click that comes late.
        w.h.Frames(2);
        EXPECT_EQ(clicks, 0) << c.name;
        if (c.clickSays) {
            // The refusal must give the reason from the row, and the refused call must not have
            // clicked anyway.
            const testing::AssertionResult r = harness::Click(w.h, "Canvas/Panel/Ok");
            EXPECT_FALSE(r) << c.name;
            EXPECT_NE(std::string(r.message()).find(c.clickSays), std::string::npos) << c.name << ": " << r.message();
            EXPECT_EQ(clicks, 0) << c.name;
        }
    }
    UiWorld w;
    EXPECT_NE(std::string(harness::Click(w.h, "Canvas/Nope").message()).find("no object at 'Canvas/Nope'"),
              std::string::npos);
}

TEST(UiClick, TopmostWidgetWins) {
    // Two overlapping buttons, A made first; `setup` arranges them; `expectA` says who should win.
    struct Case {
        const char* name;
        // Runs after both buttons are made. Reparenting keeps a widget's place on screen, so the
        // overlap survives the rows that use it.
        std::function<void(UiWorld&, ui::Button& a, ui::Button& b)> setup;
        bool expectA;
    };
    const Case cases[] = {
        {"later sibling on top", [](UiWorld&, ui::Button&, ui::Button&) {}, false},
        {"moved to the front", [](UiWorld&, ui::Button& a, ui::Button&) { a.transform().SetAsLastSibling(); }, true},
        {"child above its parent",
         [](UiWorld&, ui::Button& a, ui::Button& b) { a.transform().SetParent(&b.transform()); }, true},
        {"higher canvas order, made earlier",
         [](UiWorld& w, ui::Button&, ui::Button& b) {
             // Low is made after the canvas that holds A, so creation order would favour B; the
             // sorting orders, 5 against 0, have to decide.
             w.canvas->GetComponent<ui::Canvas>()->sortingOrder = 5;
             GameObject& low = w.MakeCanvas("Low", 0);
             b.transform().SetParent(&low.transform());
         },
         true},
        {"overlay above camera canvas",
         [](UiWorld& w, ui::Button&, ui::Button& b) {
             w.canvas->GetComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
             // Order 99 does not help B, because an overlay canvas comes before a camera canvas
             // whatever their orders.
             GameObject& cam = w.MakeCanvas("CameraCanvas", 99, ui::RenderMode::ScreenSpaceCamera);
             b.transform().SetParent(&cam.transform());
         },
         true},
        {"nested canvas with its own order",
         [](UiWorld&, ui::Button& a, ui::Button&) {
             // A stays the earlier sibling; the order of its own canvas is what lifts it above B,
             // and overrideSorting makes that order count.
             auto& nested = a.gameObject().AddComponent<ui::Canvas>();
             nested.overrideSorting = true;
             nested.sortingOrder = 1;
         },
         true},
    };
    for (const Case& c : cases) {
        UiWorld w;
        int ca = 0, cb = 0;
        ui::Button& a = w.MakeButton("A", nullptr, {0, 0}, {200, 80}, &ca);
        ui::Button& b = w.MakeButton("B", nullptr, {50, 0}, {200, 80}, &cb);
        c.setup(w, a, b);
        // A spans -100..100 and B, shifted by 50, spans -50..150, so x = 20 lies in both.
        harness::Tap(w.h, UiWorld::Screen({20, 0}));  // where both overlap
        EXPECT_EQ(ca, c.expectA ? 1 : 0) << c.name;
        EXPECT_EQ(cb, c.expectA ? 0 : 1) << c.name;
    }
}

TEST(UiClick, CoveredButtonIsNotClicked) {
    UiWorld w;
    int clicks = 0;
    w.MakeButton("Play", nullptr, {0, 0}, {200, 80}, &clicks);
    // Made after Play and larger than it, the popup hides the whole button. It has no click
    // handler, yet it still stops the tap.
    GameObject& popup = w.Box("Popup", nullptr, {0, 0}, {500, 300});
    harness::Tap(w.h, UiWorld::Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    const testing::AssertionResult r = harness::Click(w.h, "Canvas/Play");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("covered at its centre (640, 360) by 'Canvas/Popup'"), std::string::npos)
        << r.message();

    popup.GetComponent<ui::Image>()->raycastTarget = false;  // a picture that lets taps through
    EXPECT_TRUE(harness::Click(w.h, "Canvas/Play"));
    // The image blocks again, so the next click can get through only because of the group's
    // setting.
    popup.GetComponent<ui::Image>()->raycastTarget = true;
    popup.AddComponent<ui::CanvasGroup>().blocksRaycasts = false;  // a fading overlay
    EXPECT_TRUE(harness::Click(w.h, "Canvas/Play"));
    EXPECT_EQ(clicks, 2);
}

TEST(UiClick, HandlerThatDestroysItsOwnButton) {
    // A deferred destroy leaves the button alive for the rest of the click, so the listener added
    // later still runs. An immediate destroy, or clearing the list, ends the click after the first
    // listener.
    struct Case {
        const char* name;
        std::function<void(engine::Engine&, GameObject&)> destroy;
        bool laterListenerRuns;
    };
    const Case cases[] = {
        {"deferred destroy", [](engine::Engine& e, GameObject& o) { e.Destroy(&o); }, true},
        {"immediate destroy", [](engine::Engine& e, GameObject& o) { e.DestroyImmediate(&o); }, false},
        {"immediate destroy of the canvas",
         [](engine::Engine& e, GameObject& o) { e.DestroyImmediate(&o.transform().root().gameObject()); }, false},
        {"listeners removed", [](engine::Engine&, GameObject& o) { o.GetComponent<ui::Button>()->onClick.RemoveAllListeners(); }, false},
    };
    for (const Case& c : cases) {
        UiWorld w;
        ui::Button& b = w.MakeButton("Close", nullptr, {0, 0});
        // These read as null once their object is destroyed, while b would then refer to something
        // that is gone. Nothing after the first tap may use b.
        engine::Ref<GameObject> self(b.gameObject());
        engine::Ref<GameObject> canvas(*w.canvas);
        int first = 0, later = 0;
        b.onClick.AddListener([&, self] {
            ++first;
            if (GameObject* o = self.Get()) c.destroy(w.e, *o);
        });
        b.onClick.AddListener([&] { ++later; });
        harness::Tap(w.h, UiWorld::Screen({0, 0}));
        EXPECT_EQ(first, 1) << c.name;
        EXPECT_EQ(later, c.laterListenerRuns ? 1 : 0) << c.name;
        harness::Tap(w.h, UiWorld::Screen({0, 0}));  // gone or unbound: a second tap does nothing
        EXPECT_EQ(first, 1) << c.name;
        int other = 0;  // and the routing still works for the rest of the interface
        // When the canvas itself was destroyed, there is nothing left to hold another button.
        if (canvas) {
            w.MakeButton("Other", nullptr, {0, 200}, {200, 80}, &other);
            harness::Tap(w.h, UiWorld::Screen({0, 200}));
            EXPECT_EQ(other, 1) << c.name;
        }
    }
}

TEST(UiClick, PointerOverUI) {
    UiWorld w;
    w.MakeButton("Button", nullptr, {0, 0}, {200, 80});
    GameObject& picture = w.Box("Picture", nullptr, {400, 0}, {100, 100});
    picture.GetComponent<ui::Image>()->raycastTarget = false;
    struct Probe {
        Vec2 at;
        bool over;
    };
    // The button reaches to (100, 40), so (99, 39) is just inside its corner. (400, 0) is the
    // middle of the picture, which does not catch the pointer.
    const Probe probes[] = {{{0, 0}, true}, {{99, 39}, true}, {{0, 200}, false}, {{400, 0}, false}};
    for (const Probe& p : probes) {
        w.in.QueueMouseMove(UiWorld::Screen(p.at));
        w.h.Frame();
        EXPECT_EQ(w.es().IsPointerOverUI(), p.over) << "mouse at " << p.at.x << ", " << p.at.y;
    }
    w.in.QueueTouchBegin(7, UiWorld::Screen({0, 0}));
    w.in.QueueTouchBegin(8, UiWorld::Screen({0, 300}));
    w.h.Frame();
    EXPECT_TRUE(w.es().IsPointerOverUI(7));
    EXPECT_FALSE(w.es().IsPointerOverUI(8));
    EXPECT_FALSE(w.es().IsPointerOverUI(9)) << "a finger that is not down";
    w.in.QueueTouchMove(8, UiWorld::Screen({10, 0}));
    // The fingers swap places: 8 slides onto the button while 7 leaves it and lifts in the same
    // frame, so the answers must swap too.
    w.in.QueueTouchEnd(7, UiWorld::Screen({0, 300}));
    w.h.Frame();
    EXPECT_TRUE(w.es().IsPointerOverUI(8)) << "follows the finger";
    EXPECT_FALSE(w.es().IsPointerOverUI(7)) << "read at the lift point";
}

TEST(UiClick, TapsThatMissTheInterfaceGoToTheWorldHook) {
    UiWorld w;
    int clicks = 0;
    w.MakeButton("Button", nullptr, {0, 0}, {200, 80}, &clicks);
    std::vector<std::string> got;
    w.es().SetWorldPointerHook([&](const ui::WorldPointerEvent& ev) {
        // A phase other than Down is written as "up", so an event sent for the moves of a drag
        // would add entries and fail the comparison below.
        got.push_back(std::string(ev.phase == ui::WorldPointerEvent::Phase::Down ? "down" : "up") + " " +
                      std::to_string(static_cast<int>(ev.screenPosition.x)) + "," +
                      std::to_string(static_cast<int>(ev.screenPosition.y)));
    });
    harness::Tap(w.h, 100, 100);
    harness::Tap(w.h, UiWorld::Screen({0, 0}));  // on the button: not for the world
    // A press in the world that ends on the button is still the world's, and clicks nothing.
    harness::Drag(w.h, {100, 600}, UiWorld::Screen({0, 0}), 4);
    // The tap on the button leaves no entry. The drag belongs to the world from its press on, so
    // its release at (640, 360) is reported although the button is there.
    EXPECT_EQ(got, (std::vector<std::string>{"down 100,100", "up 100,100", "down 100,600", "up 640,360"}));
    EXPECT_EQ(clicks, 1);
}
