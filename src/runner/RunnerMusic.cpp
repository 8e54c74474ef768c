/*
 * Asks the sound manager for the track; without a manager, nothing plays.
 */
#include "runner/RunnerMusic.h"

#include "state/SoundsManager.h"

namespace velmorin {

void RunnerMusic::Start() {
    if (SoundsManager* sm = SoundsManager::Get()) sm->PlayMusic_Game(track);
}

}  // namespace velmorin
