#pragma once
// One per level object: runs the level's opening (animation camera or cut scene), the skip-by-video
// offer, and the all-enemies-down message.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class MediationHandler;

class LevelManagerTransport : public engine::Component {
public:
    /// The first one created in the scene.
    static inline engine::RunStatic<engine::Ref<LevelManagerTransport>> instane{};

    engine::Ref<MediationHandler> mediation;
    /// Element 0: the all-enemies-down message panel.
    std::vector<engine::Ref<engine::GameObject>> MsgPanel;
    /// The vehicle camera and the driving controls, hidden during the opening.
    engine::Ref<engine::GameObject> rcc_camera;
    engine::Ref<engine::GameObject> carControll;
    engine::Ref<engine::GameObject> anim_Camera;
    /// Seconds of the opening animation.
    float anim_time = 0;
    bool anim = false;
    bool cutscene = false;
    bool skip = false;
    bool justone = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void StartAnim();
    void Disable();
    void PanelOn();
    void panelok();
    void SkipOn();
    void ShowRewarded_skip();
    void WatchVideoToSkip();
    void Givereward();
    void Skipbutton();

    /// The fly-over is running: the vehicle camera and the driving controls stay off.
    bool openingRunning() const { return openingRunning_; }

private:
    bool openingRunning_ = false;
    bool openingDone_ = false;
};

}  // namespace velmorin
