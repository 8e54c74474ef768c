#pragma once
// On a passenger figure: reaching the taxi's boarding volume ("Pick") stops the walk, plays the
// getting-in animation and blacks the screen for a second, then the figure is gone and the next
// stop shows.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class Passenger_Sit : public engine::Component {
public:
    /// Shown once this passenger has boarded (the next stop).
    engine::Ref<engine::GameObject> Next_Point;

    void OnTriggerEnter(engine::Collider& other) override;
    void Seated();

private:
    bool boarding_ = false;
};

}  // namespace velmorin
