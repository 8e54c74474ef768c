#pragma once
// Scene registry (names and build indexes), scene loads at the end of the frame, background loads
// with progress, and level templates instantiated under a parent.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// A background scene load. Progress runs from 0 to 0.9 and holds there until activation is allowed;
/// the scene then replaces the current one at the end of that frame and progress becomes 1.
struct AsyncLoad {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string sceneName;
};

using SceneBuilder = std::function<void(Engine&)>;
/// Builds a template's objects under `root` (a fresh object named after the template).
using TemplateBuilder = std::function<void(Engine&, GameObject& root)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    /// Adds a scene at the next build index.
    int Register(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int BuildIndexOf(std::string_view name) const;
    const std::string& NameOf(int buildIndex) const;

    /// Requests a load at the end of this frame. Unknown scenes are logged and ignored (false).
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    /// Starts a background load; null (and a log line) for an unknown scene.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    /// Frames a background load takes to reach 0.9.
    void SetBackgroundLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    int loadCount() const { return loadCount_; }
    bool loadPending() const { return pendingIndex_ >= 0 || static_cast<bool>(async_); }

    /// Called after each scene load with the scene's name.
    std::vector<std::function<void(const std::string&)>> sceneLoaded;

    // Level templates ("resources").
    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    /// Builds the template under `parent` (or at the root); null with a log line when unknown.
    GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

private:
    friend class Engine;
    /// End-of-frame work: advance the background load and perform a due load.
    void ProcessFrameEnd();
    void PerformLoad(int index);

    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    Engine& engine_;
    std::vector<Entry> scenes_;
    std::unordered_map<std::string, TemplateBuilder> templates_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    int asyncIndex_ = -1;
    int asyncFrames_ = 0;
    int loadFrames_ = 3;
    int loadCount_ = 0;
};

}  // namespace engine
