/*
 * Runs the intro as a chain of tweens, trigger hits and timed steps that ends in HandOver. Start
 * launches the path and the first timers; the "Left" marker leads to ChangeCars, which schedules
 * StartGame, and the end of the fade calls HandOver. Skip goes straight to HandOver, so
 * handedOver_ turns a second arrival into a no-op. Pending calls and routines are dropped on skip
 * and on disable.
 */
#include "runner/PathFollow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Image.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "runner/KRTGameController.h"
#include "runner/RunnerShared.h"

namespace velmorin {

void PathFollow::Start() {
    gameController = engine::Engine::Current().FindWithTag("GameController");
    waypoints.clear();
    // Unset entries are left out, so waypoints can be shorter than path and their indices need not
    // match.
    for (auto& p : path)
        if (engine::GameObject* o = p.Get()) waypoints.push_back(o->transform().localPosition);
    tween::PathOptions options;
    options.space = tween::Space::Local;
    options.shape = tween::PathShape::Linear;
    options.resolution = 10;
    tween::FollowPath(gameObject(), waypoints, 20.f, options);
    StartRoutine(ActiveTap(leftTap, 1.f));
    Invoke(&PathFollow::EnableSkip, 4.f);
}

// The hint is taken by value because the coroutine outlives the call: its own copy of the Ref is
// still there after the wait.
engine::Routine PathFollow::ActiveTap(engine::Ref<engine::GameObject> hint, float delay) {
    co_await engine::WaitSeconds(delay);
    runner::SetShown(hint.Get(), true);
}

void PathFollow::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    if (!marker.CompareTag("waypoint") || handedOver_) return;
    // The turn ends before the upgrade starts. Any other waypoint name takes the else branch and
    // turns the car back to yaw 0.
    if (marker.name == "Left") {
        tween::RotateLocal(gameObject(), engine::Vec3(0, 90, 0), 0.2f).OnDone([self = engine::Ref<PathFollow>(this)] {
            if (!self) return;
            runner::SetShown(self->leftTap.Get(), false);
            self->StartRoutine(self->ChangeCars());
            self->StartRoutine(self->ActiveTap(self->rightTap, 6.f));
        });
    } else {
        runner::SetShown(rightTap.Get(), false);
        tween::RotateLocal(gameObject(), engine::Vec3(0, 0, 0), 0.2f);
    }
}

// Counted from the end of the left turn: car2 at 1 s, car3 at 4.25 s, StartGame at 7.75 s.
engine::Routine PathFollow::ChangeCars() {
    co_await engine::WaitSeconds(1.0);
    if (upgrade) upgrade->Play();
    runner::SetShown(car1.Get(), false);
    runner::SetShown(car2.Get(), true);
    co_await engine::WaitSeconds(3.25);
    if (upgrade) upgrade->Play();
    runner::SetShown(car2.Get(), false);
    runner::SetShown(car3.Get(), true);
    Invoke(&PathFollow::StartGame, 3.5f);
}

void PathFollow::StartGame() {
    engine::GameObject* fade = transition.Get();
    auto* image = fade ? fade->GetComponent<engine::ui::Image>() : nullptr;
    // Without an image there is no tween whose end could hand over, so it happens at once.
    if (!image) {
        HandOver();
        return;
    }
    fade->SetActive(true);
    // On real time: a pause during the fade would otherwise hold it, and it covers every button.
    tween::Tint(*image, engine::Color::Black(), 1.f).Unscaled().OnDone([self = engine::Ref<PathFollow>(this)] {
        if (self) self->HandOver();
    });
}

void PathFollow::EnableSkip() { runner::SetShown(skip.Get(), true); }

void PathFollow::HandOver() {
    if (handedOver_) return;
    handedOver_ = true;
    for (auto& o : enableObjects) runner::SetShown(o.Get(), true);
    runner::SetShown(activeCar.Get(), true);
    if (engine::GameObject* gc = gameController.Get())
        if (auto* controller = gc->GetComponent<KRTGameController>()) {
            if (controller->playerObjects.empty())
                controller->playerObjects.push_back(activeCar);
            else
                controller->playerObjects[0] = activeCar;
        }
    runner::SetShown(transition.Get(), false);
    // The parent goes last, since this component sits below it.
    if (engine::Transform* rig = transform().parent()) rig->gameObject().SetActive(false);
}

void PathFollow::Skip() {
    // The flag is set first, so a fade already running finds handedOver_ true when it ends.
    HandOver();
    CancelInvoke();
    StopAllRoutines();
    // Stops the drive and any turn; the fade runs on another object.
    tween::PauseTweensOf(gameObject());
}

void PathFollow::OnDisable() {
    CancelInvoke();
    StopAllRoutines();
}

}  // namespace velmorin
