/*
 * Polls each frame until the start marker has been used and no listed enemy is alive, then
 * switches the return marker on once and goes idle.
 */
#include "transport/OnFootReturn.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/shooter/EnemyAI.h"
#include "transport/Destination.h"

namespace velmorin {

void OnFootReturn::Update() {
    if (opened_) return;
    const Destination* s = start.Get();
    if (!s || !s->used()) return;
    // An empty list counts as clear, so such a part opens as soon as its start is used.
    const bool clear = std::all_of(enemies.begin(), enemies.end(), [](const engine::Ref<shooter::EnemyAI>& e) {
        const shooter::EnemyAI* ai = e.Get();
        return !ai || ai->isDead();
    });
    if (!clear) return;
    opened_ = true;
    if (engine::GameObject* m = returnMarker.Get()) m->SetActive(true);
    engine::Log("on foot: all down at '" + gameObject().name + "', the way back to the car is open");
}

}  // namespace velmorin
