#pragma once
// Engine subsystems (physics, input, audio, tweens, interface...) hook into the frame here. Each is
// created once per engine, in the order first asked for, and called in that order in each phase.
namespace engine {

class Engine;

class System {
public:
    explicit System(Engine& engine) : engine_(engine) {}
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    /// Each fixed step, after the FixedUpdate callbacks: the physics step and its contacts.
    virtual void OnFixedStep(float /*dt*/) {}
    /// Once per frame, after the fixed steps and before the per-frame callbacks.
    virtual void OnInput() {}
    /// After timed calls and routines: tweens and other animated values.
    virtual void OnAnimate(float /*dt*/, float /*unscaledDt*/) {}
    /// At the very end of the frame, after destroys and scene loads.
    virtual void OnFrameEnd() {}
    /// Before the objects of the old scene are destroyed by a scene load.
    virtual void OnSceneUnloading() {}
    /// After the new scene has been built and its objects awoken.
    virtual void OnSceneLoaded() {}

protected:
    Engine& engine_;
};

}  // namespace engine
