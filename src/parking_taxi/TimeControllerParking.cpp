/*
 * Clears the shared game-over flag at the start, so one set by an earlier level's end does not
 * stop this countdown.
 */
#include "parking_taxi/TimeControllerParking.h"

namespace velmorin {

void TimeControllerParking::Start() {
    ParkingCountdown::Start();
    isGameOver = false;
}

void TimeControllerParking::Update() {
    if (isGameOver.Get()) return;
    Count();
}

}  // namespace velmorin
