#pragma once
// The first vehicle of a two-vehicle transport level: an airport service jeep the player parks in
// its bay at the police post before the police car takes over, with the bay, the post's forecourt
// and a parked copy of the police car that stands in until the real one is switched on.
#include "platform/engine/GameObject.h"
#include "scenes/TransportLevels.h"

namespace velmorin {

/// Builds the jeep under `vehicles` (switched off; the level controller switches it on) and the bay
/// and forecourt under `level`. `policeCar` takes over once the jeep is parked, and `deliveryBay`
/// (the truck's bay, switched off here) comes on with it. Returns the jeep.
engine::GameObject& BuildHandover(engine::Engine& e, const TransportLevel& L, engine::GameObject& level,
                                  engine::GameObject& vehicles, engine::GameObject& policeCar,
                                  engine::GameObject& deliveryBay);

}  // namespace velmorin
