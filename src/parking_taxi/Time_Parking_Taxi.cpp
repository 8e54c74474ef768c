/*
 * Logs a reported time-up and revives the clock by refilling it and clearing the time-over and
 * paused flags.
 */
#include "parking_taxi/Time_Parking_Taxi.h"

#include "platform/engine/Console.h"

namespace velmorin {

void Time_Parking_Taxi::TimeUpReported() { engine::Log("after p failing"); }

void Time_Parking_Taxi::starton_failtime() {
    timeToCompleteLevel = 10.f;
    isTimeOver = false;
    isGamePaused = false;
}

}  // namespace velmorin
