/*
 * Turns touches, mouse and keys into calls on interface controls, and passes presses that miss the
 * interface to a world hook. Graphics, controls, canvases and panels register themselves here;
 * HitAt searches those lists for the topmost graphic and the handlers above it. Each frame OnInput
 * settles modal panels, then runs pointers through Down, Move and Up, then the wheel, and finally
 * keyboard navigation. Navigation relies on the same HitAt, so keys reach only what a tap could
 * reach. OnAnimate separately ticks the scroll views that are still moving.
 */
#include "platform/engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CancelButton.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/ModalPanel.h"
#include "platform/engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {

PointerHandler* Handler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// Registries keep each item's place in the item itself, so removal is a swap with the last.
template <class T, class IndexOf>
void Add(std::vector<T*>& list, T* item, IndexOf indexOf) {
    int& index = indexOf(item);
    // A place of zero or more means the item is already listed, so registering twice does nothing.
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T, class IndexOf>
void Remove(std::vector<T*>& list, T* item, IndexOf indexOf) {
    int& index = indexOf(item);
    // The place is checked against the list before it is used; an item that is not there is just
    // marked as unregistered.
    if (index < 0 || index >= static_cast<int>(list.size()) || list[index] != item) {
        index = -1;
        return;
    }
    T* last = list.back();
    list[index] = last;
    // Removing B from [A, B, C, D] gives [A, D, C], so list order carries no meaning. The item's
    // own place is reset last: when it is itself the last entry, this line has just written its
    // old place back.
    indexOf(last) = index;
    list.pop_back();
    index = -1;
}

// Where a graphic stands in the drawing order, and whether a point may hit it.
struct Placement {
    bool overlay = false;
    int order = 0;
};

bool Hittable(const Graphic& g, Vec2 pos, Placement& out) {
    Canvas* root = nullptr;
    Canvas* sorter = nullptr;
    // Set once a group ignores its parents. The walk still goes on to the top, because masks and
    // canvases further up keep their say; only the groups there are skipped.
    bool groupsDone = false;
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        bool ignoreAbove = false;
        for (const auto& comp : t->gameObject().components()) {
            Component* c = comp.get();
            if (!c->Alive()) continue;
            if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                if (!canvas->enabled()) return false;
                // Overwritten on the way up, so it ends as the outermost canvas, while sorter
                // keeps the first overriding canvas met, the one nearest the graphic.
                root = canvas;
                if (!sorter && canvas->overrideSorting) sorter = canvas;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (groupsDone || !group->enabled()) continue;
                if (!group->blocksRaycasts) return false;
                ignoreAbove = ignoreAbove || group->ignoreParentGroups;
            } else if (auto* mask = dynamic_cast<RectMask*>(c)) {
                if (!mask->enabled()) continue;
                // A mask on an object without a RectTransform clips nothing.
                const auto* rt = t->gameObject().GetComponent<RectTransform>();
                if (rt && !rt->ScreenRectNoLayout().Contains(pos)) return false;
            }
        }
        groupsDone = groupsDone || ignoreAbove;
    }
    if (!root || !root->IsScreenSpace()) return false;
    if (!sorter) sorter = root;
    out.overlay = root->renderMode == RenderMode::ScreenSpaceOverlay;
    out.order = sorter->sortingOrder;
    return true;
}

// True when object a is drawn after (above) object b in the hierarchy.
bool DrawsAfter(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    // Both chains run from the object up to its root, so the roots sit at the highest filled index
    // and the comparison walks downward from there.
    constexpr int kMax = 64;
    const GameObject* ca[kMax];
    const GameObject* cb[kMax];
    int na = 0, nb = 0;
    for (const Transform* t = &a.transform(); t && na < kMax; t = t->parent()) ca[na++] = &t->gameObject();
    for (const Transform* t = &b.transform(); t && nb < kMax; t = t->parent()) cb[nb++] = &t->gameObject();
    int i = na - 1, j = nb - 1;
    // Objects under different roots have no siblings to compare, so the root created later is on
    // top.
    if (ca[i] != cb[j]) return ca[i]->creationOrder() > cb[j]->creationOrder();
    // Stops at the deepest shared ancestor. For Root/Panel/A and Root/Panel/B, i and j go from 2
    // to 1 (Panel), and the sibling places of A and B then decide.
    while (i > 0 && j > 0 && ca[i - 1] == cb[j - 1]) {
        --i;
        --j;
    }
    if (i == 0) return false;  // a is an ancestor of b
    if (j == 0) return true;   // b is an ancestor of a
    return ca[i - 1]->transform().GetSiblingIndex() > cb[j - 1]->transform().GetSiblingIndex();
}

Vec2 DirectionVector(MoveDirection d) {
    switch (d) {
        case MoveDirection::Left: return {-1.f, 0.f};
        case MoveDirection::Right: return {1.f, 0.f};
        case MoveDirection::Up: return {0.f, 1.f};
        case MoveDirection::Down: return {0.f, -1.f};
    }
    return {0.f, 0.f};
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : System(engine), input_(engine.GetSystem<Input>()) {
    graphics_.reserve(64);
    selectables_.reserve(32);
}

EventSystem& EventSystem::Get() { return Engine::Current().GetSystem<EventSystem>(); }

EventSystem* EventSystem::Find() {
    // Gives null when no engine is current, where Get needs one to exist.
    return Engine::HasCurrent() ? Engine::Current().FindSystem<EventSystem>() : nullptr;
}

// ---------------------------------------------------------------- registries

void EventSystem::Register(Graphic* g) {
    Add(graphics_, g, [](Graphic* x) -> int& { return x->registration_; });
    // A new version makes the answers stored by IsPointerOverUI stale within the same frame.
    ++uiVersion_;
}
void EventSystem::Unregister(Graphic* g) {
    Remove(graphics_, g, [](Graphic* x) -> int& { return x->registration_; });
    ++uiVersion_;
}
void EventSystem::Register(Selectable* s) {
    Add(selectables_, s, [](Selectable* x) -> int& { return x->registration_; });
}
void EventSystem::Unregister(Selectable* s) {
    Remove(selectables_, s, [](Selectable* x) -> int& { return x->registration_; });
}
void EventSystem::Register(CancelButton* c) {
    if (std::find(cancels_.begin(), cancels_.end(), c) == cancels_.end()) cancels_.push_back(c);
}
void EventSystem::Unregister(CancelButton* c) { std::erase(cancels_, c); }

void EventSystem::Register(ModalPanel* m) {
    if (std::find(modals_.begin(), modals_.end(), m) == modals_.end()) modals_.push_back(m);
}
void EventSystem::Unregister(ModalPanel* m) { std::erase(modals_, m); }

void EventSystem::SettleModals() {
    ModalPanel* top = nullptr;
    // The top panel is the active one with the highest sequence. The others become covered, except
    // those that contain it: covering an ancestor would take the top panel along with it.
    for (ModalPanel* m : modals_)
        if (m->isActiveAndEnabled() && (!top || m->sequence() > top->sequence())) top = m;
    auto holds = [](const ModalPanel& outer, const ModalPanel* inner) {
        for (const Transform* t = inner ? inner->transform().parent() : nullptr; t; t = t->parent())
            if (&t->gameObject() == &outer.gameObject()) return true;
        return false;
    };
    for (ModalPanel* m : modals_) {
        const bool covered = m != top && !holds(*m, top);
        // Only a change is passed on, so an unchanged panel stack leaves the hit cache valid.
        if (covered != m->covered()) {
            m->SetCovered(covered);
            ++uiVersion_;
        }
    }
}

void EventSystem::Register(Canvas* c) {
    Add(canvases_, c, [](Canvas* x) -> int& { return x->registration_; });
    ++uiVersion_;
}
void EventSystem::Unregister(Canvas* c) {
    Remove(canvases_, c, [](Canvas* x) -> int& { return x->registration_; });
    ++uiVersion_;
}

void EventSystem::StartMoving(ScrollRect* s) {
    // The flag keeps a scroll view from being listed, and so ticked, twice; OnAnimate clears it
    // when the movement ends.
    if (!s || s->moving_) return;
    s->moving_ = true;
    moving_.emplace_back(s);
}

void EventSystem::LayoutAll() const {
    for (Canvas* c : canvases_)
        if (c->isRootCanvas()) c->EnsureLayout();
}

// ---------------------------------------------------------------- hits

UiHit EventSystem::HitAt(Vec2 pos) const {
    // Layout is brought up to date once here, so the rectangle tests for each graphic can use the
    // variant without layout.
    LayoutAll();
    UiHit hit;
    Placement best{};
    for (Graphic* g : graphics_) {
        if (!g->raycastTarget) continue;
        const auto* rt = g->gameObject().GetComponent<RectTransform>();
        // This cheap test comes before Hittable, which walks the whole parent chain.
        if (!rt || !rt->ScreenRectNoLayout().Contains(pos)) continue;
        Placement p;
        if (!Hittable(*g, pos, p)) continue;
        bool above = !hit.graphic;
        if (!above) {
            // Overlay beats camera canvases, then the higher sorting order wins. Ties fall to
            // creation order for graphics on one object, and otherwise to the hierarchy.
            if (p.overlay != best.overlay)
                above = p.overlay;
            else if (p.order != best.order)
                above = p.order > best.order;
            else if (&g->gameObject() == &hit.graphic->gameObject())
                above = g->creationOrder() > hit.graphic->creationOrder();
            else
                above = DrawsAfter(g->gameObject(), hit.graphic->gameObject());
        }
        if (above) {
            hit.graphic = g;
            best = p;
        }
    }
    if (!hit.graphic) return hit;
    // Each role goes to the nearest willing handler at or above the graphic, so the three may
    // differ: a button inside a scroll view can take the press while the view takes drag and
    // wheel. The search ends at the root canvas.
    for (Transform* t = &hit.graphic->transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            Component* c = comp.get();
            if (!c->Alive() || !c->isActiveAndEnabled()) continue;
            PointerHandler* h = Handler(c);
            if (!h) continue;
            if (!hit.press && h->HandlesPress()) hit.press = c;
            if (!hit.drag && h->HandlesDrag()) hit.drag = c;
            if (!hit.scroll && h->HandlesScroll()) hit.scroll = c;
        }
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return hit;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    Vec2 pos;
    if (pointerId == kMousePointerId) {
        pos = input_.mousePosition();
    } else if (const Touch* t = input_.FindTouch(pointerId)) {
        pos = t->position;
    } else {
        return false;
    }
    // Several callers may ask about the same point in a frame, so answers are kept by frame,
    // position and interface version. When the slots run out, the oldest entry is overwritten.
    const int64_t frame = engine_.time().frameCount();
    for (const OverCache& c : overCache_)
        if (c.frame == frame && c.version == uiVersion_ && c.pos == pos) return c.over;
    OverCache& slot = overCache_[overNext_];
    overNext_ = (overNext_ + 1) % static_cast<int>(overCache_.size());
    slot = {frame, pos, uiVersion_, HitAt(pos).graphic != nullptr};
    return slot.over;
}

// ---------------------------------------------------------------- selection

Selectable* EventSystem::selected() const { return selected_.Get(); }

GameObject* EventSystem::currentSelectedGameObject() const {
    Selectable* s = selected_.Get();
    return s ? &s->gameObject() : nullptr;
}

void EventSystem::SetSelected(Selectable* s) { selected_ = s; }

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // An object without a Selectable clears the selection, as null does.
    selected_ = object ? object->GetComponent<Selectable>() : nullptr;
}

Selectable* EventSystem::UsableSelected() const {
    Selectable* s = selected_.Get();
    // A disabled control is hidden from the caller but stays in selected_, so it counts again if
    // it is enabled later.
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

// ---------------------------------------------------------------- the frame

void EventSystem::OnInput() {
    // Panels are settled before any pointer is handled, so this frame's hits already see which
    // ones are covered.
    SettleModals();
    if (input_.screenVersion() != seenScreen_) {
        seenScreen_ = input_.screenVersion();
        LayoutAll();
    }

    for (Pointer& p : pointers_) p.seen = false;
    for (int i = 0; i < input_.touchCount(); ++i) {
        const Touch& t = input_.GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: Down(t.fingerId, t.position); break;
            case TouchPhase::Moved: Move(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Up(t.fingerId, t.position, false); break;
            case TouchPhase::Canceled: Up(t.fingerId, t.position, true); break;
        }
        // A stationary finger does nothing but this: without the mark it would be cancelled below.
        // A lifted one has already freed its slot and is not found.
        if (Pointer* p = FindPointer(t.fingerId)) p->seen = true;
    }
    // When the mouse produces touches, or touches drive the mouse, the loop above has handled the
    // press; taking it here too would deliver it twice.
    const bool mouseIsPointer = !input_.mouseSimulatesTouch() && !input_.mouseDrivenByTouch();
    if (mouseIsPointer) {
        const Vec2 pos = input_.mousePosition();
        // Down, move and up are tested in this order, so a press and release within one frame
        // still makes a click.
        if (input_.GetMouseButtonDown(0)) Down(kMousePointerId, pos);
        if (input_.GetMouseButton(0) && input_.mouseDelta() != Vec2(0.f)) Move(kMousePointerId, pos);
        if (input_.GetMouseButtonUp(0)) Up(kMousePointerId, pos, false);
        if (Pointer* p = FindPointer(kMousePointerId)) p->seen = true;
    }
    // A pointer whose finger vanished without a lift (a backend switched sources): cancel it.
    for (Pointer& p : pointers_)
        if (p.active && !p.seen) Up(p.id, p.lastPos, true);

    if (input_.mouseScrollDelta() != Vec2(0.f)) {
        const UiHit hit = HitAt(input_.mousePosition());
        if (PointerHandler* h = Handler(hit.scroll)) h->OnScroll(input_.mouseScrollDelta());
    }

    Navigate();
}

EventSystem::Pointer* EventSystem::FindPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.active && p.id == id) return &p;
    return nullptr;
}

void EventSystem::EndPressLook(Pointer& p) {
    if (!p.pressedLook) return;
    p.pressedLook = false;
    if (auto* s = dynamic_cast<Selectable*>(p.press.Get())) {
        // The count covers several pointers on one control: with two fingers on a button, lifting
        // one leaves 1 and the button still looks pressed. pressedLook makes sure each pointer
        // gives back its share only once.
        s->pressCount_ = std::max(0, s->pressCount_ - 1);
        if (s->pressCount_ == 0) s->pointerInside_ = false;
    }
}

void EventSystem::Down(int id, Vec2 pos) {
    // A second press under an id that is still down cancels the first, so its handlers get their
    // release.
    if (FindPointer(id)) Up(id, pos, true);
    Pointer* p = nullptr;
    for (Pointer& slot : pointers_)
        if (!slot.active) {
            p = &slot;
            break;
        }
    // With every slot in use the press is dropped; its later moves and release find no pointer and
    // are ignored too.
    if (!p) return;
    *p = Pointer{};
    p->active = true;
    p->seen = true;
    p->id = id;
    p->pressPos = p->lastPos = pos;

    const UiHit hit = HitAt(pos);
    if (!hit.graphic) {
        // The pointer belongs to the world until it is released, even if it passes over the
        // interface meanwhile.
        p->world = true;
        if (worldHook_) {
            const WorldPointerHook hook = worldHook_;  // the hook may replace itself
            hook({WorldPointerEvent::Phase::Down, id, pos, false});
        }
        return;
    }
    p->press = hit.press;
    p->drag = hit.drag;
    if (auto* s = dynamic_cast<Selectable*>(hit.press)) {
        // Decided at the press: a control that becomes interactable while the finger is down does
        // not click on release. It still gets OnPointerDown and OnPointerUp either way.
        p->clickable = s->IsInteractable();
        if (p->clickable) {
            ++s->pressCount_;
            s->pointerInside_ = true;
            p->pressedLook = true;
        }
    } else {
        p->clickable = hit.press != nullptr;
    }
    const PointerEvent ev{id, pos, pos, Vec2(0.f)};
    if (PointerHandler* h = Handler(p->press.Get())) h->OnPointerDown(ev);
    // Such a handler begins its drag at once, and Move then skips the distance test. The handle is
    // read again because OnPointerDown may have destroyed the component.
    if (PointerHandler* d = Handler(p->drag.Get()); d && d->DragsFromPress()) {
        p->dragging = true;
        d->OnBeginDrag(ev);
    }
}

void EventSystem::Move(int id, Vec2 pos) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    const Vec2 delta = pos - p->lastPos;
    p->lastPos = pos;
    if (p->world) return;
    if (p->pressedLook)
        if (auto* s = dynamic_cast<Selectable*>(p->press.Get())) s->pointerInside_ = s->rectTransform().ContainsScreenPoint(pos);
    const PointerEvent ev{id, pos, p->pressPos, delta};
    // The distance is measured from the press point, not summed along the path, so a finger
    // trembling in place does not start a drag.
    if (!p->dragging && p->drag && glm::length(pos - p->pressPos) >= dragThreshold) {
        p->dragging = true;
        // When one component takes both press and drag, it keeps its press and can still be
        // clicked on release.
        if (p->press.Get() != p->drag.Get()) {
            // The drag belongs to the scroll view: the control under the finger does not click.
            EndPressLook(*p);
            if (PointerHandler* h = Handler(p->press.Get())) h->OnPointerUp(ev);
            p->press.Reset();
            p->clickable = false;
        }
        if (PointerHandler* d = Handler(p->drag.Get())) d->OnBeginDrag(ev);
    }
    if (p->dragging)
        if (PointerHandler* d = Handler(p->drag.Get())) d->OnDrag(ev);
}

void EventSystem::Up(int id, Vec2 pos, bool canceled) {
    Pointer* slot = FindPointer(id);
    if (!slot) return;
    Pointer p = *slot;  // free the slot first: handlers may press again
    slot->active = false;
    EndPressLook(p);
    if (p.world) {
        if (worldHook_) {
            const WorldPointerHook hook = worldHook_;
            hook({WorldPointerEvent::Phase::Up, id, pos, canceled});
        }
        return;
    }
    const PointerEvent ev{id, pos, p.pressPos, pos - p.lastPos};
    // Handlers hear the end of the drag first, then the release, then the click if there is one.
    if (p.dragging)
        if (PointerHandler* d = Handler(p.drag.Get())) d->OnEndDrag(ev);
    if (PointerHandler* h = Handler(p.press.Get())) h->OnPointerUp(ev);
    if (canceled || !p.clickable) return;
    Component* press = p.press.Get();  // again: the handlers above may have destroyed it
    // The hit is tested again after those handlers, so sliding off the control, or a panel now
    // lying over it, prevents the click.
    if (press && HitAt(pos).press == press)
        if (PointerHandler* h = Handler(press)) h->OnPointerClick(ev);
}

void EventSystem::OnSceneUnloading() {
    // Fingers that stay down across the load belong to nothing of the new scene.
    for (Pointer& p : pointers_)
        if (p.active) {
            // The slot itself stays active, so the finger keeps its id without any target: its
            // moves and release call no handler and no world hook.
            EndPressLook(p);
            p.press.Reset();
            p.drag.Reset();
            p.dragging = false;
            p.clickable = false;
            p.world = false;
        }
    selected_.Reset();
}

// ---------------------------------------------------------------- navigation

void EventSystem::Navigate() {
    if (keysTaken()) {
        // Forgetting the held direction makes the next one count as a fresh press that moves at
        // once.
        navHeld_ = false;
        return;
    }
    if (input_.GetButtonDown("Cancel") && PressCancel()) {
        navHeld_ = false;
        return;
    }
    if (input_.GetKeyDown(Key::Tab)) {
        const bool back = input_.GetKey(Key::LeftShift) || input_.GetKey(Key::RightShift);
        if (Selectable* next = TabNeighbour(UsableSelected(), back)) SetSelected(next);
        return;
    }
    const float h = input_.GetAxisRaw("Horizontal");
    const float v = input_.GetAxisRaw("Vertical");
    const bool moving = std::max(std::fabs(h), std::fabs(v)) >= navigationThreshold;
    const bool submit = input_.GetButtonDown("Submit");
    if (!moving) navHeld_ = false;
    if (!moving && !submit) return;
    // A panel opened over the selected control (or it went away): start again in what is on top.
    Selectable* cur = UsableSelected();
    if (!cur || !Reachable(*cur)) {
        if (Selectable* d = DefaultSelection()) SetSelected(d);
        // A direction still held from this first press waits for repeatDelay before it moves the
        // selection. A lone submit leaves navHeld_ false, so the next direction acts immediately.
        navHeld_ = moving;
        navDir_ = std::fabs(h) >= std::fabs(v) ? (h > 0 ? MoveDirection::Right : MoveDirection::Left)
                                              : (v > 0 ? MoveDirection::Up : MoveDirection::Down);
        navNext_ = engine_.time().unscaledTime() + repeatDelay;
        return;  // the first press only shows where the selection is
    }
    if (moving) {
        // The stronger axis wins and a tie goes to the horizontal one: h = 0.6 with v = -0.8 moves
        // down.
        const MoveDirection dir = std::fabs(h) >= std::fabs(v) ? (h > 0 ? MoveDirection::Right : MoveDirection::Left)
                                                               : (v > 0 ? MoveDirection::Up : MoveDirection::Down);
        const double now = engine_.time().unscaledTime();
        const bool first = !navHeld_ || dir != navDir_;
        if (first || now >= navNext_) {
            navHeld_ = true;
            navDir_ = dir;
            // A held direction moves at once, again after repeatDelay, and then at intervals of
            // repeatRate. Changing direction starts the sequence over.
            navNext_ = now + (first ? repeatDelay : repeatRate);
            MoveSelection(dir);
        }
    }
    // This runs after the move, so a submit in the same frame goes to the newly selected control.
    if (submit)
        if (Selectable* s = UsableSelected(); s && s->IsInteractable()) s->OnSubmit();
}

bool EventSystem::Reachable(const Selectable& s) const {
    if (!s.isActiveAndEnabled() || !s.IsInteractable()) return false;
    const Rect r = s.rectTransform().ScreenRect();
    const Vec2 screen = input_.screenSize();
    const Vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;
    // Only the centre is probed: a control whose centre is off screen, masked or under another
    // panel is not reachable, even if an edge still shows.
    return HitAt(c).press == &s;
}

namespace {
// Reading order: rows top to bottom (within a few pixels counts as one row), then left to right.
bool ReadsBefore(const Rect& a, const Rect& b) {
    if (std::fabs(a.max.y - b.max.y) > 8.f) return a.max.y > b.max.y;
    return a.min.x < b.min.x;
}
}  // namespace

Selectable* EventSystem::TabNeighbour(Selectable* from, bool backwards) const {
    std::vector<Selectable*> order;
    for (Selectable* s : selectables_)
        if (s->navigable && Reachable(*s)) order.push_back(s);
    if (order.empty()) return nullptr;
    std::sort(order.begin(), order.end(), [](const Selectable* a, const Selectable* b) {
        return ReadsBefore(a->rectTransform().ScreenRect(), b->rectTransform().ScreenRect());
    });
    const auto it = std::find(order.begin(), order.end(), from);
    // With no usable starting point, Tab begins at the first control and Shift+Tab at the last.
    if (it == order.end()) return backwards ? order.back() : order.front();
    const size_t i = static_cast<size_t>(it - order.begin()), n = order.size();
    // Both directions wrap round. Going back from the first of three gives (0 + 3 - 1) % 3 = 2,
    // the last; adding n first keeps the unsigned index from dropping below zero.
    return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

Selectable* EventSystem::DefaultSelection() const {
    // The preferred control is used only if it can be reached now; otherwise the first reachable
    // one in reading order is taken.
    if (GameObject* o = firstSelected.Get())
        if (auto* s = o->GetComponent<Selectable>(); s && s->navigable && Reachable(*s)) return s;
    Selectable* best = nullptr;
    for (Selectable* s : selectables_) {
        if (!s->navigable || !Reachable(*s)) continue;
        if (!best || ReadsBefore(s->rectTransform().ScreenRect(), best->rectTransform().ScreenRect())) best = s;
    }
    return best;
}

bool EventSystem::PressCancel() {
    // Newest first; a way back that cannot be tapped now (hidden under another panel) is skipped.
    std::vector<CancelButton*> order = cancels_;
    std::sort(order.begin(), order.end(), [](const CancelButton* a, const CancelButton* b) {
        return a->sequence() > b->sequence();
    });
    for (CancelButton* c : order) {
        if (!c->isActiveAndEnabled()) continue;
        Button* b = c->button.Get();
        if (!b || !Reachable(*b)) continue;
        // Only the first reachable button is tried. If its Press returns false, Navigate carries
        // on with the other keys of the frame.
        return b->Press();
    }
    return false;
}

void EventSystem::MoveSelection(MoveDirection dir) {
    Selectable* cur = UsableSelected();
    if (!cur) return;
    // The control is asked first; if it uses the direction itself, the selection stays where it
    // is.
    if (cur->OnMove(dir)) return;
    if (Selectable* next = FindNeighbour(*cur, dir)) SetSelected(next);
}

Selectable* EventSystem::FindNeighbour(Selectable& from, MoveDirection dir) const {
    const Vec2 origin = from.rectTransform().ScreenRect().center();
    const Vec2 d = DirectionVector(dir);
    struct Candidate {
        float score;
        Selectable* s;
    };
    std::vector<Candidate> candidates;
    for (Selectable* s : selectables_) {
        if (s == &from || !s->navigable || !s->IsInteractable()) continue;
        const Vec2 to = s->rectTransform().ScreenRect().center() - origin;
        const float along = glm::dot(to, d);
        // Drops controls behind or exactly beside the starting one. It also drops one with the
        // same centre, which would divide by zero below.
        if (along <= 0.f) continue;
        // Favour controls straight ahead and near: the cosine over the distance.
        candidates.push_back({along / glm::dot(to, to), s});
    }
    // With the best first, the costly HitAt below runs only until one candidate passes.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.score > b.score;
    });
    // Skip controls hidden behind other panels: only one the player could tap is reachable.
    for (const Candidate& c : candidates)
        if (HitAt(c.s->rectTransform().ScreenRect().center()).press == c.s) return c.s;
    return nullptr;
}

// ---------------------------------------------------------------- animation

void EventSystem::OnAnimate(float /*dt*/, float unscaledDt) {
    if (moving_.empty()) return;
    // A scroll view that starts moving during a Tick is appended and waits for the next frame.
    // Entries are reached by index because that append may move the list's storage.
    const size_t n = moving_.size();
    for (size_t i = 0; i < n; ++i) {
        ScrollRect* s = moving_[i].Get();
        if (!s) continue;
        if (!s->isActiveAndEnabled() || !s->Tick(unscaledDt)) {
            // Looked up again because Tick may have destroyed the view. Clearing the flag lets
            // StartMoving list it anew.
            if (ScrollRect* again = moving_[i].Get()) again->moving_ = false;
            moving_[i].Reset();
        }
    }
    // Finished and destroyed views are removed only after the loop, so the indices above stay
    // valid.
    std::erase_if(moving_, [](const Ref<ScrollRect>& r) { return !r; });
}

}  // namespace engine::ui
