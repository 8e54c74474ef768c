#pragma once
// The bay of the first vehicle of a multi-vehicle level: when the vehicle enters its bay it is
// parked in the bay's exact pose, and 5 s later the next vehicle and its bay take over. Serves the
// transport scene (parking false) and the parking and taxi scene (parking true).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

class PakingPointfor1stVehcile : public engine::Component {
public:
    /// The vehicle that takes over.
    engine::Ref<engine::GameObject> Nextcar;
    /// Its bay.
    engine::Ref<engine::GameObject> Next_ParkingPoint;
    /// True in the parking and taxi scene, false in the transport scene.
    bool parking = false;
    /// The exact parked pose, set at run time.
    engine::Ref<engine::GameObject> Cube;
    /// The vehicle's sound group, found at start.
    engine::Ref<engine::GameObject> allAudios;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override;

    void Img_false();
    /// The parking scene's driving controls, shown for this vehicle once the scene is up.
    void ControlsBack();

private:
    engine::GameObject* ModeCarController() const;
    engine::GameObject* ModeParkingImage() const;
};

}  // namespace velmorin
