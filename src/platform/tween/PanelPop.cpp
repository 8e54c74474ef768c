/*
 * Runs two interface motions on the tween system. Each first kills the tweens already on its
 * target, so that repeated triggers do not compete, and the callbacks reach their target through a
 * Ref that they test, as it may be gone by then.
 */
#include "platform/tween/PanelPop.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"

namespace tween {

void PanelPop::Awake() { fade_ = &gameObject().AddComponent<engine::ui::CanvasGroup>(); }

void PanelPop::OnEnable() {
    engine::GameObject& o = gameObject();
    KillTweensOf(o);
    // Set at once, so a panel reopened in mid-pop starts small again.
    o.transform().localScale = engine::Vec3(fromScale);
    Scale(o, 1.f, seconds).WithEase(Ease::OutBack).Unscaled();
    if (engine::ui::CanvasGroup* g = fade_.Get()) {
        KillTweensOf(*g);
        g->alpha = 0.f;
        // The fade takes 70 % of the pop, 0.126 s of the default 0.18.
        Float(g, 0.f, 1.f, seconds * 0.7f, [ref = engine::Ref<engine::ui::CanvasGroup>(g)](float a) {
            if (engine::ui::CanvasGroup* group = ref.Get()) group->alpha = a;
        }).Unscaled();
    }
}

void Shake(engine::ui::RectTransform& rect, float amplitude, float seconds) {
    // A shake already under way is finished first (back where it rests), so taps in a row do not
    // walk the control away.
    KillTweensOf(rect, true);
    // Read only after the kill above has put the control back at rest.
    const float x = rect.anchoredPosition().x;
    AnchoredMoveX(rect, x + amplitude, seconds / 6.f)
        .WithEase(Ease::InOutSine)
        .Loops(6, LoopMode::PingPong)
        .Unscaled()
        .OnDone([ref = engine::Ref<engine::ui::RectTransform>(&rect), x] {
            // Sets the exact resting x but keeps the current y, which something else may have
            // changed meanwhile.
            if (engine::ui::RectTransform* r = ref.Get()) r->SetAnchoredPosition({x, r->anchoredPosition().y});
        });
}

}  // namespace tween
