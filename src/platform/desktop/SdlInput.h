#pragma once
// SDL events into the engine's input model: keys, the mouse, real multi-touch and game controllers
// (SDL's game-controller mapping, with hot-plug). Positions become pixels of the drawable with the
// origin at the bottom-left, as the input model and the interface layout use them.
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <cstdint>

#include "platform/engine/input/InputTypes.h"

namespace engine {
class Input;
}

namespace desktop {

/// Window size (screen coordinates) and drawable size (pixels), for converting positions.
struct PointerSpace {
    int windowWidth = 1, windowHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Starts SDL's controller support and opens the pads already plugged in; touches stop
    /// arriving twice (SDL would also send them as mouse events).
    void Start();

    /// Feeds one SDL event to `input`; true when it was an input event.
    bool Handle(const SDL_Event& event, engine::Input& input, const PointerSpace& space);

    /// Rumbles the active pad, if it can. False when there is no pad that rumbles.
    bool Rumble(float strength, int milliseconds);
    bool hasGamepad() const { return pad_ != nullptr; }

    /// The engine key for an SDL key, or Key::None.
    static engine::Key KeyOf(SDL_Keycode key);

private:
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID instance, engine::Input& input);
    int Finger(SDL_FingerID id, bool create);
    void ReleaseFinger(SDL_FingerID id);

    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    std::array<bool, engine::kGamepadButtonCount> padHeld_{};
    bool started_ = false;
    struct FingerSlot {
        bool used = false;
        SDL_FingerID id = 0;
    };
    std::array<FingerSlot, 10> fingers_{};
};

}  // namespace desktop
