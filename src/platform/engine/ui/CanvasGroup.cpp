/*
 * Works out fade, interactivity and pointer blocking for an object from the enabled groups on it
 * and its ancestors, with one shared upward walk that the callback can cut short.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::ui {

namespace {
// Visits the enabled groups from `object` upward until one ignores its parents.
template <class Fn>
void ForGroups(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->Alive() || !g->enabled()) continue;
            if (!fn(*g)) return;
            // The stop takes effect after this object's remaining components, so a second group
            // beside this one still counts.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::Alpha(const GameObject& object) {
    float a = 1.f;
    ForGroups(object, [&](const CanvasGroup& g) {
        // Each value is clamped before multiplying, so an alpha of 3 cannot undo a parent's fade;
        // 0.5 under 0.5 gives 0.25.
        a *= std::clamp(g.alpha, 0.f, 1.f);
        return true;
    });
    return a;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    bool on = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        on = g.interactable;
        return on;
    });
    return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool on = true;
    ForGroups(object, [&](const CanvasGroup& g) {
        on = g.blocksRaycasts;
        return on;
    });
    return on;
}

}  // namespace engine::ui
