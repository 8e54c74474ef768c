/*
 * Turns a test's wishes into queued pointer and key input, and says in words why a wish could not
 * be met. The helpers queue a change and then run a frame, so a press and its release reach the
 * game in different frames. Click builds on Tap: it first rules out the reasons a press could
 * miss, then taps and compares the click counter. Click and PressButton hand their failure back to
 * the caller, Text records one itself, and ScreenCenter answers with a marker point.
 */
#include "harness/UiDriver.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"

namespace harness {

namespace {
engine::Input& In(Harness& h) { return h.engine().GetSystem<engine::Input>(); }

// The casts drop the fraction, so 639.7 reads as 639; good enough for a message.
std::string Point(engine::Vec2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}
}  // namespace

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    // Climbs to the root and puts each parent's name in front: "Play", then "MainMenu/Play", then
    // "Canvas/MainMenu/Play".
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

void SetScreenSize(Harness& h, int width, int height) { In(h).SetScreenSize(width, height); }

void Tap(Harness& h, engine::Vec2 p) {
    engine::Input& in = In(h);
    // The move is queued ahead of the press so that the press lands at p and not at the pointer's
    // last place.
    in.QueueMouseMove(p);
    in.QueueMouseButton(engine::MouseButton::Left, true);
    h.Frame();
    in.QueueMouseButton(engine::MouseButton::Left, false);
    h.Frame();
}

void Tap(Harness& h, float x, float y) { Tap(h, engine::Vec2(x, y)); }

void Drag(Harness& h, engine::Vec2 from, engine::Vec2 to, int frames) {
    // Zero or less would skip the moves altogether and release at the starting point.
    if (frames < 1) frames = 1;
    engine::Input& in = In(h);
    in.QueueMouseMove(from);
    in.QueueMouseButton(engine::MouseButton::Left, true);
    h.Frame();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames the pointer passes 1/4, 2/4 and 3/4 of the way and ends exactly on `to`,
        // one frame before the release.
        in.QueueMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        h.Frame();
    }
    in.QueueMouseButton(engine::MouseButton::Left, false);
    h.Frame();
}

void HoldKey(Harness& h, engine::Key key) {
    In(h).QueueKey(key, true);
    h.Frame();
}

void ReleaseKey(Harness& h, engine::Key key) {
    In(h).QueueKey(key, false);
    h.Frame();
}

void PressKey(Harness& h, engine::Key key) {
    HoldKey(h, key);
    ReleaseKey(h, key);
}

testing::AssertionResult PressButton(Harness& h, std::string_view name) {
    const engine::Key key = In(h).map().FirstKey(name);
    // Without a mapping no input is queued and no frame runs.
    if (key == engine::Key::None)
        return testing::AssertionFailure() << "no key is mapped to the button '" << name << "'";
    PressKey(h, key);
    return testing::AssertionSuccess();
}

// The checks go from the object to its control to what lies on top of it. No frame runs until they
// have passed, so a failed check leaves the game where it was.
testing::AssertionResult Click(Harness& h, std::string_view path) {
    namespace ui = engine::ui;
    engine::GameObject* object = h.FindPath(path);
    if (!object) return testing::AssertionFailure() << "Click: no object at '" << path << "'";
    if (!object->activeInHierarchy()) {
        const engine::GameObject* off = object;
        // Keeps overwriting `off` on the way up, so the message names the topmost object that is
        // switched off. With Menu and its child Play both off, it names Menu.
        for (const engine::Transform* t = &object->transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) off = &t->gameObject();
        return testing::AssertionFailure() << "Click: '" << path << "' is inactive ('" << PathOf(*off)
                                           << "' is switched off)";
    }
    ui::Selectable* control = object->GetComponent<ui::Button>();
    // A Button is preferred when the object has one, because its clicks can be counted below.
    if (!control) control = object->GetComponent<ui::Selectable>();
    if (!control) return testing::AssertionFailure() << "Click: '" << path << "' has no button or other control";
    if (!control->enabled())
        return testing::AssertionFailure() << "Click: the control on '" << path << "' is disabled";
    if (!control->IsInteractable())
        return testing::AssertionFailure() << "Click: '" << path << "' is not interactable";

    ui::EventSystem& es = h.engine().GetSystem<ui::EventSystem>();
    const engine::Vec2 centre = control->rectTransform().ScreenRect().center();
    const engine::Vec2 screen = In(h).screenSize();
    // Points on the border still count as on the screen.
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y)
        return testing::AssertionFailure() << "Click: the centre of '" << path << "' " << Point(centre)
                                           << " is off the screen";
    const ui::UiHit hit = es.HitAt(centre);
    // Compares the control that would take the press, not the graphic that was hit; the graphic is
    // used just to name what is in the way.
    if (hit.press != control) {
        if (hit.graphic)
            return testing::AssertionFailure() << "Click: '" << path << "' is covered at its centre " << Point(centre)
                                               << " by '" << PathOf(hit.graphic->gameObject()) << "'";
        return testing::AssertionFailure() << "Click: nothing takes a press at the centre of '" << path << "' "
                                           << Point(centre)
                                           << " (no raycast-target graphic on it, or its canvas is off)";
    }
    // Null for other controls. They have no click count to compare, so for them the tap itself is
    // the success.
    const auto* button = dynamic_cast<ui::Button*>(control);
    const uint64_t before = ui::Button::TotalClicks();
    Tap(h, centre);
    // The tap may have destroyed the control or changed the scene, so `button` is tested for null
    // here and not dereferenced.
    if (button && ui::Button::TotalClicks() == before)
        return testing::AssertionFailure() << "Click: pressed and released '" << path << "' at " << Point(centre)
                                           << " but it did not click";
    return testing::AssertionSuccess();
}

std::string Text(Harness& h, std::string_view path) {
    engine::GameObject* object = h.FindPath(path);
    if (!object) {
        // A non-fatal failure: the test goes on with "". The fatal macros cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << "Text: no object at '" << path << "'";
        return "";
    }
    const auto* text = object->GetComponent<engine::ui::Text>();
    if (!text) {
        ADD_FAILURE() << "Text: '" << path << "' has no Text component";
        return "";
    }
    return text->text;
}

engine::Vec2 ScreenCenter(Harness& h, std::string_view path) {
    engine::GameObject* object = h.FindPath(path);
    const auto* rt = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    // A missing object and an object without a RectTransform give the same (-1, -1), with no
    // failure recorded.
    return rt ? rt->ScreenRect().center() : engine::Vec2(-1.f);
}

}  // namespace harness
