#pragma once
// The transport level controller: switches on the stored level's content, vehicle and end marker,
// points the vehicle camera at the vehicle, dresses the driver and starts the level. One per scene.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Statics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

class CarTransGameController : public engine::Component {
public:
    /// The live controller, set when the scene objects are created.
    static inline engine::RunStatic<engine::Ref<CarTransGameController>> instance{};
    /// Enemies defeated in this play; the on-foot part adds one per enemy that dies.
    static inline engine::RunStatic<int> KilledCounter{0};

    // Per level, indexed by the level index.
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    std::vector<engine::Ref<engine::GameObject>> Levels;
    std::vector<int> Coins;
    std::vector<engine::Ref<engine::GameObject>> endPositions;
    std::vector<int> Enemies;

    /// Enemies of the current level.
    int TotalEnemies = 0;
    /// Shows "Enemies: " + TotalEnemies.
    engine::Ref<engine::ui::Text> totalenemy;
    /// The on-screen driving controls.
    engine::Ref<engine::GameObject> CarController;
    /// The vehicle camera (carries the chase camera).
    engine::Ref<engine::GameObject> CarCamera;
    engine::Ref<engine::GameObject> Inner_Camera;
    /// The intro cut scene; may be empty.
    engine::Ref<engine::GameObject> CutScene;
    engine::Ref<engine::GameObject> objectivePanel;
    /// The button that skips the opening; may be empty.
    engine::Ref<engine::GameObject> Skip;
    /// The current level's vehicle, set at start.
    engine::Ref<engine::GameObject> activeVehicle;

    // The on-foot part.
    engine::Ref<engine::GameObject> myPlayer;
    engine::Ref<engine::GameObject> myPlayerCam;
    engine::Ref<engine::GameObject> FPSMain;
    engine::Ref<engine::GameObject> RFPScanvas;
    std::vector<engine::Ref<engine::GameObject>> FPS_items;

    // The driver's outfit.
    engine::Ref<engine::Renderer> shirtMesh;
    engine::Ref<engine::Renderer> pentMesh;
    std::vector<std::shared_ptr<engine::Material>> shirt;
    std::vector<std::shared_ptr<engine::Material>> pent;
    std::vector<engine::Ref<engine::GameObject>> Cap;
    std::vector<engine::Ref<engine::GameObject>> Glasses;

    /// The controller, or null when the scene has none.
    static CarTransGameController* Get() { return instance.Get().Get(); }

    void Awake() override;
    void Start() override;

    void VehicleSelection(int num);
    void DressDriver();
    void delay();
    void BreakOn();
    void BreakOff();
    void SkipCutScene();

    /// The level index stored by the front end.
    static int StoredLevel();
};

}  // namespace velmorin
