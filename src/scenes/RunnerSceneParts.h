#pragma once
// What the runner scene's builders hand each other: the world builds the road, car and intro, the
// interface builder adds the canvases and wires their buttons to the parts made here.
#include <array>
#include <vector>

#include "platform/engine/Engine.h"

namespace velmorin {

class KRTGameController;
class KRTPlayer;
class PathFollow;

namespace runner_scene {

/// One runner car: its root, its player component and its five models.
struct CarParts {
    engine::GameObject* root = nullptr;
    KRTPlayer* player = nullptr;
    std::array<engine::GameObject*, 5> models{};
};

struct Parts {
    KRTGameController* controller = nullptr;
    engine::GameObject* game = nullptr;  // the game's world objects, shown at the hand-over
    std::vector<CarParts> cars;          // one per shop car
    int chosenCar = 0;
    PathFollow* intro = nullptr;
    engine::GameObject* introRig = nullptr;
};

/// The palette of the five models of shop car `car`.
engine::Color PaintOf(int car, int model);
/// A model's name as the result panel shows it.
const char* ModelName(int model);

void BuildRunnerInterface(engine::Engine& e, Parts& parts);

}  // namespace runner_scene
}  // namespace velmorin
