#pragma once
// The zigzag runner scene "CarRun": the scripted intro, then the endless road with its pickups,
// decorations and kill zones, the player car with its five models, the in-game interface, the
// pause, victory and game-over panels and the car shop.
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace velmorin {

inline constexpr std::string_view kRunnerSceneName = "CarRun";

/// Values of the runner scene that its tests and benchmarks read too.
namespace runner_scene {
/// Length and width of one road piece, world units.
inline constexpr int kRoadSize = 3;
/// Straight pieces before the first bend.
inline constexpr int kRunUpPieces = 5;
/// The car's speed at the start of a run, world units per second.
inline constexpr float kStartSpeed = 4.f;
/// Where the intro is played, far from the game's road.
inline constexpr engine::Vec3 kIntroOrigin{-400.f, 0.f, 0.f};
/// Names of the road templates.
inline constexpr const char* kStraight = "RunnerRoadStraight";
inline constexpr const char* kTurn = "RunnerRoadTurn";
/// The shop's cars: how many, and what each costs.
inline constexpr int kShopCars = 3;
inline constexpr int kCarPrices[kShopCars] = {0, 10000, 20000};
}  // namespace runner_scene

/// Registers the runner's templates (road pieces, pickups, decorations, effects) with the engine.
void RegisterRunnerTemplates(engine::Engine& engine);
void BuildRunnerScene(engine::Engine& engine);

}  // namespace velmorin
