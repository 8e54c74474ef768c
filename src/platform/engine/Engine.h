#pragma once
// The engine runtime: owns the objects of the run, the clocks, timed calls, routines, scenes, the
// save store and the console, and runs the frame in one fixed order (see Engine::Step).
#include <filesystem>
#include <functional>
#include <memory>
#include <deque>
#include <queue>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/System.h"
#include "platform/engine/Time.h"

namespace engine {

class PrefStore;

struct EngineConfig {
    /// Folder of the save store and the log file. Empty: an in-memory store and no log file.
    std::filesystem::path userDataDir;
    std::string storeFileName = "prefs.db";
    std::string logFileName = "velmorin.log";
    bool echoConsole = true;
    bool captureConsole = false;
    /// Writes the initial contents into a store that has just been created.
    std::function<void(PrefStore&)> seedFreshStore;
    /// The game's keys: what a damaged store may carry into its fresh replacement (empty: all).
    std::function<bool(std::string_view)> isGameKey;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of the running game. There is exactly one at a time.
    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame that took `realSeconds` of wall time.
    void Step(double realSeconds);

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Destroys at the end of the frame (with its children), or after `delay` seconds of game time.
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    /// Destroys now. Only for the few places that cannot wait for the frame's end.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    /// First active object with this name ('/' separates a path from a root), or null.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Every live object, in creation order.
    std::vector<GameObject*> AllObjects() const;
    std::vector<GameObject*> RootObjects() const;

    /// Watched transforms (`Transform::Watch`) written to since the list was last cleared, each
    /// once, in the order they first moved. A transform that dies leaves the list at once.
    const std::vector<Transform*>& MovedTransforms() const { return moved_; }
    void ClearMovedTransforms();

    /// Object creation inside a scope like this is awoken only when the outermost scope ends, so
    /// a builder can set every field before any Awake runs.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }
        ~BuildScope() { engine_.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    /// Runs `fn` once after `delay` seconds of game time, unbound to any component.
    void After(float delay, std::function<void()> fn);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return scenes_; }
    Console& console() { return console_; }
    PrefStore& store() { return *store_; }
    const EngineConfig& config() const { return config_; }

    /// The subsystem of this type, created on first use.
    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;

    // Statistics for tests and benchmarks.
    size_t pendingTimerCount() const { return timerCount_; }
    size_t runningRoutineCount() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    friend void detail::SuspendRoutine(RoutineState*, std::coroutine_handle<>, WaitKind, double,
                                       std::function<bool()>, bool);

    struct TimerSlot {
        Ref<Component> owner;
        bool owned = false;
        bool cancelled = false;
        bool free = true;
        OpKey key;
        std::function<void(Component&)> call;
        std::function<void()> plain;
        float rate = -1;
        uint32_t generation = 0;
    };
    struct TimerEntry {
        double due;
        uint64_t seq;
        uint32_t slot;
        uint32_t generation;
        bool operator>(const TimerEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void EndBuild();
    void Awaken(Component* c);
    void SetLive(Component* c, bool live);
    void QueueStart(Component* c);
    void RunStarts();
    void RegisterCallbacks(Component* c);
    void RunList(std::vector<Component*>& list, void (Component::*cb)());
    void RunTimers();
    void RunRoutines();
    void ProcessDestroys();
    void Compact();
    void DestroyObjectNow(GameObject* o);
    void DisableTree(GameObject* o);
    void DestroyTree(GameObject* o);
    void ReleaseTree(GameObject* o);
    void DestroyComponentNow(Component* c);
    void UnloadSceneObjects();
    void DestroyAll();

    uint32_t AddTimer(double due, float rate);
    void FreeTimer(uint32_t slot);
    void ScheduleTimer(Component* c, const OpKey& key, std::function<void(Component&)> call, float delay,
                       float rate);
    void CancelTimers(Component* c, const OpKey* key);
    bool HasTimers(const Component* c, const OpKey* key) const;

    RoutineId StartRoutine(Component* c, Routine routine);
    void StopRoutine(Component* c, RoutineId id);
    void StopAllRoutines(Component* c);
    bool IsRoutineRunning(const Component* c, RoutineId id) const;
    void FinishRoutine(RoutineState* s);
    void ResumeRoutine(RoutineState* s);

    EngineConfig config_;
    Console console_;
    std::unique_ptr<PrefStore> store_;
    Time time_;
    SceneManager scenes_;
    Engine* previous_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; holes until compaction
    std::vector<Transform*> moved_;                      // watched transforms written to
    size_t watchedCount_ = 0;                            // live watched transforms
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    uint64_t nextOrder_ = 1;
    int buildDepth_ = 0;
    std::vector<Component*> awakeQueue_;
    // Scratch stacks of GameObject::PropagateActive (reused, so activation allocates nothing).
    std::vector<Ref<Component>> activeScratchComponents_;
    std::vector<Ref<GameObject>> activeScratchObjects_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
    bool listsDirty_ = false;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;

    std::deque<TimerSlot> timerSlots_;  // stable while a call adds timers
    std::vector<uint32_t> freeTimerSlots_;
    std::priority_queue<TimerEntry, std::vector<TimerEntry>, std::greater<>> timerHeap_;
    uint64_t timerSeq_ = 0;
    std::vector<TimerEntry> timerLater_;
    size_t timerCount_ = 0;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
};

inline Engine& CurrentEngine() { return Engine::Current(); }
inline Time& GameTime() { return Engine::Current().time(); }

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_)
        if (o && o->Alive() && (includeInactive || o->activeInHierarchy()))
            if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (o && o->Alive() && (includeInactive || o->activeInHierarchy()))
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T& Engine::GetSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto sys = std::make_unique<T>(*this);
    T& ref = *sys;
    systemIndex_.emplace(std::type_index(typeid(T)), &ref);
    systems_.push_back(std::move(sys));
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(T)));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine
