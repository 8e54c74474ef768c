#pragma once
// A lot edge's road out: the path objects in order, and whether the road is free (no car in the
// edge volume).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class PathPoints : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    bool startMove = true;

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace velmorin
