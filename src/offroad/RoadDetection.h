#pragma once
// A sensor on the vehicle: the first road it meets (a collider tagged "Road") takes the stunt
// parachute of the player's vehicle down.
#include "platform/engine/Component.h"

namespace velmorin {

class RoadDetection : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace velmorin
