#pragma once
// The ear of the scene. The static part is the global listener (master volume and pause, shared by
// every source); the component marks the object (usually the camera) that hears positioned sound.
#include "platform/engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    /// Master volume 0..1 of the running engine.
    static float volume();
    static void SetVolume(float volume);
    /// Global pause: sources keep their position and report not playing until it ends.
    static bool pause();
    static void SetPause(bool paused);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
