#pragma once
// A button that loads a scene, reloads this one or opens a web page after a short delay, with a
// sound and a screen transition. It first sets the time scale back to 1, so it works from a paused
// game too.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Statics.h"
#include "platform/engine/audio/AudioClip.h"

namespace velmorin {

class KRTLoadLevel final : public engine::Component {
public:
    /// Seconds between the press and the load.
    float loadDelay = 1;
    std::string urlName;
    std::string levelName;
    engine::AudioClipPtr soundLoad;
    std::string soundSourceTag = "GameController";
    /// The object whose audio source plays soundLoad; the one tagged soundSourceTag when unset.
    engine::Ref<engine::GameObject> soundSource;
    /// Template of the screen transition created at the press.
    std::string transition;

    void Start() override;
    void OnDestroy() override;

    /// True from a press that loads a scene behind its transition until that load: a pause then
    /// would stop the delay with the transition covering every button, so the runner does not
    /// pause meanwhile.
    static bool LoadPending() { return pending_.Get(); }

    void LoadLevel();
    void RestartLevel();
    void LoadURL();
    void ExecuteLoadLevel();
    void ExecuteRestartLevel();
    void ExecuteLoadURL();

private:
    void Press(bool withTransition);

    static inline engine::RunStatic<bool> pending_{false};
    bool pressed_ = false;
};

}  // namespace velmorin
