#pragma once
// Static fields of the game that live for one run. A new engine instance starts a new run and puts
// every registered static back to its initial value, so each test starts from clean statics.
#include <utility>
#include <vector>

namespace engine {

class RunStatics {
public:
    using ResetFn = void (*)(void*);
    static void Register(void* target, ResetFn reset) { Entries().push_back({target, reset}); }
    static void Unregister(void* target) {
        auto& entries = Entries();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->target == target) {
                entries.erase(it);
                return;
            }
    }
    /// Called by the engine when a run starts.
    static void ResetAll() {
        for (auto& e : Entries()) e.reset(e.target);
    }

private:
    struct Entry {
        void* target;
        ResetFn reset;
    };
    static std::vector<Entry>& Entries() {
        static std::vector<Entry> entries;
        return entries;
    }
};

/// A static value that returns to `initial` at the start of every run.
/// Declare as `static inline engine::RunStatic<int> count{0};` and use like the value itself.
template <class T>
class RunStatic {
public:
    explicit RunStatic(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
        RunStatics::Register(this, [](void* p) {
            auto* self = static_cast<RunStatic*>(p);
            self->value_ = self->initial_;
        });
    }
    ~RunStatic() { RunStatics::Unregister(this); }
    RunStatic(const RunStatic&) = delete;
    RunStatic& operator=(const RunStatic&) = delete;

    RunStatic& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& Get() { return value_; }
    const T& Get() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T initial_;
    T value_;
};

}  // namespace engine
