#pragma once
// The parking and taxi scene "GP_Parking_Taxi": the played level of data/levels/parking_taxi.json
// built on the world kit, its vehicle, the camera, the driving controls and the HUD.
#include "platform/engine/Engine.h"
#include "scenes/ParkingTaxiLevels.h"

namespace velmorin {

inline constexpr const char* kParkingTaxiSceneName = "GP_Parking_Taxi";

void BuildParkingTaxiScene(engine::Engine& e);
void BuildParkingTaxiSceneFrom(engine::Engine& e, const ParkingTaxiTable& table);

}  // namespace velmorin
