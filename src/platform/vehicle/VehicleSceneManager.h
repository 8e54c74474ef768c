#pragma once
// The vehicle package's per-scene hub: which car the player drives, which camera follows it, and
// the on-screen driving controls. It also carries the package settings that last for the run (the
// phone's control type, the driving behaviour). Reached through Instance() (null when the scene has
// none) or Get() (made on first use).
#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Statics.h"
#include "platform/vehicle/DrivingBehavior.h"

namespace vehicle {

class VehicleController;
class ChaseCamera;

class VehicleSceneManager : public engine::Component {
public:
    /// The car the player drives now.
    engine::Ref<VehicleController> activePlayerVehicle;
    /// The chase camera of the player's car.
    engine::Ref<ChaseCamera> activePlayerCamera;
    /// The on-screen driving controls (the object that carries the VehicleInput).
    engine::Ref<engine::GameObject> activePlayerCanvas;

    /// The manager of the running scene, or null.
    static VehicleSceneManager* Instance() { return instance_->Get(); }
    /// The manager of the running scene; one is made when there is none.
    static VehicleSceneManager& Get();

    /// Makes `car` the player's car (null: none). The chase camera follows it.
    void SetActivePlayerVehicle(VehicleController* car);
    VehicleController* activeVehicle() const { return activePlayerVehicle.Get(); }
    /// The player's car from now on, with player control allowed or not.
    void RegisterPlayerVehicle(VehicleController* car, bool canControl = true, bool engineRunning = true);
    void DeRegisterPlayerVehicle();
    /// Shows or hides the on-screen driving controls (hidden: the player has no control).
    void SetControllersCanvas(bool show);
    void ShowControls() { SetControllersCanvas(true); }
    void HideControls() { SetControllersCanvas(false); }
    /// Puts a car back on its wheels where it stands (the reset button); null is ignored.
    static void ResetVehicle(VehicleController* car);

    /// The phone's driving controls for the rest of the run.
    static void SetMobileController(MobileControlType type) { VehicleSettings::SetControlType(type); }
    static MobileControlType mobileController() { return VehicleSettings::controlType(); }
    /// The driving behaviour for the rest of the run.
    static void SetBehavior(BehaviorType type) { VehicleSettings::SetBehavior(type); }
    static BehaviorType behavior() { return VehicleSettings::behavior(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::RunStatic<engine::Ref<VehicleSceneManager>> instance_{};
};

}  // namespace vehicle
