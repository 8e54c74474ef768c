#pragma once
// The first scene of the game (build index 0): the privacy panel and the splash, and the objects
// that live for the whole run (sound manager, ad manager, device checker).
#include "platform/engine/Engine.h"

namespace velmorin {

/// Scene name of the first screen.
inline constexpr const char* kFirstSceneName = "AdsConsentFirst";

void BuildFirstScene(engine::Engine& engine);

}  // namespace velmorin
