#pragma once
// The per-level counter in each jam level: cars out so far against the cars to get out, and the
// win 3 s after the last one with the confetti.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class LevelManager : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<LevelManager>> instance{};
    static LevelManager* Get() { return instance.Get().Get(); }

    int parkingCount = 0;
    int totalParking = 0;
    engine::Ref<engine::GameObject> confettiFx;
    std::vector<engine::Ref<engine::GameObject>> ParkingCars;

    void Awake() override;
    void Start() override;

    void Enablecars();
    void ParkCar();
    void LevelSuccess();
};

}  // namespace velmorin
