// Pictures of transport levels' maps, each from the same height over its start, taken in the
// desktop window once the intro is through: "<dir>/<prefix>level<N>.png" (N from 1). Run under
// xvfb-run:
//   transport_maps OUT_DIR HEIGHT LEVEL... [--prefix P]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TransportFixture.h"
#include "platform/desktop/CaptureWindow.h"
#include "platform/desktop/DesktopGame.h"

// Plays each requested level in a fresh TransportRun and saves one picture of it. The exit code is
// 2 for too few arguments, 1 if no window opened or a level failed, and 0 when every picture was
// written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: transport_maps OUT_DIR HEIGHT LEVEL... [--prefix P]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const float height = static_cast<float>(std::atof(argv[2]));
    std::string prefix = "map_";
    std::vector<int> levels;
    for (int i = 3; i < argc; ++i) {
        // All arguments are read before the first level runs, so a prefix given last still applies
        // to every picture.
        if (!std::strcmp(argv[i], "--prefix") && i + 1 < argc) prefix = argv[++i];
        else levels.push_back(std::atoi(argv[i]));
    }
    ::testing::InitGoogleTest();
    int failed = 0;
    for (int level : levels) {
        velmorin::testing::TransportRun run(level, level);
        if (!run.PassIntro()) {
            std::fprintf(stderr, "level %d: the intro never let the player drive\n", level);
            // A level stuck in its intro only counts as failed and the rest go on; a window that
            // cannot open ends the run.
            ++failed;
            continue;
        }
        run.ViewFromAbove(height);
        // Declared after run, so it is destroyed first, while the engine it was opened on still
        // exists.
        std::unique_ptr<desktop::DesktopGame> game;
        if (::testing::AssertionResult open = desktoptest::OpenCaptureWindow(run.h.engine(), game); !open) {
            std::fprintf(stderr, "no window: %s\n", open.message());
            return 1;
        }
        for (int i = 0; i < 20; ++i) game->RunFrame(1.0 / 60);
        // Levels count from 0 on the command line: 4 gives "map_level5.png".
        const std::string path = dir + "/" + prefix + "level" + std::to_string(level + 1) + ".png";
        std::string error;
        if (!game->SaveScreenshot(path, &error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            ++failed;
        } else {
            std::printf("wrote %s\n", path.c_str());
        }
    }
    return failed ? 1 : 0;
}
