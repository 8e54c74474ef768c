/*
 * Runs the game's objects: it owns them, calls their lifecycle callbacks, and advances time,
 * timers and routines one Step per frame. New components pass from the awake queue through Awaken
 * and SetLive to the start queue, and tick only after Start. Destruction first runs callbacks,
 * then marks things dead, and leaves their memory and list entries in place until Compact, so raw
 * pointers stay readable during a pass. Callbacks may create, destroy or cancel almost anything,
 * which is why loops go by index and Refs are checked again after each call. SceneManager's
 * loading and template code at the end builds on the same calls.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Paths.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Statics.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

// Callback order: objects in creation order, then components in the order they were added.
bool CallbackBefore(const Component* a, const Component* b) {
    // Component order only breaks ties within one object: a late component on object 3 still runs
    // before the first component on object 4.
    const uint64_t oa = a->gameObject().creationOrder(), ob = b->gameObject().creationOrder();
    return oa != ob ? oa < ob : a->creationOrder() < b->creationOrder();
}
}  // namespace

Engine& Engine::Current() {
    if (!currentEngine) {
        std::fputs("fatal: no engine is running\n", stderr);
        std::terminate();
    }
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

Engine::Engine(EngineConfig config) : config_(std::move(config)), scenes_(*this) {
    // The engine that was current is remembered and put back by the destructor, so engines can
    // nest if they end in reverse order.
    previous_ = currentEngine;
    currentEngine = this;
    // Set before anything below can log, so warnings from the store or the log file reach this
    // engine's console.
    Console::SetCurrent(&console_);
    activeScratchComponents_.reserve(64);
    activeScratchObjects_.reserve(64);
    console_.SetEcho(config_.echoConsole);
    console_.SetCapture(config_.captureConsole);
    RunStatics::ResetAll();

    if (!config_.userDataDir.empty() && EnsureDir(config_.userDataDir)) {
        if (!console_.OpenLogFile(config_.userDataDir / config_.logFileName))
            LogWarning("cannot write the log file in " + config_.userDataDir.string());
        store_ = PrefStore::Open(config_.userDataDir / config_.storeFileName,
                                 PrefStoreOptions{config_.seedFreshStore, config_.isGameKey, {}});
    }
    // Reached when no user folder is configured, when it cannot be made, or when the store fails
    // to open. Only the last two are errors. The in-memory store takes no options, so the seed is
    // applied by hand.
    if (!store_) {
        if (!config_.userDataDir.empty())
            LogError("save store unavailable in " + config_.userDataDir.string() + "; progress of this run is kept in memory only");
        store_ = PrefStore::InMemory();
        if (config_.seedFreshStore) config_.seedFreshStore(*store_);
    }
    PrefStore::SetCurrent(store_.get());
}

// Order matters: objects go first, while their OnDisable and OnDestroy can still use the systems,
// the store and the console. Systems then go in reverse order of their list, and the store after
// them.
Engine::~Engine() {
    DestroyAll();
    for (auto& s : routines_)
        if (s->root) s->root.destroy();
    routines_.clear();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
    systems_.clear();
    // Another engine may have made its own store current meanwhile; that one is left alone.
    if (PrefStore::Current() == store_.get()) PrefStore::SetCurrent(nullptr);
    store_.reset();
    currentEngine = previous_;
    Console::SetCurrent(previous_ ? &previous_->console_ : nullptr);
}

void Engine::ClearMovedTransforms() {
    // The slot stored in each transform and its place in moved_ must change together, since
    // ReleaseTree trusts the slot as an index.
    for (Transform* t : moved_) t->movedSlot_ = Transform::kNotMoved;
    moved_.clear();
}

// ---------------------------------------------------------------- frame

void Engine::Step(double realSeconds) {
    // Written as a negated comparison so that NaN, like a negative value, becomes 0.
    if (!(realSeconds >= 0)) realSeconds = 0;
    Time& t = time_;
    ++t.frameCount_;
    t.realtime_ += realSeconds;
    // Only the frame's delta is capped; realtime_ has already taken the full value. With a maximum
    // of 0.25, a stall of 2 seconds moves realtime_ by 2 but unscaledTime_ by 0.25.
    const double unscaled = std::min(realSeconds, static_cast<double>(t.maximumDeltaTime_));
    t.unscaledDeltaTime_ = unscaled;
    t.unscaledTime_ += unscaled;
    t.deltaTime_ = unscaled * t.timeScale_;
    t.time_ += t.deltaTime_;

    RunStarts();

    // Fixed steps on scaled time. The cap covers the longest frame, so no time is lost.
    t.accumulator_ += t.deltaTime_;
    const double fixedDt = t.fixedDeltaTime_;
    // A maximum of 0.5 with a fixed step of 0.125 gives ceil(4) + 1 = 5 steps; the extra one
    // covers the remainder carried from the last frame.
    const int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime_ / fixedDt)) + 1;
    int steps = 0;
    // The tolerance lets a step run when rounding left the accumulator a hair short of a full
    // step.
    while (t.accumulator_ + 1e-9 >= fixedDt && steps < maxSteps) {
        t.inFixedStep_ = true;
        t.fixedTime_ += fixedDt;
        RunList(fixedUpdaters_, &Component::FixedUpdate);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(t.fixedDeltaTime_);
        t.inFixedStep_ = false;
        t.accumulator_ -= fixedDt;
        ++steps;
    }
    // If the cap ended the loop, a backlog of one step or more is dropped instead of carried over.
    // The next line clears the tiny negative value the tolerance can leave.
    if (t.accumulator_ >= fixedDt) t.accumulator_ = 0;
    if (t.accumulator_ < 0) t.accumulator_ = 0;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();
    // Second pass: components queued during the fixed steps or input get their Start before this
    // frame's Update.
    RunStarts();
    RunList(updaters_, &Component::Update);
    RunTimers();
    RunRoutines();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnAnimate(static_cast<float>(t.deltaTime_), static_cast<float>(unscaled));
    RunList(lateUpdaters_, &Component::LateUpdate);
    // Queued destroys run after the per-frame callbacks, so what was destroyed with Destroy during
    // Update is still there in LateUpdate. Compact comes after the scene work because it frees the
    // memory of everything that died before it.
    ProcessDestroys();
    scenes_.ProcessFrameEnd();
    Compact();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameEnd();
}

// Entries are not erased during a pass: a component that dies or is disabled stays listed with
// ticking_ false. Each branch makes a direct virtual call, and the last one stands for LateUpdate,
// so a fourth kind of callback needs its own branch.
void Engine::RunList(std::vector<Component*>& list, void (Component::*cb)()) {
    // Components added during the pass go to the end; they are not started, so they are skipped.
    const size_t n = list.size();
    // Components are scattered in memory: fetch a few ahead while this one runs.
    constexpr size_t kAhead = 8;
    auto fetch = [&list, n](size_t i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
    };
    if (cb == &Component::Update) {
        for (size_t i = 0; i < n; ++i) {
            fetch(i);
            if (Component* c = list[i]; c->ticking_) c->Update();
        }
    } else if (cb == &Component::FixedUpdate) {
        for (size_t i = 0; i < n; ++i) {
            fetch(i);
            if (Component* c = list[i]; c->ticking_) c->FixedUpdate();
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            fetch(i);
            if (Component* c = list[i]; c->ticking_) c->LateUpdate();
        }
    }
}

void Engine::RegisterCallbacks(Component* c) {
    // With objects 5 and 9 listed, a component on object 7 is inserted between them. The list must
    // stay sorted by CallbackBefore, or the binary search breaks.
    auto add = [c](std::vector<Component*>& list) {
        // Almost always appended; a component added to an older object goes to its object's place.
        if (list.empty() || CallbackBefore(list.back(), c))
            list.push_back(c);
        else
            list.insert(std::upper_bound(list.begin(), list.end(), c, CallbackBefore), c);
    };
    if (c->callbacks_ & detail::kUpdate) add(updaters_);
    if (c->callbacks_ & detail::kFixedUpdate) add(fixedUpdaters_);
    if (c->callbacks_ & detail::kLateUpdate) add(lateUpdaters_);
}

// ---------------------------------------------------------------- lifecycle

void Engine::EndBuild() {
    // Only the outermost build wakes components. A template instantiated inside a scene builder
    // takes the depth from 2 to 1 and returns here, so its components wait for the whole scene.
    if (--buildDepth_ > 0) return;
    // The queue is moved into Refs and emptied first, because an Awake may destroy components
    // further down or start a build of its own that uses awakeQueue_.
    std::vector<Ref<Component>> queue;
    queue.reserve(awakeQueue_.size());
    std::stable_sort(awakeQueue_.begin(), awakeQueue_.end(), CallbackBefore);
    for (Component* c : awakeQueue_) queue.emplace_back(c);
    awakeQueue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.Get();
        // Components on inactive objects are passed over with awakened_ still false, so they are
        // not marked as done.
        if (c && !c->awakened_ && c->gameObject().activeInHierarchy() && !c->destroyQueued_) Awaken(c);
    }
}

// The flag is set before the call, so a nested request cannot run Awake twice. The state is read
// again afterwards: an Awake that disables its own component gets no OnEnable.
void Engine::Awaken(Component* c) {
    if (c->awakened_ || !c->Alive()) return;
    c->awakened_ = true;
    Ref<Component> ref(c);
    c->Awake();
    if (!ref) return;
    if (c->enabled_ && c->gameObject().activeInHierarchy() && !c->destroyQueued_) SetLive(c, true);
}

// Keeps live_ and ticking_ in step and calls OnEnable or OnDisable once per change. live_ is set
// before the callback, so a callback that asks for the same state again returns at once.
void Engine::SetLive(Component* c, bool live) {
    if (c->live_ == live) return;
    c->live_ = live;
    if (live) {
        // A component that has already started ticks again right away; a new one waits until
        // RunStarts has called its Start.
        c->ticking_ = c->started_;
        if (!c->started_) QueueStart(c);
        c->OnEnable();
    } else {
        c->ticking_ = false;
        c->OnDisable();
    }
}

void Engine::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    // Starts queued while starting (objects created in Start) run in the same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        // Cleared before the live check, so a component disabled while waiting can be queued again
        // by its next SetLive.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;  // comes back to the queue when it is live again
        // Set before the call, so a Start that disables and re-enables its component does not
        // queue a second Start.
        c->started_ = true;
        Ref<Component> ref(c);
        c->Start();
        // Start may have destroyed or disabled its own component, which must then not tick.
        if (ref && c->live_) c->ticking_ = true;
    }
    startQueue_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *o;
    o->order_ = nextOrder_++;
    // Lets ReleaseTree find the owning pointer without a search; Compact rewrites it whenever
    // objects shift.
    o->listIndex_ = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) {
        ref.transform_.parent_ = parent;
        parent->transform_.children_.push_back(&ref);
        // Taken from the parent now, so components added to a child of an inactive object do not
        // wake at the end of the build.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return ref;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || !object->Alive()) return;
    if (delay > 0) {
        // The object may die during the delay; the Ref then turns empty and the timer does
        // nothing. The delay runs on scaled time, like other timers.
        Ref<GameObject> ref(object);
        After(delay, [this, ref] {
            if (ref) Destroy(ref.Get());
        });
        return;
    }
    // The flag keeps an object from being queued twice in one frame.
    if (object->destroyQueued_) return;
    object->destroyQueued_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->Alive() || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    destroyComponentQueue_.emplace_back(component);
}

// Runs the callbacks inside this call, without the queue. The memory still lasts until Compact, so
// a method of the destroyed object can finish.
void Engine::DestroyImmediate(GameObject* object) {
    if (object && object->Alive()) DestroyObjectNow(object);
}

void Engine::DestroyImmediate(Component* component) {
    if (component && component->Alive()) DestroyComponentNow(component);
}

// Objects go before components. An entry whose target already died, such as a child destroyed with
// its parent, resolves to null and is skipped.
void Engine::ProcessDestroys() {
    // Destroys requested by OnDestroy callbacks run in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i)
        if (GameObject* o = destroyQueue_[i].Get()) DestroyObjectNow(o);
    destroyQueue_.clear();
    for (size_t i = 0; i < destroyComponentQueue_.size(); ++i)
        if (Component* c = destroyComponentQueue_[i].Get()) DestroyComponentNow(c);
    destroyComponentQueue_.clear();
}

// First of three phases: OnDisable reaches the whole tree, parents before children, before any
// OnDestroy runs. Components and children are copied into Refs because the callbacks may add or
// remove some.
void Engine::DisableTree(GameObject* o) {
    o->destroyQueued_ = true;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c) continue;
        c->destroyQueued_ = true;
        if (c->live_) SetLive(c, false);
        if (ref && c->routineCount_ > 0) StopAllRoutines(c);
    }
    std::vector<Ref<GameObject>> kids(o->transform_.children_.begin(), o->transform_.children_.end());
    for (auto& k : kids)
        if (GameObject* child = k.Get()) DisableTree(child);
}

void Engine::DestroyTree(GameObject* o) {
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.Get();
        // A component that never woke gets no OnDestroy.
        if (c && c->awakened_) {
            c->awakened_ = false;  // OnDestroy runs once
            c->OnDestroy();
        }
    }
    std::vector<Ref<GameObject>> kids(o->transform_.children_.begin(), o->transform_.children_.end());
    for (auto& k : kids)
        if (GameObject* child = k.Get()) DestroyTree(child);
}

// Last phase, with no lifecycle callbacks: children first, each object is marked dead and its
// owning pointer moves to deadObjects_. That leaves a null hole in objects_ that readers must skip
// until Compact.
void Engine::ReleaseTree(GameObject* o) {
    for (GameObject* child : o->transform_.children_)
        if (child->Alive()) ReleaseTree(child);
    for (auto& c : o->components_) {
        c->live_ = c->ticking_ = false;
        if (c->Alive()) c->Kill();
    }
    o->Kill();
    // A dead transform leaves the moved list at once: whoever reads it next finds only live ones.
    if (o->transform_.watched()) --watchedCount_;
    // Removal by swapping: taking slot 1 out of four entries moves entry 3 into slot 1 and
    // corrects its stored index. This transform's own slot is reset last, because it may itself be
    // the last entry.
    if (const uint32_t slot = o->transform_.movedSlot_; slot != Transform::kNotMoved) {
        moved_[slot] = moved_.back();
        moved_[slot]->movedSlot_ = slot;
        moved_.pop_back();
        o->transform_.movedSlot_ = Transform::kNotMoved;
    }
    listsDirty_ = true;
    deadObjects_.push_back(std::move(objects_[o->listIndex_]));
}

void Engine::DestroyObjectNow(GameObject* o) {
    Ref<GameObject> self(o);
    DisableTree(o);
    // A callback may have destroyed this same object with DestroyImmediate; the inner call has
    // then finished the work. The same holds for the check after DestroyTree.
    if (!self) return;
    DestroyTree(o);
    if (!self) return;
    // Only the top of the tree is unlinked from its parent; links inside it die together.
    if (GameObject* p = o->transform_.parent_; p && p->Alive()) {
        auto& s = p->transform_.children_;
        s.erase(std::remove(s.begin(), s.end(), o), s.end());
    }
    o->transform_.parent_ = nullptr;
    ReleaseTree(o);
}

void Engine::DestroyComponentNow(Component* c) {
    Ref<Component> ref(c);
    c->destroyQueued_ = true;
    if (c->live_) SetLive(c, false);
    if (!ref) return;
    if (c->routineCount_ > 0) StopAllRoutines(c);
    if (c->awakened_) {
        c->awakened_ = false;
        c->OnDestroy();
        if (!ref) return;
    }
    c->ticking_ = false;
    c->Kill();
    listsDirty_ = true;
    auto& comps = c->owner_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Ownership is parked instead of freed, since the component may be destroying itself
            // from one of its own methods.
            deadComponents_.push_back(std::move(*it));
            comps.erase(it);
            break;
        }
}

// Raw pointer lists are pruned first and the dead are freed last, because pruning calls Alive on
// them.
void Engine::Compact() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto prune = [](std::vector<Component*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return !c->Alive(); }), list.end());
    };
    prune(updaters_);
    prune(fixedUpdaters_);
    prune(lateUpdaters_);
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return !c->Alive(); }),
                      startQueue_.end());
    awakeQueue_.erase(std::remove_if(awakeQueue_.begin(), awakeQueue_.end(),
                                     [](Component* c) { return !c->Alive(); }),
                      awakeQueue_.end());
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        // Closing holes keeps creation order and refreshes the index: in [A, null, C], C moves to
        // place 1 and its listIndex_ becomes 1.
        objects_[r]->listIndex_ = w;
        if (w != r) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
    deadComponents_.clear();
    deadObjects_.clear();
}

// RootObjects returns a copy, so the loop is not upset by changes to objects_. Alive is tested
// again because one root's OnDestroy may destroy another. survive_ counts on roots only, and so
// decides for their whole tree.
void Engine::UnloadSceneObjects() {
    for (GameObject* root : RootObjects())
        if (root->Alive() && !root->survive_) DestroyObjectNow(root);
}

// Unlike a scene change, this takes the surviving objects too and frees the memory at once.
void Engine::DestroyAll() {
    for (GameObject* root : RootObjects())
        if (root->Alive()) DestroyObjectNow(root);
    Compact();
}

std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o && o->Alive()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && o->Alive() && !o->transform_.parent_) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    // A leading slash is skipped in the search. Both "/Level/Door" and "Level/Door" split into
    // root "Level" and rest "Door"; a name without a slash is matched against objects at any
    // depth.
    const size_t slash = name.find('/', name.starts_with('/') ? 1 : 0);
    if (name.starts_with('/') || slash != std::string_view::npos) {
        std::string_view path = name.starts_with('/') ? name.substr(1) : name;
        const size_t cut = path.find('/');
        const std::string_view rootName = path.substr(0, cut);
        const std::string_view rest = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        // Roots sharing a name are tried in creation order until one has an active match below it.
        for (const auto& o : objects_)
            if (o && o->Alive() && !o->transform_.parent_ && o->name == rootName)
                if (Transform* t = o->transform_.Find(rest); t && t->gameObject().activeInHierarchy())
                    return &t->gameObject();
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o && o->Alive() && o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o && o->Alive() && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && o->Alive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- timed calls

uint32_t Engine::AddTimer(double due, float rate) {
    // Slots are reused, so a slot number alone does not identify a timer. Its generation changes
    // on every use and every release, and a heap entry counts only while the two agree.
    uint32_t slot;
    if (!freeTimerSlots_.empty()) {
        slot = freeTimerSlots_.back();
        freeTimerSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(timerSlots_.size());
        timerSlots_.emplace_back();
    }
    TimerSlot& s = timerSlots_[slot];
    s.free = false;
    s.rate = rate;
    ++s.generation;
    timerHeap_.push({due, timerSeq_++, slot, s.generation});
    ++timerCount_;
    return slot;
}

// Cancelling leaves the entry in the heap, where RunTimers drops it once it comes due. Freeing a
// free slot does nothing.
void Engine::FreeTimer(uint32_t slot) {
    TimerSlot& s = timerSlots_[slot];
    if (s.free) return;
    if (s.owned)
        if (Component* c = s.owner.Get()) --c->timerCount_;
    s.free = true;
    s.owned = false;
    s.owner.Reset();
    s.call = nullptr;
    s.plain = nullptr;
    ++s.generation;  // stale heap entries no longer match
    freeTimerSlots_.push_back(slot);
    --timerCount_;
}

void Engine::ScheduleTimer(Component* c, const OpKey& key, std::function<void(Component&)> call, float delay,
                           float rate) {
    if (!c->Alive()) return;
    // Exactly -1 means a single call, as Invoke passes it. A rate of 0 or -2 is reported and
    // turned into a single call.
    if (rate == 0 || (rate < 0 && rate != -1.f)) {
        LogWarning("repeating call on '" + c->name() + "' needs a positive rate; it runs once");
        rate = -1.f;
    }
    const uint32_t slot = AddTimer(time_.time_ + std::max(0.f, delay), rate);
    // Taken after AddTimer, which may grow the table and move the slots.
    TimerSlot& s = timerSlots_[slot];
    s.owned = true;
    s.owner = c;
    s.key = key;
    s.call = std::move(call);
    ++c->timerCount_;
}

void Engine::After(float delay, std::function<void()> fn) {
    const uint32_t slot = AddTimer(time_.time_ + std::max(0.f, delay), -1.f);
    timerSlots_[slot].plain = std::move(fn);
}

void Engine::CancelTimers(Component* c, const OpKey* key) {
    if (c->timerCount_ == 0) return;
    for (uint32_t i = 0; i < timerSlots_.size(); ++i) {
        const TimerSlot& s = timerSlots_[i];
        if (!s.free && s.owned && s.owner.Get() == c && (!key || s.key == *key)) FreeTimer(i);
    }
}

bool Engine::HasTimers(const Component* c, const OpKey* key) const {
    if (c->timerCount_ == 0) return false;
    // The count alone answers for any operation; only a given key needs the search.
    if (!key) return true;
    for (const TimerSlot& s : timerSlots_)
        if (!s.free && s.owned && s.owner.Get() == c && s.key == *key) return true;
    return false;
}

void Engine::RunTimers() {
    // Calls added or rescheduled during this pass wait for the next frame.
    const uint64_t passSeq = timerSeq_;
    timerLater_.clear();
    while (!timerHeap_.empty() && timerHeap_.top().due <= time_.time_) {
        const TimerEntry e = timerHeap_.top();
        timerHeap_.pop();
        TimerSlot& s = timerSlots_[e.slot];
        // Also drops entries of a slot that has since been given to another timer.
        if (s.free || s.generation != e.generation) continue;  // cancelled
        // If the pass began at sequence 40, a timer added by a callback gets 40 or more and is
        // held back. Without this, a zero-delay call that schedules itself again would never let
        // the loop end.
        if (e.seq >= passSeq) {
            timerLater_.push_back(e);
            continue;
        }
        if (!s.owned) {
            // The slot is freed before the call, so the function may add timers that reuse it.
            auto fn = std::move(s.plain);
            FreeTimer(e.slot);
            if (fn) fn();
            continue;
        }
        Component* c = s.owner.Get();
        if (!c) {
            FreeTimer(e.slot);  // its object is gone
            continue;
        }
        // With due 2.0, rate 0.5 and the time at 3.2, this frame makes one call and queues 2.5;
        // the next two frames run 2.5 and 3.0. The next entry is queued before the call, so a call
        // that cancels itself makes that entry stale.
        if (s.rate > 0) {
            // Keep the schedule; a call that fell behind catches up one step per frame.
            timerLater_.push_back({e.due + s.rate, timerSeq_++, e.slot, e.generation});
            auto call = s.call;  // the slot table may grow during the call
            call(*c);
        } else {
            // Freed first, so inside the call the operation no longer counts as pending and may
            // schedule itself anew.
            auto call = std::move(s.call);
            FreeTimer(e.slot);
            call(*c);
        }
    }
    for (const TimerEntry& e : timerLater_) timerHeap_.push(e);
}

// ---------------------------------------------------------------- routines

namespace detail {
void SuspendRoutine(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> condition, bool conditionValue) {
    Engine& e = Engine::Current();
    // The handle is that of the coroutine that is waiting, which may be nested, so resuming goes
    // straight there and not to the root.
    state->resumePoint = h;
    state->wait = kind;
    // RunRoutines skips a routine suspended in the current frame: one that waits in frame 10
    // resumes in frame 11 at the earliest.
    state->suspendedFrame = e.time().frameCount();
    state->until = (kind == WaitKind::RealSeconds ? e.time().realtimeSinceStartup() : e.time().timeAsDouble()) + seconds;
    state->condition = std::move(condition);
    state->conditionValue = conditionValue;
}
}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished inner routine hands control straight to the one awaiting it. If the whole was
    // stopped, or this is the outermost, control returns to ResumeRoutine, which cleans up.
    if (p.continuation && !p.state->stopped) return p.continuation;
    p.state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type for the message. Setting stopped then ends the outer
        // routines as well, since the final awaiter no longer continues them.
        throw;
    } catch (const std::exception& ex) {
        LogError(std::string("routine stopped by an error: ") + ex.what());
    } catch (...) {
        LogError("routine stopped by an unknown error");
    }
    if (state) state->stopped = true;
}

RoutineId Engine::StartRoutine(Component* c, Routine routine) {
    if (!routine.Valid()) return 0;
    if (!c->Alive() || c->destroyQueued_ || !c->gameObject().activeInHierarchy()) {
        LogWarning("routine not started: object '" + c->name() + "' is inactive");
        return 0;
    }
    auto st = std::make_unique<RoutineState>();
    RoutineState* s = st.get();
    s->id = nextRoutineId_++;
    s->owner = c;
    // The engine takes over the coroutine frame here; FinishRoutine destroys it.
    Routine::Handle h = routine.Release();
    h.promise().state = s;
    s->root = h;
    s->resumePoint = h;
    ++c->routineCount_;
    routines_.push_back(std::move(st));
    const RoutineId id = s->id;
    // The body runs at once, up to its first wait, before the caller gets the id.
    ResumeRoutine(s);
    return id;
}

void Engine::ResumeRoutine(RoutineState* s) {
    // While this is set, FinishRoutine only marks the routine as stopped, because a coroutine's
    // frame must not be destroyed while it runs. The check after the resume finishes the job.
    s->running = true;
    s->wait = WaitKind::None;
    s->resumePoint.resume();
    s->running = false;
    if (s->done || s->stopped) FinishRoutine(s);
}

void Engine::FinishRoutine(RoutineState* s) {
    if (!s->root) return;
    if (s->running) {
        s->stopped = true;  // ends at its next wait
        return;
    }
    auto root = s->root;
    // Cleared before the destroy, so destructors in the frame that stop routines find this one
    // already ended. The state itself stays in routines_ until RunRoutines erases it, which keeps
    // indexes valid.
    s->root = {};
    s->stopped = true;
    if (s->owner && s->owner->routineCount_ > 0) --s->owner->routineCount_;
    root.destroy();
    routinesDirty_ = true;
}

void Engine::StopRoutine(Component* c, RoutineId id) {
    for (auto& s : routines_)
        if (s->id == id && s->owner == c && s->root) {
            FinishRoutine(s.get());
            return;
        }
}

void Engine::StopAllRoutines(Component* c) {
    if (c->routineCount_ == 0) return;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (s->owner == c && s->root) FinishRoutine(s);
    }
}

bool Engine::IsRoutineRunning(const Component* c, RoutineId id) const {
    for (const auto& s : routines_)
        if (s->id == id && s->owner == c) return s->root && !s->stopped;
    return false;
}

size_t Engine::runningRoutineCount() const {
    size_t n = 0;
    for (const auto& s : routines_)
        if (s->root && !s->stopped) ++n;
    return n;
}

void Engine::RunRoutines() {
    const int64_t frame = time_.frameCount_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (!s->root || s->stopped || s->running || s->suspendedFrame >= frame) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::ScaledSeconds: due = time_.time_ >= s->until; break;
            case WaitKind::RealSeconds: due = time_.realtime_ >= s->until; break;
            // Comparing with a stored value lets one kind of wait serve both waiting until
            // something is true and waiting while it is.
            case WaitKind::Condition: due = s->condition && s->condition() == s->conditionValue; break;
        }
        // The condition is game code: it may have started routines, growing the vector, or stopped
        // this one, so both are looked up again.
        s = routines_[i].get();
        if (due && s->root && !s->stopped) ResumeRoutine(s);
    }
    if (routinesDirty_) {
        routinesDirty_ = false;
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->root; }),
                        routines_.end());
    }
}

// ---------------------------------------------------------------- scenes

void SceneManager::PerformLoad(int index) {
    Engine& e = engine_;
    // Systems hear of the change while the old objects still exist, and OnSceneLoaded comes only
    // after the new ones are built.
    for (size_t i = 0; i < e.systems_.size(); ++i) e.systems_[i]->OnSceneUnloading();
    e.UnloadSceneObjects();
    activeName_ = scenes_[static_cast<size_t>(index)].name;
    activeIndex_ = index;
    ++loadCount_;
    {
        // Holds back every Awake until the builder has finished, so an Awake can find any object
        // of the scene. Start waits for the next RunStarts.
        Engine::BuildScope scope(e);
        if (scenes_[static_cast<size_t>(index)].builder) scenes_[static_cast<size_t>(index)].builder(e);
    }
    for (size_t i = 0; i < e.systems_.size(); ++i) e.systems_[i]->OnSceneLoaded();
    // A copy, so later listeners get the same name even if one of them changes activeName_.
    const std::string name = activeName_;
    for (size_t i = 0; i < sceneLoaded.size(); ++i) sceneLoaded[i](name);
}

GameObject* SceneManager::Instantiate(std::string_view templateName, GameObject* parent) {
    auto it = templates_.find(std::string(templateName));
    if (it == templates_.end()) {
        LogError("no level template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    // Only the last part names the object: "props/crate" gives "crate(Clone)".
    const size_t slash = templateName.rfind('/');
    std::string rootName(slash == std::string_view::npos ? templateName : templateName.substr(slash + 1));
    Engine::BuildScope scope(engine_);
    GameObject& root = engine_.CreateObject(rootName + "(Clone)", parent);
    it->second(engine_, root);
    return &root;
}

}  // namespace engine
