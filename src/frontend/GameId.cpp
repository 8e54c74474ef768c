/*
 * Logs the scene's gameid and writes it to the preferences on Awake.
 */
#include "frontend/GameId.h"

#include "platform/engine/Console.h"
#include "state/Constants.h"

namespace velmorin {

void GameId::Awake() {
    engine::Log(gameid);
    Constants::SetPrefstring("GameId", gameid);
}

}  // namespace velmorin
