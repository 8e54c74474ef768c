#pragma once
#include "platform/engine/Component.h"

namespace velmorin {

/// Removes its own object 4 s after it starts or at its first collision, whichever comes first.
class DestroyThis : public engine::Component {
public:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    void Remove();
};

}  // namespace velmorin
