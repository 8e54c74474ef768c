#pragma once
// A coloured image rectangle under `parent`, centred on one anchor point: the building block of
// on-screen control pads that packages build in code.
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace engine::ui {

GameObject& ImageWidget(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                        Color color);

/// How an on-screen control looks: its backing shape and colour, the icon drawn on it and the
/// icon's share of the control's short side. Pressed, the backing lights up (the control also
/// shrinks a little, as every pressed control does).
struct PadLook {
    Color back{0.12f, 0.13f, 0.17f, 0.55f};
    const char* shape = "circle";
    const char* icon = "";
    Color iconColor{1.f, 1.f, 1.f, 0.92f};
    float iconShare = 0.62f;
};

/// An ImageWidget with an icon child ("Icon", not a raycast target) in the look of an on-screen
/// control. `pressedTint` is the state tint a Selectable on it should use when pressed.
GameObject& PadWidget(Engine& e, const char* name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
                      const PadLook& look);
/// The pressed tint of PadWidget's backing: brighter and more opaque than at rest.
inline constexpr Color kPadPressedTint{2.4f, 2.4f, 2.4f, 1.5f};

}  // namespace engine::ui
