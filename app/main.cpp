// velmorin: the game's executable. Parses the command line, prepares the user data folder and runs
// the engine's main loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "scenes/GameScenes.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::filesystem::path dataDir;
    std::string scene;
};

void PrintHelp() {
    std::puts(
        "usage: velmorin [options]\n"
        "  --headless        run without a window or sound device\n"
        "  --frames N        stop after N frames\n"
        "  --data-dir DIR    keep saves and logs in DIR (default: $XDG_DATA_HOME/velmorin)\n"
        "  --scene NAME      start at this scene instead of the first one\n"
        "  --version         print the version and exit\n"
        "  --help            print this help and exit");
}

std::optional<long> ParseCount(const std::string& s) {
    if (s.empty() || s.size() > 12) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stol(s);
}

// Keeps the last three logs: velmorin.log (this run), velmorin.1.log, velmorin.2.log.
void RotateLogs(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::rename(dir / "velmorin.1.log", dir / "velmorin.2.log", ec);
    std::filesystem::rename(dir / "velmorin.log", dir / "velmorin.1.log", ec);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "velmorin: %s needs a value (see --help)\n", flag);
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--version") {
            std::printf("velmorin %s\n", VELMORIN_VERSION);
            return 0;
        } else if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--frames") {
            auto v = value("--frames");
            if (!v) return 2;
            auto n = ParseCount(*v);
            if (!n) {
                std::fprintf(stderr, "velmorin: --frames wants a whole number of frames, not '%s'\n", v->c_str());
                return 2;
            }
            opt.frames = *n;
        } else if (a == "--data-dir") {
            auto v = value("--data-dir");
            if (!v) return 2;
            opt.dataDir = *v;
        } else if (a == "--scene") {
            auto v = value("--scene");
            if (!v) return 2;
            opt.scene = *v;
        } else {
            std::fprintf(stderr, "velmorin: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }

    if (opt.dataDir.empty()) opt.dataDir = engine::DefaultUserDataDir();
    if (!engine::EnsureDir(opt.dataDir)) {
        std::fprintf(stderr, "velmorin: cannot create the data folder %s\n", opt.dataDir.c_str());
        return 1;
    }
    RotateLogs(opt.dataDir);

    engine::Engine game(velmorin::GameConfig(opt.dataDir));
    velmorin::RegisterScenes(game);
    if (!opt.headless)
        engine::Log("this build has no desktop window yet; running headless at real-time pace");
    if (!opt.scene.empty()) {
        if (!game.scenes().LoadScene(opt.scene)) return 2;
    } else if (game.scenes().SceneCount() > 0) {
        game.scenes().LoadScene(0);
    } else {
        engine::LogWarning("no scenes are registered");
    }

    using clock = std::chrono::steady_clock;
    const double frameTime = 1.0 / 60.0;
    auto last = clock::now();
    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (opt.headless) {
            game.Step(frameTime);  // fixed steps: headless runs as fast as it can
        } else {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(frameTime));
            const auto now = clock::now();
            game.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    engine::Log("velmorin stopped after " + std::to_string(game.time().frameCount()) + " frames");
    return 0;
}
