#pragma once
// A vehicle model's lamps: its tail lights glow bright while the vehicle above it brakes (the
// brake pedal, the handbrake, or the throttle against the way it rolls) and its beacons flash red
// and blue in turn (a police car's roof lights); with `headlights` on, the head lamps shine bright
// with a glow before each (a scene turns them on where its level is dark). The lamps are the parts
// drawn with the recipe's "taillight", "lightred", "lightblue" and "headlight" materials; each
// vehicle gets its own copies of them, so one car braking does not light up another. The model
// builder adds it to every recipe with such lamps.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"

namespace vehicle {
class VehicleController;
}

namespace velmorin::models {

class VehicleLights : public engine::Component {
public:
    /// The beacons flash (false: they stay dark).
    bool flashing = true;
    /// Flashes per second of each colour.
    float flashRate = 2.5f;
    /// The head lamps are switched on.
    bool headlights = false;

    bool braking() const { return braking_; }
    /// True while the head lamps shine (and their glows show).
    bool headlightsLit() const { return headLit_; }
    /// True while the red beacons are the lit ones (the blue ones are lit otherwise).
    bool redLit() const { return beacon_ == 1; }
    bool blueLit() const { return beacon_ == 2; }

    void Awake() override;
    void Update() override;

private:
    struct Lamp {
        std::shared_ptr<engine::Material> material;
        engine::Color colourOff, colourOn;  // the lamp glass
        engine::Color off, on;              // its glow
    };
    static void Show(std::vector<Lamp>& lamps, bool on);

    engine::Ref<vehicle::VehicleController> car_;
    std::vector<Lamp> tail_, red_, blue_, head_;
    /// A glow before each head lamp, shown while they shine.
    std::vector<engine::Ref<engine::GameObject>> glows_;
    bool braking_ = false, started_ = false, headLit_ = false;
    int beacon_ = 0;
    float phase_ = 0;
};

}  // namespace velmorin::models
