#pragma once
// Feeds the HUD's guide (world::hud::Guide) the level's next goal and what the player moves. The
// goals stand in the level's order (the jeep's bay, each on-foot marker and its way back, the
// truck); the first whose condition holds is the one shown. While the driver is out on foot only
// the on-foot goals count, and the guide follows the person; otherwise it follows the first active
// vehicle.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "world/Hud.h"

namespace velmorin {

class TransportGuide : public engine::Component {
public:
    struct Goal {
        engine::Vec3 at{0.f};
        /// A goal that moves (a pallet): its place is this object's, while it is there.
        engine::Ref<engine::GameObject> track;
        /// True while this goal is the one to make for (its marker shows, its vehicle drives).
        std::function<bool()> open;
        bool onFoot = false;
    };
    engine::Ref<world::hud::Guide> guide;
    std::vector<Goal> goals;
    engine::Ref<engine::GameObject> person;
    std::vector<engine::Ref<engine::GameObject>> vehicles;

    void Update() override;
};

}  // namespace velmorin
