#pragma once
// The parking and taxi level controller: switches on the played level, puts the player's vehicle
// on the level's start marker, hands it to the vehicle camera and the driving controls and starts
// the music. One per scene.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class Gameplay_Parking_Taxi : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<Gameplay_Parking_Taxi>> instance{};

    /// The mode's vehicles; element 0 is the player's vehicle.
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    /// One root object per level, by level index.
    std::vector<engine::Ref<engine::GameObject>> Levels;
    /// One start marker per level, by level index.
    std::vector<engine::Ref<engine::GameObject>> Startposition;
    /// The level reward in coins, by level index.
    std::vector<int> Coins;
    /// Further cameras; the jeep's loading hands over to element 0 when it ends.
    std::vector<engine::Ref<engine::GameObject>> New_Cams;

    engine::Ref<engine::GameObject> CarController;
    engine::Ref<engine::GameObject> CarCamera;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> Inner_Camera;
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::GameObject> Particles2;
    engine::Ref<engine::GameObject> Black_Screen;

    static Gameplay_Parking_Taxi* Get() { return instance.Get().Get(); }

    void Awake() override;
    void Start() override;

    /// Activates vehicle `n` and its first child and makes it the player's vehicle.
    void VehicleSelection(int n);
    /// The played level index (the HUD's, else the stored one).
    static int PlayedLevel();
};

}  // namespace velmorin
