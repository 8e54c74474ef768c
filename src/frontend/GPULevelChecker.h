#pragma once
// Logs the device's figures once and quits the game when the system warns of low memory. One per
// run: it survives scene loads, and a second copy removes itself.
#include "platform/engine/Component.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class GPULevelChecker : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<GPULevelChecker>> Instance{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// The low-memory warning: log it and quit.
    void OnLowMemory();

private:
    uint64_t listener_ = 0;
};

}  // namespace velmorin
