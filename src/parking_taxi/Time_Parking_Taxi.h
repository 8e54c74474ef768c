#pragma once
// The countdown of most parking and taxi levels; it also offers ten more seconds after a time-up.
#include "parking_taxi/ParkingCountdown.h"

namespace velmorin {

class Time_Parking_Taxi : public ParkingCountdown {
public:
    /// Ten seconds left, and the clock runs again.
    void starton_failtime();

protected:
    void TimeUpReported() override;
};

}  // namespace velmorin
