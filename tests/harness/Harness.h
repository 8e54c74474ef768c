#pragma once
// The headless test harness: a fresh engine per test with a temporary user folder, fixed frame time,
// real SQLite; advance by frames or seconds and read back objects, store keys and console lines.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"

namespace harness {

struct Options {
    double frameTime = 1.0 / 60.0;
    /// Seed a new store with the game's fresh-install contents.
    bool seedGame = true;
    /// Echo console lines to stderr as well (off keeps test output short).
    bool echo = false;
    /// Seed of the ad network's dice (fill, failures), so a run repeats exactly; 0 draws one.
    std::uint32_t adSeed = 1;
};

class Harness {
public:
    explicit Harness(Options options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::PrefStore& store() { return engine_->store(); }
    engine::Console& console() { return engine_->console(); }
    const std::filesystem::path& dataDir() const { return dir_; }

    /// Ends this run and starts a new one on the same user folder, as closing and reopening the game.
    void Restart();

    void Frame() { engine_->Step(options_.frameTime); }
    void Frames(int n);
    /// Runs whole frames until at least `seconds` of real time have passed.
    void Seconds(double seconds);
    /// Runs frames until `pred` holds or `maxSeconds` of real time have passed; true if it held.
    template <class Pred>
    bool RunUntil(Pred pred, double maxSeconds) {
        for (double t = 0; t <= maxSeconds; t += options_.frameTime) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    /// Object by path from a root ("Canvas/Panel/Ok"), active or not.
    engine::GameObject* FindPath(std::string_view path) const;

    int Errors(std::string_view part = "") const { return console().Count(engine::LogLevel::Error, part); }
    int Warnings(std::string_view part = "") const { return console().Count(engine::LogLevel::Warning, part); }
    bool Logged(std::string_view part) const { return console().Contains(part); }

private:
    const engine::Console& console() const { return engine_->console(); }
    void Start();

    Options options_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace harness
