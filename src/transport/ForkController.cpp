/*
 * Moves the fork carriage, mast and arms in FixedUpdate from flags that the buttons set and clear.
 * Each step first decides from the carriage height whether the mast rides along, then applies
 * every active key and flag with the same step length. Opposite flags do not exclude each other;
 * both moves are applied in turn. Without a carriage nothing moves, the arms included.
 */
#include "transport/ForkController.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

namespace velmorin {

engine::Vec3 ForkController::MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 d = to - from;
    const float len = glm::length(d);
    // The target itself is returned once it is within reach, so a part neither overshoots nor
    // jitters: from 0.50 toward 0.70 with step 0.02 gives 0.52, and from 0.69 gives exactly 0.70.
    // The tiny-length test also keeps the division below away from zero.
    if (len <= maxStep || len < 1e-7f) return to;
    return from + d / len * maxStep;
}

void ForkController::Start() { fork_Instance = engine::Ref<ForkController>(this); }

void ForkController::ResetAll() { moveUp = moveDown = spread = squeez = false; }

void ForkController::Lift(const engine::Vec3& forkTarget, const engine::Vec3& mastTarget, float step) {
    if (engine::GameObject* f = fork.Get()) f->transform().localPosition = MoveTowards(f->transform().localPosition, forkTarget, step);
    if (mastMoveTrue)
        if (engine::GameObject* m = mast.Get())
            m->transform().localPosition = MoveTowards(m->transform().localPosition, mastTarget, step);
}

void ForkController::Arms(float z, float step) {
    engine::GameObject* left = forkLeft.Get();
    if (!left) return;
    const engine::Vec3 l = left->transform().localPosition;
    left->transform().localPosition = MoveTowards(l, engine::Vec3(l.x, l.y, z), step);
    if (engine::GameObject* right = forkRight.Get()) {
        // The arms sit side by side on the carriage: the right one follows the left one's line.
        const engine::Vec3 r = right->transform().localPosition;
        // The right arm gets the left arm's x and y and the mirrored z, so a left target of 0.3
        // sends the right one to -0.3.
        right->transform().localPosition = MoveTowards(r, engine::Vec3(l.x, l.y, -z), step);
    }
}

void ForkController::FixedUpdate() {
    engine::GameObject* f = fork.Get();
    if (!f) return;
    const float y = f->transform().localPosition.y;
    // Together with the next line this leaves both ends out: with a mast top of 1 and a carriage
    // top of 3, the mast moves at 1.01 but not at 1 or 3. The height is read once, before any lift
    // in this step.
    mastMoveTrue = y >= maxYmast.y && y < maxY.y;
    if (y <= maxYmast.y) mastMoveTrue = false;

    const float step = speedTranslate * gameObject().engine().time().deltaTime();
    const engine::Input& input = engine::Input::Get();
    // Key and button each move once, so both held together move twice as far.
    if (input.GetKey(engine::Key::PageUp)) Lift(maxY, maxYmast, step);
    if (moveUp) Lift(maxY, maxYmast, step);
    if (input.GetKey(engine::Key::PageDown)) Lift(minY, minYmast, step);
    if (moveDown) Lift(minY, minYmast, step);
    if (spread) Arms(maxX.z, step);
    if (squeez) Arms(minX.z, step);
}

}  // namespace velmorin
