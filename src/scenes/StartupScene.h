#pragma once
#include "platform/engine/Engine.h"

namespace velmorin {

/// The start-up scene (build index 4): sets the device profile, starts analytics, stores the game
/// id, and shows a loading screen that moves on to the main menu.
void BuildStartupScene(engine::Engine& e);

/// Seconds the start-up loading screen shows before the main menu loads.
inline constexpr float kStartupLoadDelay = 7.f;

}  // namespace velmorin
