#pragma once
// The countdown of the other parking and taxi levels: it stands wholly still (no counting, no
// display) while its static game-over flag is set; the HUD sets it when the level ends.
#include "parking_taxi/ParkingCountdown.h"

namespace velmorin {

class TimeControllerParking : public ParkingCountdown {
public:
    static inline engine::RunStatic<bool> isGameOver{false};

    void Start() override;
    void Update() override;
};

}  // namespace velmorin
