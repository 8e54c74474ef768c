/*
 * Polls the goals afresh each frame and keeps no state of its own, so when one goal closes, the
 * next open one in the list takes its place at the next update.
 */
#include "transport/TransportGuide.h"

#include "platform/engine/GameObject.h"

namespace velmorin {

void TransportGuide::Update() {
    world::hud::Guide* g = guide.Get();
    if (!g) return;
    engine::GameObject* walker = person.Get();
    const bool onFoot = walker && walker->activeInHierarchy();
    engine::GameObject* follow = onFoot ? walker : nullptr;
    for (size_t i = 0; !follow && i < vehicles.size(); ++i)
        if (engine::GameObject* v = vehicles[i].Get(); v && v->activeInHierarchy()) follow = v;
    // Null when neither the person nor a vehicle is active.
    if (g->follow.Get() != follow) g->follow = follow;
    for (const Goal& goal : goals)
        if (goal.onFoot == onFoot && goal.open && goal.open()) {
            engine::GameObject* moving = goal.track.Get();
            // Read anew each frame, so a moving goal stays current.
            g->SetGoal(moving ? moving->transform().position() : goal.at);
            return;
        }
    g->ClearGoal();
}

}  // namespace velmorin
