/*
 * Counts, at the end of each frame with the time scale at zero, how long no control could be
 * reached, and logs one error when the limit is passed. FindReachableControl supplies the verdict,
 * which is reused between searches while the game is stuck. A running game or a reachable control
 * resets the count and allows a new report.
 */
#include "platform/engine/ui/SoftLockWatchdog.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Looking every few frames is plenty for a limit of seconds.
constexpr double kCheckEverySeconds = 0.25;

// Walks up from the object and puts each parent in front, giving paths such as Canvas/Panel/Image.
std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

}  // namespace

Selectable* SoftLockWatchdog::FindReachableControl(Engine& engine) {
    EventSystem* es = engine.FindSystem<EventSystem>();
    if (!es) return nullptr;
    const Vec2 screen = engine.GetSystem<Input>().screenSize();
    // Layout comes first so that the rectangles and hit tests below work on current positions.
    es->LayoutAll();
    for (Selectable* s : es->selectables()) {
        if (!s || !s->enabled() || !s->gameObject().activeInHierarchy() || !s->IsInteractable()) continue;
        const Rect r = s->rectTransform().ScreenRect();
        // The part of the control that is on the screen; a control wholly off it cannot be pressed.
        const Rect on = r.Intersect(Rect{Vec2(0.f), screen});
        if (on.width() <= 0 || on.height() <= 0) continue;
        // A control at x -80..20 is clipped to 0..20 and tested at 10. Getting a different control
        // back means this one is covered there.
        if (es->HitAt(on.center()).press == s) return s;
    }
    return nullptr;
}

std::string SoftLockWatchdog::DescribeScreen(Engine& engine) {
    EventSystem* es = engine.FindSystem<EventSystem>();
    if (!es) return "no interface";
    const Vec2 screen = engine.GetSystem<Input>().screenSize();
    const UiHit hit = es->HitAt(screen * 0.5f);
    return hit.graphic ? "'" + PathOf(hit.graphic->gameObject()) + "' covers the middle of the screen"
                       : "nothing covers the middle of the screen";
}

void SoftLockWatchdog::OnFrameEnd() {
    // Scaled time stands still in the very state being measured.
    const double dt = engine_.time().unscaledDeltaTime();
    if (engine_.time().timeScale() > 0.f) {
        stuckFor_ = 0;
        reported_ = false;
        wayOut_ = true;
        return;
    }
    // A run without any interface (an engine test) has nothing a player could press anyway.
    EventSystem* es = engine_.FindSystem<EventSystem>();
    if (!es || es->canvases().empty()) return;
    sinceCheck_ += dt;
    // stuckFor_ is 0 while a way out exists, so the search then runs every frame; the
    // quarter-second pause applies only once the game is stuck.
    if (sinceCheck_ < kCheckEverySeconds && stuckFor_ > 0) {
        stuckFor_ += dt;
    } else {
        sinceCheck_ = 0;
        wayOut_ = FindReachableControl(engine_) != nullptr;
        stuckFor_ = wayOut_ ? 0 : stuckFor_ + dt;
    }
    if (wayOut_) reported_ = false;
    // reported_ limits this to one error per stuck spell.
    if (!wayOut_ && !reported_ && stuckFor_ >= limitSeconds) {
        reported_ = true;
        ++reports_;
        LogError("soft lock: the game has been stopped (time scale 0) for " +
                 std::to_string(static_cast<int>(stuckFor_)) + " s with no control that can be pressed, in scene '" +
                 engine_.scenes().activeSceneName() + "'; " + DescribeScreen(engine_));
    }
}

}  // namespace engine::ui
