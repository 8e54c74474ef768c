#pragma once
// A mid-level cut scene: the vehicle is replaced by an animation (a fall) for 10 s and then put
// back at a new place.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class Level5CutScene : public engine::Component {
public:
    /// The last one created.
    static inline engine::RunStatic<engine::Ref<Level5CutScene>> instance{};
    engine::Ref<engine::GameObject> Animations_Fall;
    /// Where the vehicle is put.
    engine::Ref<engine::GameObject> transform_Pos;
    engine::Ref<engine::GameObject> Car;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Animation_End();
};

}  // namespace velmorin
