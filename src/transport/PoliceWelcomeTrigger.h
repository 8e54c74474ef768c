#pragma once
// Two police officers who play their welcome animation for 7 s when a police vehicle arrives.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class PoliceWelcomeTrigger : public engine::Component {
public:
    /// The last one created.
    static inline engine::RunStatic<engine::Ref<PoliceWelcomeTrigger>> ins{};
    engine::Ref<engine::GameObject> PoliceMan1;
    engine::Ref<engine::GameObject> PoliceMan2;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void delay();

private:
    void SetAnimators(bool on);
};

}  // namespace velmorin
