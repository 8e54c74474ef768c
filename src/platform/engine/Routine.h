#pragma once
// Step-wise operations as C++20 coroutines. A component starts one with StartRoutine(SomeRoutine());
// the body runs at once up to its first wait, then resumes in the engine's routine phase when the wait
// is over. A routine may co_await another Routine to run it to its end first.
//
//   engine::Routine Blink() {
//       for (;;) { light.SetActive(!light.activeSelf()); co_await engine::WaitSeconds(0.5f); }
//   }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Condition };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await on a child routine runs it inside the same routine and continues after it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// What a routine waits for; filled in by the awaiters below.
struct RoutineState {
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumePoint;
    WaitKind wait = WaitKind::None;
    double until = 0;              // scaled or real time at which the wait ends
    int64_t suspendedFrame = 0;    // a routine never resumes in the frame it suspended in
    std::function<bool()> condition;
    bool conditionValue = true;    // resume when condition() == conditionValue
    bool done = false;
    bool stopped = false;
    bool running = false;
    uint64_t id = 0;
    class Component* owner = nullptr;
};

namespace detail {
// Implemented by the engine: records the wait on the routine now suspending.
void SuspendRoutine(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
                    std::function<bool()> condition, bool conditionValue);
}

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of game (scaled) time; stands still while the time scale is 0.
struct WaitSeconds : WaitBase {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        detail::SuspendRoutine(h.promise().state, h, WaitKind::ScaledSeconds, seconds, {}, true);
    }
};

/// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds : WaitBase {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const {
        detail::SuspendRoutine(h.promise().state, h, WaitKind::RealSeconds, seconds, {}, true);
    }
};

/// Waits until the next frame's routine phase.
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const {
        detail::SuspendRoutine(h.promise().state, h, WaitKind::NextFrame, 0, {}, true);
    }
};

/// Waits until the condition holds (checked once per frame, from the next frame on, so even a
/// condition that already holds yields one frame).
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) {
        detail::SuspendRoutine(h.promise().state, h, WaitKind::Condition, 0, std::move(condition), true);
    }
};

/// Waits while the condition holds.
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) {
        detail::SuspendRoutine(h.promise().state, h, WaitKind::Condition, 0, std::move(condition), false);
    }
};

}  // namespace engine
