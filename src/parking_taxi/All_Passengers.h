#pragma once
// On a taxi stop's trigger volume: the object whose children are the stop's passengers.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class All_Passengers : public engine::Component {
public:
    engine::Ref<engine::GameObject> Passenger;
};

}  // namespace velmorin
