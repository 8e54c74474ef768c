/*
 * Reads the active scene's index and loads that same index again.
 */
#include "runner/reload.h"

#include "platform/engine/Engine.h"

namespace velmorin {

void reload::RestartScene() {
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    scenes.LoadScene(scenes.activeSceneIndex());
}

}  // namespace velmorin
