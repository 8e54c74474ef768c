#pragma once
// A vehicle that joins the level later stands parked as a still copy until then; the copy goes the
// moment the real vehicle is switched on in its place.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class StandInCar : public engine::Component {
public:
    /// The parked copy; may be empty.
    engine::Ref<engine::GameObject> standIn;
    void OnEnable() override;
};

}  // namespace velmorin
