#pragma once
// The few things the transport HUD, the level intro and the pickups ask of the level controller,
// the countdown, the level objects and the vehicle bays. Every call is kept here so
// the rest of the HUD code reads those classes nowhere else; each call does nothing (and says so
// through its result) when the class is not in the build or has no live instance.
namespace engine {
class GameObject;
}

namespace velmorin::hudlinks {

/// Element `level` of the controller's per-level coin rewards; false when there is none.
bool LevelCoins(int level, int& coins);
/// The controller's on-screen driving controls / vehicle camera / level object of `level`.
void SetCarController(bool on);
void SetCarCamera(bool on);
void SetLevelObject(int level, bool on);
/// The countdown's static pause flag.
void SetGamePaused(bool paused);
/// The player started the engine: the level's clock runs and the vehicle drives; false without a clock.
bool EngineStarted();
bool GamePaused();
/// The level's vehicle as the controller chose it at start, or null.
engine::GameObject* ActiveVehicle();
/// Freezes (kinematic) or releases the vehicle package's active player car; false when there is none.
bool FreezeActiveVehicle(bool frozen);
/// Switches on the vehicle sounds held by the vehicle's bay component; false when it has none.
bool ShowVehicleSounds(engine::GameObject& vehicle);
/// Asks the vehicle package to put the car followed by `cameraObject` back on its wheels.
bool ResetCar(engine::GameObject* cameraObject);
/// Sets the vehicle package's mobile control type (0 buttons, 1 wheel, 2 tilt, 3 joystick).
bool SetMobileControlType(int index);
/// The countdown's more-time offer; false when there is no countdown.
bool MoreTimeOffer();
/// The all-enemies-down message panel's OK; false when there is no level manager.
bool MessagePanelOk();

}  // namespace velmorin::hudlinks
