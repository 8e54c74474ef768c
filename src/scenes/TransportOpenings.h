#pragma once
// How a transport level opens (a fly-over, a cut scene round the truck, or a service van driving up
// to the broken-down truck) and the crumbling edge the police car falls from.
#include "platform/engine/GameObject.h"
#include "scenes/TransportLevelContent.h"

namespace velmorin {

/// The level manager of `level` with its opening; `broken` is the truck the van opening films.
void BuildOpening(const TransportLevelSite& site, const TransportLevel& L, engine::GameObject& level,
                  engine::GameObject& vehicle, engine::GameObject& truck, engine::GameObject* broken);

/// The fall cut scene of a level that has one: the edge gives way, the car tumbles to the landing.
void BuildFall(const TransportLevelSite& site, const TransportLevel& L, engine::GameObject& level,
               engine::GameObject& vehicle);

}  // namespace velmorin
