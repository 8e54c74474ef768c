#pragma once
// The parts of the parking and taxi scene that its files share: the HUD it builds and the race
// start's countdown display.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class Ui_Parking_Taxi;

namespace parkingscene {

struct HudParts {
    engine::GameObject* canvas = nullptr;
    Ui_Parking_Taxi* ui = nullptr;
    engine::ui::Text* clock = nullptr;
    engine::ui::Text* timeUp = nullptr;
    /// The race countdown ("Counting"), hidden.
    engine::GameObject* counting = nullptr;
    /// The boarding black-out, hidden.
    engine::GameObject* blackScreen = nullptr;
    /// The pickup icons the vehicles' collectors flash.
    engine::GameObject* coinIcon = nullptr;
    engine::GameObject* glow = nullptr;
    engine::GameObject* glow1 = nullptr;
    /// The driving HUD (the controller's `panel`).
    engine::GameObject* panel = nullptr;
};

/// The scene's HUD on the kit's pieces, wired to its Ui_Parking_Taxi.
HudParts BuildParkingHud(engine::Engine& e, engine::GameObject& vehicleCamera, int controlType);

/// Shows 7, 6, ... 1, GO! while its object is shown, a beep each second.
class RaceCountdown : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    void OnEnable() override;
    void Update() override;

private:
    float left_ = 7.f;
    int shown_ = -1;
};

}  // namespace parkingscene
}  // namespace velmorin
