#pragma once
// The intro cut scene of a transport level: it holds the vehicle camera and the driving controls off
// until it is closed (by the skip reward, by the level's time limit on openings, or by the scene),
// and offers a skip button after 5 s.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class CutSceneCamera : public engine::Component {
public:
    /// The first one created.
    static inline engine::RunStatic<engine::Ref<CutSceneCamera>> instance{};

    engine::Ref<engine::GameObject> rcc_camera;
    engine::Ref<engine::GameObject> carControll;
    /// A close request, served on the next frame.
    bool isdisable = false;
    /// The skip button; may be empty.
    engine::Ref<engine::GameObject> Skip;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Disable();
    void delay();

private:
    bool done_ = false;
};

}  // namespace velmorin
