#pragma once
// A transport level's vehicle (the police car or the forklift, with its lights, parachute, spray,
// delivery coins and the components that drive the level), the car carrier at the end, and the
// forklift's lift task.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportLook.h"

namespace velmorin::transportbuild {

using engine::GameObject;
using engine::Vec3;

struct VehicleParts {
    GameObject* root = nullptr;
    GameObject* model = nullptr;
    GameObject* breaklights = nullptr;
    GameObject* parachute = nullptr;
    GameObject* splashes = nullptr;
    GameObject* effects = nullptr;
};

/// The police car of a level, or the forklift.
VehicleParts BuildVehicle(engine::Engine& e, const transportlook::Palette& p, const TransportLevel& L,
                          GameObject& parent);

struct TruckParts {
    GameObject* root = nullptr;
    GameObject* ramp = nullptr;
    GameObject* loadingCamera = nullptr;
    GameObject* deliveryBay = nullptr;
    /// The loading zone with its marks.
    GameObject* loadingArea = nullptr;
    Vec3 loweredRamp{0.f};
};

/// The car carrier at the level's loading point: a static truck (a car on a moving body would not
/// be carried), the ramp that swings down, the loading zone and the delivery bay on the deck.
TruckParts BuildTruck(engine::Engine& e, const transportlook::Palette& p, const TransportLevel& L, GameObject& parent);

/// The cargo pallet, the square it goes to, and the hand-over: the truck's loading zone stays shut
/// until the pallet is down in the square.
void BuildLift(engine::Engine& e, const transportlook::Palette& p, const TransportLevel& L, GameObject& level,
               TruckParts& truck);

}  // namespace velmorin::transportbuild
