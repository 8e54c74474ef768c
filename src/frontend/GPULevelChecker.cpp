/*
 * Awake claims the shared Instance, Start logs the figures and registers the low-memory listener,
 * and OnDestroy hands that listener back. The listener's id in listener_ ties the last two
 * together.
 */
#include "frontend/GPULevelChecker.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"

namespace velmorin {

void GPULevelChecker::Awake() {
    if (Instance.Get() && Instance.Get().Get() != this) {
        engine::CurrentEngine().Destroy(&gameObject());
        return;
    }
    Instance = engine::Ref<GPULevelChecker>(this);
    gameObject().SurviveLoads();
}

void GPULevelChecker::Start() {
    // A copy that Awake turned away must not log or register a second listener.
    if (Instance.Get().Get() != this) return;
    engine::Log("graphicsMemorySize" + std::to_string(engine::Device::GraphicsMemoryMB()));
    engine::Log("processorFrequency" + std::to_string(engine::Device::ProcessorFrequencyMHz()));
    engine::Log("memory" + std::to_string(engine::Device::SystemMemoryMB()));
    engine::Log("processorCount" + std::to_string(engine::Device::ProcessorCount()));
    // The callback holds a Ref instead of a bare pointer, so a warning after this component is
    // gone does nothing.
    engine::Ref<GPULevelChecker> self(this);
    listener_ = engine::Device::AddLowMemoryListener(
        [self] {
            if (GPULevelChecker* c = self.Get()) c->OnLowMemory();
        },
        this);
}

void GPULevelChecker::OnDestroy() {
    if (listener_) engine::Device::RemoveLowMemoryListener(listener_);
    // Zero stands for no listener registered.
    listener_ = 0;
}

void GPULevelChecker::OnLowMemory() {
    engine::Log("Memory Low");
    engine::Device::Quit();
}

}  // namespace velmorin
