#pragma once
// The offroad HUD canvas ("OffroadHud") with its UiManager_Offroad: level, coins, clock, pause,
// reset, the start effect, the parking progress image, and the pause, complete and fail panels
// with the time-up banner, each wired to the manager's operations.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class UiManager_Offroad;

struct OffroadHudParts {
    engine::GameObject* canvas = nullptr;
    UiManager_Offroad* ui = nullptr;
    /// The countdown's clock text and the time-up message (its parent is the banner).
    engine::ui::Text* clock = nullptr;
    engine::ui::Text* timeUp = nullptr;
};

/// Builds the HUD; `vehicleCamera` carries the chase camera (the reset button's `cam`).
OffroadHudParts BuildOffroadHud(engine::Engine& e, engine::GameObject* vehicleCamera);

}  // namespace velmorin
