#pragma once
// What the player (or a script) asked for on the command line. Filled once at start-up; the rest of
// the app reads it through RunOptions().
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmorin::app {

enum class DisplayMode { Windowed, Fullscreen };

/// The simulated ad network: every request fills, none fills, or ads are switched off.
enum class AdsMode { Fill, NoFill, Off };

struct Options {
    bool headless = false;
    /// Stop after this many frames; negative runs until the player quits.
    long frames = -1;
    std::filesystem::path dataDir;
    std::string scene;
    DisplayMode display = DisplayMode::Windowed;
    int width = 1280;
    int height = 720;
    /// PNG of the last frame, written when the game stops.
    std::filesystem::path screenshot;
    /// Report no internet reachability.
    bool offline = false;
    AdsMode ads = AdsMode::Fill;
    /// Seed of the game's random numbers (the one a run logs); unset draws a fresh one.
    std::optional<uint32_t> seed;
};

/// The options of this run (defaults until main has parsed the command line).
const Options& RunOptions();
void SetRunOptions(const Options& options);

const char* ToString(AdsMode mode);

}  // namespace velmorin::app
