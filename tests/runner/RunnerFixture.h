#pragma once
// The real runner scene in a fresh harness, and a bot that plays it through the player's inputs:
// it taps (or presses Space) exactly when the car reaches a bend, and can be told to miss one.
#include <gtest/gtest.h>

#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/GameObject.h"

namespace velmorin {
class KRTGameController;
class KRTPlayer;
class PathFollow;
}  // namespace velmorin

namespace runnertest {

struct RunnerWorld {
    harness::Harness h;

    RunnerWorld();
    /// Loads "CarRun" and runs its first two frames.
    void Load();
    /// Loads, skips the intro once the skip button shows and presses start: the car is driving.
    void LoadAndStart();
    /// Skips the intro with its own button (after 4 s).
    bool SkipIntro();
    /// Presses the start screen.
    bool StartRun();

    velmorin::KRTGameController& Controller();
    velmorin::PathFollow* Intro();
    /// The car in use, or null once it is gone.
    engine::GameObject* Car();
    velmorin::KRTPlayer* Player();
    bool Shown(const std::string& path);
    int Money();
    /// One-shots of this clip played so far.
    int Played(const std::string& clip);

    /// The bot's decision for the coming frame: true when the car has reached the bend ahead (the
    /// bend is then taken as done).
    bool WantsTurn();
    /// One bot step: taps when the car has reached the bend ahead (with `turn`), else one frame.
    /// Returns false once there is no car left.
    bool BotStep(bool turn = true);
    /// Plays until the score reaches `score` (true) or the car is gone or `maxSeconds` pass.
    bool PlayTo(int score, double maxSeconds);
    int turns = 0;

private:
    engine::Ref<engine::GameObject> lastBend_;
};

}  // namespace runnertest
