#include "jam/PathPoints.h"

#include "jam/Car.h"
#include "jam/JamContacts.h"

namespace velmorin {

// Staying (not entering) marks the road taken, so a car that has just come in still sees whether
// someone else was already on it.
void PathPoints::OnTriggerStay(engine::Collider& other) {
    if (jam::BodyObject(other).GetComponent<Car>()) startMove = false;
}

void PathPoints::OnTriggerExit(engine::Collider& other) {
    if (jam::BodyObject(other).GetComponent<Car>()) startMove = true;
}

}  // namespace velmorin
