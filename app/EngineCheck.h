#pragma once
// The screen `velmorin` shows while the game registers no scenes of its own: the desktop's demo
// yard (terrain, road, ramp, a car driving up and down) under the demo interface, with sound. PLAY
// switches the menu music on and off, SETTINGS plays the coin sound, the slider is the master
// volume and Esc quits. It proves window, renderer, text, input and sound work on this machine.
#include "platform/engine/Engine.h"

namespace velmorin::app {

inline constexpr const char* kEngineCheckScene = "EngineCheck";

/// Adds the engine-check scene at the next build index.
void RegisterEngineCheck(engine::Engine& engine);

}  // namespace velmorin::app
