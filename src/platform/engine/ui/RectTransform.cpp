/*
 * Keeps an object's anchored position and its transform's local position in step, and derives
 * sizes and screen rectangles from the chain of parents. A setter first absorbs a move made
 * directly on the transform, then changes its field, then writes the transform again and re-places
 * the rectangles below if size, anchors or pivot changed. Writing before absorbing would overwrite
 * the outside move.
 */
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/ui/Canvas.h"

namespace engine::ui {

namespace {
HandleId ParentId(const Transform& t) { return t.parent() ? t.parent()->gameObject().Handle() : HandleId{}; }

// Stops at the first RectTransform on each branch, because Relayout carries on from there; objects
// without one are passed through.
void RelayoutBelow(GameObject& o) {
    for (GameObject* child : o.transform().children()) {
        if (!child->Alive()) continue;
        if (auto* rt = child->GetComponent<RectTransform>())
            rt->Relayout();
        else
            RelayoutBelow(*child);
    }
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

RectTransform& RectOf(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Recurses up to the rectangle that has no parent rectangle, whose size is its sizeDelta. In a
// parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give 780.
Vec2 RectTransform::RectSize() const {
    const RectTransform* p = ParentRect();
    return p ? (anchorMax_ - anchorMin_) * p->RectSize() + sizeDelta_ : sizeDelta_;
}

// The anchor point as seen from the parent's pivot. For a parent 800 wide with pivot 0.5, anchors
// at 0 give -400 and anchors at 1 give 400.
Vec2 RectTransform::AnchorOffset() const {
    const RectTransform* p = ParentRect();
    if (!p) return Vec2(0.f);
    const Vec2 ps = p->RectSize();
    const Vec2 parentMin = -p->pivot_ * ps;
    return parentMin + (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_) * ps;
}

void RectTransform::EnsureInit() const {
    if (init_) return;
    init_ = true;
    syncedParent_ = ParentId(transform());
    anchorOffset_ = AnchorOffset();
    Vec3 lp = transform().localPosition;
    // An object already placed by its builder keeps its place; one at the origin starts at its anchor.
    anchoredPos_ = Vec2(lp) == Vec2(0.f) ? Vec2(0.f) : Vec2(lp) - anchorOffset_;
    lp.x = anchoredPos_.x + anchorOffset_.x;
    lp.y = anchoredPos_.y + anchorOffset_.y;
    transform().localPosition = lp;
    syncedLocal_ = Vec2(lp);
}

// Compares the transform with what was last written to it. A direct move is measured against the
// offset of that write, so 10 units on the transform are 10 on the anchored position; after a
// change of parent the offset is worked out anew.
void RectTransform::Absorb() const {
    EnsureInit();
    const Vec2 local(transform().localPosition);
    const HandleId parent = ParentId(transform());
    if (!(parent == syncedParent_)) {
        // Re-parented: the transform kept its place, so the anchored position follows it.
        syncedParent_ = parent;
        anchorOffset_ = AnchorOffset();
        anchoredPos_ = local - anchorOffset_;
        syncedLocal_ = local;
    } else if (local != syncedLocal_) {
        // Moved through the transform (a tween of the position, for example).
        anchoredPos_ = local - anchorOffset_;
        syncedLocal_ = local;
    }
}

// z is left as it was; syncedLocal_ is recorded so that Absorb does not take this write for an
// outside move.
void RectTransform::Sync() {
    anchorOffset_ = AnchorOffset();
    Vec3 lp = transform().localPosition;
    lp.x = anchoredPos_.x + anchorOffset_.x;
    lp.y = anchoredPos_.y + anchorOffset_.y;
    transform().localPosition = lp;
    syncedLocal_ = Vec2(lp);
}

void RectTransform::Changed(bool sizeOrPivot) {
    Sync();
    // A plain move needs no pass below, since children are placed relative to this pivot and
    // travel with the transform.
    if (sizeOrPivot) RelayoutBelow(gameObject());
}

void RectTransform::Relayout() {
    Absorb();
    Sync();
    RelayoutBelow(gameObject());
}

void RectTransform::Awake() { Relayout(); }

Vec2 RectTransform::anchoredPosition() const {
    EnsureLayout();
    Absorb();
    return anchoredPos_;
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 mn, Vec2 mx) {
    if (!Finite(mn) || !Finite(mx)) return;
    Absorb();
    anchorMin_ = mn;
    anchorMax_ = mx;
    Changed(true);
}

void RectTransform::SetPivot(Vec2 v) {
    if (!Finite(v)) return;
    Absorb();
    pivot_ = v;
    Changed(true);
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (!Finite(v)) return;
    Absorb();
    sizeDelta_ = v;
    Changed(true);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (!Finite(v)) return;
    EnsureLayout();
    Absorb();
    anchoredPos_ = v;
    Changed(false);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.f) - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
    if (!Finite(v)) return;
    // offsetMin() has already absorbed outside moves. The upper corner stays put: with size 100,
    // pivot 0.5 and position 0, moving the lower corner from -50 to -30 gives size 80 and position
    // 10, so the upper one is still at 50.
    const Vec2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPos_ += d * (Vec2(1.f) - pivot_);
    Changed(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    if (!Finite(v)) return;
    // Here the lower corner stays, so the position moves by the pivot's share of the growth.
    const Vec2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPos_ += d * pivot_;
    Changed(true);
}

Rect RectTransform::LocalRect() const {
    const Vec2 size = RectSize();
    const Vec2 mn = -pivot_ * size;
    return {mn, mn + size};
}

Rect RectTransform::ScreenRect() const {
    EnsureLayout();
    return ScreenRectNoLayout();
}

Rect RectTransform::ScreenRectNoLayout() const {
    const Rect local = LocalRect();
    const Mat4 m = transform().LocalToWorld();
    const Vec2 corners[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    Rect r{Vec2(m * Vec4(corners[0], 0.f, 1.f)), Vec2(m * Vec4(corners[0], 0.f, 1.f))};
    // All four corners are needed, because under rotation any of them may be the extreme one.
    for (int i = 1; i < 4; ++i) {
        const Vec2 p(m * Vec4(corners[i], 0.f, 1.f));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

// Does not stop at the first canvas, so the last one found is the outermost.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::EnsureLayout() const {
    if (Canvas* c = rootCanvas()) c->EnsureLayout();
}

}  // namespace engine::ui
