#pragma once
// Routes input to the interface widgets, once per frame in the input phase (after engine::Input
// has applied the frame's events, before any Update).
//
// Pointers (every touch, and the mouse when it is not already standing in for a touch):
//   - A press goes to the topmost raycast-target graphic under the pointer: overlay canvases above
//     camera canvases, then higher sorting order, then later siblings and children on top. Only
//     active, enabled graphics under an enabled screen canvas take part; canvas groups that do not
//     block raycasts and rect masks that do not contain the point let the pointer through.
//   - From the hit graphic, the press goes to the first enabled widget up the hierarchy that
//     handles presses (a button, a slider); drags go to the first that handles drags (a scroll view,
//     a slider). A drag that starts on a button inside a scroll view (the pointer moves
//     dragThreshold pixels) scrolls the view and cancels the button's click.
//   - A button clicks once, on release, when the release is over the same button, and only if it
//     was interactable at the press and is active and interactable at the release.
//   - A press that hits no widget goes to the world pointer hook (below), and so does its release.
// Keyboard / gamepad: the selected control moves to the nearest reachable control in the direction
// of the "Horizontal" / "Vertical" axes (first step at once, then repeating while held); "Submit"
// presses the selected control. Pointer presses do not change the selection. With nothing usable
// selected (nothing yet, or the selected control is hidden or behind a panel that opened over it),
// a move or Submit selects firstSelected when a player could tap it, else the first control in
// reading order (top to bottom, left to right) that a player could tap. Tab (Shift+Tab) steps
// through the reachable controls in reading order, wrapping round. "Cancel" presses the
// way back of the panel on top (see CancelButton).
// Everything runs on unscaled time, so panels work while the game is paused.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Handles.h"
#include "platform/engine/System.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiTypes.h"

namespace engine {
class Engine;
class Component;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Graphic;
class Canvas;
class CancelButton;
class ModalPanel;
class ScrollRect;

/// A press (or the release of a press) that hit no interface widget.
struct WorldPointerEvent {
    enum class Phase { Down, Up };
    Phase phase = Phase::Down;
    /// Finger id, or kMousePointerId.
    int pointerId = kMousePointerId;
    /// Pixels, origin bottom-left.
    Vec2 screenPosition{0.f};
    /// For Up: the touch was canceled rather than lifted.
    bool canceled = false;
};

/// Set by the physics side: cast a ray from the main camera through screenPosition and call
/// OnMouseDown on the components of the collider's object that it hits (on Phase::Down).
using WorldPointerHook = std::function<void(const WorldPointerEvent&)>;

/// What is under a screen point.
struct UiHit {
    /// The topmost raycast-target graphic, or null when the point is over no widget.
    Graphic* graphic = nullptr;
    /// The widget a press there goes to (it may not be interactable), or null.
    Component* press = nullptr;
    Component* drag = nullptr;
    Component* scroll = nullptr;
};

class EventSystem final : public System {
public:
    explicit EventSystem(Engine& engine);

    /// The event system of the running engine, created on first use (canvases create it).
    static EventSystem& Get();
    /// The event system of the running engine if one exists, else null.
    static EventSystem* Find();

    /// Pixels a pointer must move before a press becomes a drag.
    float dragThreshold = 10.f;
    /// Navigation repeat while a direction is held: first repeat after repeatDelay seconds, then
    /// every repeatRate seconds (real time).
    float repeatDelay = 0.5f;
    float repeatRate = 0.1f;
    /// Axis value that counts as a navigation move.
    float navigationThreshold = 0.5f;
    /// Selected by the first navigation move when nothing is selected.
    Ref<GameObject> firstSelected;

    UiHit HitAt(Vec2 screenPosition) const;
    /// The mouse pointer (which follows the first touch) is over a raycast-target widget.
    bool IsPointerOverUI() const { return IsPointerOverUI(kMousePointerId); }
    /// The given finger (or kMousePointerId) is over a raycast-target widget; false for a finger
    /// that is not on the screen.
    bool IsPointerOverUI(int pointerId) const;

    Selectable* selected() const;
    GameObject* currentSelectedGameObject() const;
    void SetSelected(Selectable* selectable);
    /// Selects the object's Selectable; null (or an object without one) clears the selection.
    void SetSelectedGameObject(GameObject* object);

    /// While `taker` lives and holds them, keys and pad buttons are its alone: no navigation,
    /// Submit or Cancel (a controls screen waiting for the key to bind). Pointers work as ever.
    void TakeKeys(Component& taker) { keysTaker_ = &taker; }
    void ReleaseKeys(const Component& taker) {
        if (keysTaker_.Get() == &taker) keysTaker_.Reset();
    }
    bool keysTaken() const { return static_cast<bool>(keysTaker_); }

    void SetWorldPointerHook(WorldPointerHook hook) { worldHook_ = std::move(hook); }
    bool hasWorldPointerHook() const { return static_cast<bool>(worldHook_); }

    /// Brings every canvas up to date with the screen size.
    void LayoutAll() const;

    /// Live (active, enabled) graphics and canvases, in no particular order (for the renderer).
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<Selectable*>& selectables() const { return selectables_; }

    void OnInput() override;
    void OnAnimate(float dt, float unscaledDt) override;
    void OnSceneUnloading() override;

    // Called by the widgets themselves.
    void Register(Graphic* g);
    void Unregister(Graphic* g);
    void Register(Selectable* s);
    void Unregister(Selectable* s);
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(CancelButton* c);
    void Unregister(CancelButton* c);
    void Register(ModalPanel* m);
    void Unregister(ModalPanel* m);
    /// Order of showing for ways back and modal panels: later is on top.
    uint64_t NextCancelSequence() { return ++cancelSequence_; }
    /// Shows only the modal panel shown last (and what holds it); covers the others.
    void SettleModals();
    const std::vector<ModalPanel*>& modals() const { return modals_; }
    /// A player could tap the control now: shown, interactable and the topmost widget at its centre.
    bool Reachable(const Selectable& s) const;
    /// Presses the way back of the panel on top; false when there is none.
    bool PressCancel();
    /// A scroll view in motion is ticked each frame until it settles.
    void StartMoving(ScrollRect* scroll);

private:
    struct Pointer {
        bool active = false;
        int id = 0;
        Vec2 pressPos{0.f}, lastPos{0.f};
        Ref<Component> press, drag;
        bool dragging = false;
        bool clickable = false;
        bool pressedLook = false;
        bool world = false;
        bool seen = false;
    };

    Pointer* FindPointer(int id);
    void Down(int id, Vec2 pos);
    void Move(int id, Vec2 pos);
    void Up(int id, Vec2 pos, bool canceled);
    void EndPressLook(Pointer& p);
    void Navigate();
    void MoveSelection(MoveDirection dir);
    Selectable* UsableSelected() const;
    Selectable* FindNeighbour(Selectable& from, MoveDirection dir) const;
    /// firstSelected when reachable, else the first reachable control in reading order.
    Selectable* DefaultSelection() const;
    /// The reachable control after (before) `from` in reading order, wrapping round.
    Selectable* TabNeighbour(Selectable* from, bool backwards) const;

    Input& input_;
    std::vector<Graphic*> graphics_;
    std::vector<Selectable*> selectables_;
    std::vector<Canvas*> canvases_;
    std::vector<CancelButton*> cancels_;
    std::vector<ModalPanel*> modals_;
    uint64_t cancelSequence_ = 0;
    std::vector<Ref<ScrollRect>> moving_;
    std::array<Pointer, Input::kMaxTouches + 1> pointers_{};
    WorldPointerHook worldHook_;
    Ref<Selectable> selected_;
    Ref<Component> keysTaker_;
    uint32_t seenScreen_ = 0;
    uint64_t uiVersion_ = 0;

    bool navHeld_ = false;
    MoveDirection navDir_ = MoveDirection::Left;
    double navNext_ = 0;

    struct OverCache {
        int64_t frame = -1;
        Vec2 pos{0.f};
        uint64_t version = 0;
        bool over = false;
    };
    mutable std::array<OverCache, 4> overCache_{};
    mutable int overNext_ = 0;
};

}  // namespace engine::ui
