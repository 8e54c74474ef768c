/*
 * Publishes the component in Awake, so ins is usable from then on.
 */
#include "transport/Big_Truck_Manager.h"

namespace velmorin {

void Big_Truck_Manager::Awake() { ins = engine::Ref<Big_Truck_Manager>(this); }

}  // namespace velmorin
