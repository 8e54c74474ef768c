/*
 * Keeps the list of scenes, whose positions are their build indexes, and carries out load requests
 * at the end of the frame. LoadScene and LoadSceneAsync only check and record a request;
 * ProcessFrameEnd acts on it later through PerformLoad, a direct request going before a background
 * one. The caller of LoadSceneAsync shares the AsyncLoad object with the manager, reads its
 * progress there and can hold back activation through it.
 */
#include "platform/engine/Scenes.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace engine {

int SceneManager::Register(std::string name, SceneBuilder builder) {
    if (BuildIndexOf(name) >= 0) {
        LogError("scene \"" + name + "\" is registered twice; the first one stays");
        return BuildIndexOf(name);
    }
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives an empty name for an index out of range. The reference points into scenes_, so a later
// Register may invalidate it.
const std::string& SceneManager::NameOf(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= SceneCount()) return none;
    return scenes_[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::LoadScene(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("cannot load scene \"" + std::string(name) + "\": no scene of that name is built");
        return false;
    }
    // A later request in the same frame overwrites this one, so the last wins.
    pendingIndex_ = index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        LogError("cannot load scene at build index " + std::to_string(buildIndex) + ": there are " +
                 std::to_string(SceneCount()) + " scenes");
        return false;
    }
    pendingIndex_ = buildIndex;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("cannot load scene \"" + std::string(name) + "\" in the background: no scene of that name is built");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        LogError("cannot load scene at build index " + std::to_string(buildIndex) + " in the background");
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->sceneName = NameOf(buildIndex);
    asyncIndex_ = buildIndex;
    asyncFrames_ = 0;
    return async_;
}

void SceneManager::ProcessFrameEnd() {
    if (pendingIndex_ >= 0) {
        const int index = pendingIndex_;
        // Cleared before the load, so that a LoadScene call made while it runs is kept for the
        // next frame end.
        pendingIndex_ = -1;
        if (async_ && asyncIndex_ != index) async_.reset();  // the direct load replaces it
        PerformLoad(index);
        if (async_) {
            async_->progress = 1;
            async_->isDone = true;
            async_.reset();
        }
        return;
    }
    if (!async_) return;
    if (asyncFrames_ < loadFrames_) {
        ++asyncFrames_;
        // With the default of 3 frames, progress goes 0.3, 0.6, 0.9. The third frame also
        // activates the scene in this same call if that is allowed.
        async_->progress = 0.9f * static_cast<float>(asyncFrames_) / static_cast<float>(loadFrames_);
    }
    if (asyncFrames_ >= loadFrames_ && async_->allowSceneActivation) {
        // Taking the operation out first leaves async_ empty during the load, so a background load
        // started meanwhile is not marked done here.
        auto op = std::move(async_);
        PerformLoad(asyncIndex_);
        op->progress = 1;
        op->isDone = true;
    }
}

// Registering a name again replaces the earlier builder, unlike Register, which keeps the first.
void SceneManager::RegisterTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasTemplate(std::string_view name) const { return templates_.count(std::string(name)) > 0; }

}  // namespace engine
