#pragma once
// The transport HUD's guidance for the played level: a TransportGuide on the level that leads
// from the car (or the driver on foot) to the jeep's bay, each on-foot marker and its way back, the
// forklift's pallet and its square, then the truck, whichever comes first and is open.
#include "platform/engine/GameObject.h"
#include "scenes/TransportLevelContent.h"

namespace velmorin {

/// `car` is the level's own vehicle, `jeep` the first vehicle of a two-vehicle level (or null),
/// `truck` the truck's root. Call once the level's on-foot parts and lift are built.
void BuildTransportGuidance(const TransportLevelSite& site, const TransportLevel& L, engine::GameObject& level,
                            engine::GameObject& car, engine::GameObject* jeep, engine::GameObject& truck);

}  // namespace velmorin
