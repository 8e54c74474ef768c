#pragma once
#include "jam/PathPoints.h"
#include "platform/engine/Component.h"

namespace velmorin {

/// A yield point: a car arriving here waits half a second when the guarded road is taken.
class CheckParking : public engine::Component {
public:
    engine::Ref<PathPoints> associateObject;
};

}  // namespace velmorin
