/*
 * Turns a mouse press and release into a direction of +1 or -1 for the car in CurrentCar. Update
 * gathers the two world points over several frames and acts once both are set; StarMove or Cancel
 * then clears the points and the pick for the next swipe.
 */
#include "jam/PlayerMovement.h"

#include <cmath>

#include "jam/Car.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/EventSystem.h"

namespace velmorin {

namespace {
bool OverUi() {
    const engine::ui::EventSystem* es = engine::ui::EventSystem::Find();
    return es && es->IsPointerOverUI();
}
}  // namespace

void PlayerMovement::Awake() {
    if (!Get()) instance = engine::Ref<PlayerMovement>(*this);
}

// The camera's local position shifts the screen point and sets the depth: a camera at local z -10
// projects at depth 10. Without a camera the zero result counts as unset, so no swipe starts.
engine::Vec3 PlayerMovement::WorldPoint(engine::Vec2 screen) const {
    engine::GameObject* camObj = cam.Get();
    engine::Camera* camera = camObj ? camObj->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return engine::Vec3(0.f);
    const engine::Vec3 local = camObj->transform().localPosition;
    return camera->ScreenToWorldPoint(engine::Vec3(screen.x - local.x, screen.y - local.y, -local.z));
}

void PlayerMovement::Update() {
    if (!play) return;
    engine::Input& in = engine::Input::Get();
    if (in.GetMouseButtonDown(0) && !OverUi()) {
        startPosition = WorldPoint(in.mousePosition());
        // Drops an older release point, so it can't pair with the new press.
        endPosition = engine::Vec3(0.f);
    }
    if (in.GetMouseButtonUp(0) && !OverUi()) endPosition = WorldPoint(in.mousePosition());

    const engine::Vec3 zero(0.f);
    if (startPosition == zero || endPosition == zero) return;
    if (startPosition == endPosition) {
        Cancel();
        return;
    }
    // The longer axis decides and a tie goes to Y. With a threshold of 2, a swipe of (3, 1) gives
    // +1, while (1.5, 1) cancels.
    const float dx = std::abs(endPosition.x - startPosition.x);
    const float dy = std::abs(endPosition.y - startPosition.y);
    if (dx > dy && dx > swipeThreshold)
        StarMove(startPosition.x < endPosition.x ? 1 : -1);
    else if (dx <= dy && dy > swipeThreshold)
        StarMove(startPosition.y < endPosition.y ? 1 : -1);
    else
        Cancel();
}

void PlayerMovement::Cancel() {
    startPosition = endPosition = engine::Vec3(0.f);
    if (engine::GameObject* car = CurrentCar.Get()) car->tag = "Draggable";
    CurrentCar = {};
}

// A car already driving is left alone, but the pick is dropped either way.
void PlayerMovement::StarMove(int d) {
    startPosition = endPosition = engine::Vec3(0.f);
    if (engine::GameObject* obj = CurrentCar.Get())
        if (Car* car = obj->GetComponent<Car>(); car && !car->drive) {
            car->SetEnabled(true);
            car->direction = d;
            car->StartMoving();
        }
    CurrentCar = {};
}

}  // namespace velmorin
