#pragma once
// The layout rectangle of an interface object.
//
// Conventions:
//   - Units are canvas units: pixels divided by the canvas scale factor (see Canvas.h).
//   - The rectangle is laid out in its parent's rectangle: the anchors (0..1 of the parent's size)
//     pick a point or a box in the parent; the object's size is the anchor box plus sizeDelta; its
//     pivot (0..1 of its own size) sits at anchoredPosition from the anchor point (the anchor box
//     interpolated at the pivot). With both anchors at (0.5, 0.5), anchoredPosition is the offset
//     from the parent's centre and sizeDelta is the size.
//   - ScreenRect() is in pixels, origin at the bottom-left of the screen, y up.
//   - The object's Transform carries the same placement: localPosition (x, y) is the pivot's offset
//     from the parent's pivot, and transform().position() of an object on a screen canvas is its
//     pivot in screen pixels. So tweens may move either anchoredPosition or the transform; moving
//     the transform is picked up here. localScale scales the rectangle about the pivot; rotation is
//     honoured by taking the bounding box.
//   - A new RectTransform on an object at the local origin places it at anchoredPosition (0, 0); an
//     object its builder already moved keeps its place. Give every interface object a RectTransform
//     (RectOf() adds one); an object without one counts as a zero-size rectangle at its origin.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    /// Lower-left and upper-right corners relative to the anchor box (the "insets" of a stretched
    /// rectangle: offsetMin = (left, bottom), offsetMax = (-right, -top)).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    /// Width and height in canvas units.
    Vec2 RectSize() const;
    /// The rectangle in the object's own space, relative to the pivot.
    Rect LocalRect() const;
    /// The rectangle on screen in pixels (bounding box when rotated).
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 p) const { return ScreenRect().Contains(p); }

    /// The nearest canvas above (or on) this object, and the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    void Awake() override;

    /// Re-places this object and every interface object below it after a size change above.
    void Relayout();
    /// ScreenRect without bringing the canvas layout up to date first (for bulk passes that did).
    Rect ScreenRectNoLayout() const;

private:
    friend class Canvas;
    friend class ScrollRect;
    RectTransform* ParentRect() const;
    Vec2 AnchorOffset() const;
    void EnsureInit() const;
    void Absorb() const;
    void Sync();
    void Changed(bool sizeOrPivot);
    void EnsureLayout() const;

    Vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, sizeDelta_{100.f};
    // The placement truth is anchoredPos_; the transform's local x, y is kept equal to
    // anchoredPos_ + anchorOffset_, and a transform moved from outside is read back.
    mutable Vec2 anchoredPos_{0.f};
    mutable Vec2 syncedLocal_{0.f};
    mutable Vec2 anchorOffset_{0.f};
    mutable HandleId syncedParent_{};
    mutable bool init_ = false;
};

/// The object's RectTransform, added if it has none.
RectTransform& RectOf(GameObject& object);

}  // namespace engine::ui
