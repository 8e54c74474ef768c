#pragma once
// A vehicle that joins the level later stands parked as a still copy until then; the copy goes the
// moment the real vehicle is switched on in its place, and a short message says so.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "frontend/PANELOFF.h"

namespace velmorin {

class StandInCar : public engine::Component {
public:
    /// The parked copy; may be empty.
    engine::Ref<engine::GameObject> standIn;
    /// Tells the player which vehicle is theirs now; may be empty.
    engine::Ref<PANELOFF> announce;
    void OnEnable() override;
};

}  // namespace velmorin
