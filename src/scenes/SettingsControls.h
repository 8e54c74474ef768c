#pragma once
// The settings' controls screen (keys and pad buttons for driving and on foot).
#include "platform/engine/GameObject.h"

namespace velmorin {

/// Builds the screen on the menu canvas, over the settings panel; `openButton` opens it.
void BuildControlsScreen(engine::GameObject& canvas, engine::GameObject& openButton);

}  // namespace velmorin
