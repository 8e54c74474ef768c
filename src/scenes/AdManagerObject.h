#pragma once
// The ad manager object with its four panels, as every scene that offers videos carries it. The
// first copy of a run stays for the whole run; a later scene's copy removes itself at once.
#include "platform/engine/Engine.h"

namespace velmorin {

/// Builds the ad manager object (a root with its own top-most canvas and the panels under it) with
/// the ad unit ids and application id of the build settings. Returns the root.
engine::GameObject& BuildAdManager(engine::Engine& engine);

}  // namespace velmorin
