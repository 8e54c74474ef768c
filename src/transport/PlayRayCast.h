#pragma once
// The on-foot character's door ray: doors, gates and cells open when the character looks at them
// from close by.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class PlayRayCast : public engine::Component {
public:
    /// Layers the ray sees (512: layer 9 only).
    uint32_t layerMask = 512;
    /// The hand-opened door looked at last (set at run time).
    engine::Ref<engine::GameObject> Door;
    engine::Ref<engine::GameObject> btnopendoor;
    /// With an animator.
    engine::Ref<engine::GameObject> CellDooorr;
    std::vector<engine::Ref<engine::GameObject>> sensodoor;
    std::vector<engine::Ref<engine::GameObject>> labdoors;
    std::vector<engine::Ref<engine::GameObject>> maingate;

    /// Metres the ray reaches.
    static constexpr float kReach = 5.f;

    void Update() override;
    void Opening();
    void OpeningLab();
};

}  // namespace velmorin
