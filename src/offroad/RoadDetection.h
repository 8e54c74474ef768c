#pragma once
// A sensor on the vehicle: the first road it meets (a collider tagged "Road") takes the stunt
// parachute of the player's vehicle down. A parachute that opens over a road the sensor is already
// on comes down too.
#include "platform/engine/Component.h"

namespace velmorin {

class RoadDetection : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace velmorin
