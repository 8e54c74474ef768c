#pragma once
// Random input over the whole game: taps on controls and anywhere, drags, keys held and released,
// game-pad buttons, focus changes and idle stretches, from a fixed seed so a run repeats exactly.
// After every event it reads the console and the soft-lock watchdog; a soft lock ends the
// stretch in its scene and the run goes on from another scene, so one run can count several.
//
//   harness::Harness h;
//   harness::Monkey monkey(h, 7);
//   monkey.Run(5000);                      // scenes in turn, the game leading where it goes
//   EXPECT_EQ(monkey.result().softLocks, 0);
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "harness/Harness.h"

namespace harness {

struct MonkeyResult {
    std::int64_t events = 0;
    std::int64_t frames = 0;
    std::int64_t softLocks = 0;
    std::int64_t errorLines = 0;
    std::int64_t sceneLoads = 0;
    /// The first few error lines, each with the scene and the event it came in.
    std::vector<std::string> findings;
    /// Scenes the game was in at some point.
    std::vector<std::string> scenesSeen;
};

class Monkey {
public:
    /// Registers the game's scenes on the harness's engine.
    Monkey(Harness& h, std::uint32_t seed);

    /// Starts at `scene` (its name), or at a random one when empty, and plays `events` events;
    /// every `eventsPerScene` events it starts again in the next scene of the game, so that every
    /// scene gets its share even when the game would not lead there.
    void Run(std::int64_t events, std::int64_t eventsPerScene = 2000, const std::string& scene = "");

    const MonkeyResult& result() const { return result_; }
    /// One line: events, frames, soft locks, error lines, scenes.
    std::string Summary() const;

private:
    void StartScene(int buildIndex);
    void Event();
    void TapSomewhere();
    void TapControl();
    void DragSomewhere();
    void Keys();
    void Frames(int n);
    void Check();
    engine::Vec2 RandomPoint();
    int Uniform(int lo, int hi);

    Harness& h_;
    std::mt19937 rng_;
    MonkeyResult result_;
    std::size_t linesRead_ = 0;
    std::int64_t locksSeen_ = 0;
    bool restart_ = false;
};

}  // namespace harness
