#pragma once
// Settings for a whole panel at once: fade it (alpha), switch its controls off (interactable) or
// let pointers pass through it (blocksRaycasts). Groups multiply / combine down the hierarchy
// unless a group ignores its parents.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    /// 0..1, multiplied into the colour of everything below.
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Combined over every enabled group on and above `object`.
    static float Alpha(const GameObject& object);
    static bool Interactable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);
};

/// Clips pointer hits (and drawing) below it to its own rectangle: a scroll view's viewport.
class RectMask final : public Component {};

}  // namespace engine::ui
