// Pictures of an offroad level as a player sees it, taken in the desktop window while the scripted
// driver plays: "<dir>/<prefix>driving.png" a few seconds in, "crossing.png" on the first log
// crossing, bridge or seesaw, "stunt_roll.png" halfway through a stunt roll, "parachute.png" under the open parachute and "complete.png" with the complete panel.
// Run under xvfb-run:
//   offroad_shots OUT_DIR [LEVEL] [ENVIRONMENT 1-3] [PREFIX]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "offroad/CarAutoRotation.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "scenes/OffroadFixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: offroad_shots OUT_DIR [LEVEL] [ENVIRONMENT] [PREFIX]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int level = argc > 2 ? std::atoi(argv[2]) : 0;
    const int environment = argc > 3 ? std::atoi(argv[3]) : 2;
    const std::string prefix = argc > 4 ? argv[4] : "";
    ::testing::InitGoogleTest();
    velmorin::testing::OffroadRun run(level, environment);
    desktop::DesktopGame game(run.h.engine());
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    if (!game.Start(cfg, &error)) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    game.SetCaptureFrames(true);
    auto shoot = [&](const std::string& name) {
        game.RunFrame(1.0 / 60);
        const std::string path = dir + "/" + prefix + name + ".png";
        if (!game.SaveScreenshot(path, &error))
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        else
            std::printf("wrote %s\n", path.c_str());
    };
    int steps = 0;
    bool drove = false, rolled = false, chute = false, feature = false;
    // The level's first crossing, bridge or seesaw.
    const velmorin::world::PropSpot* first = nullptr;
    for (const velmorin::world::PropSpot& pr : run.L().props)
        if (!first && (pr.type.find("bridge") != std::string::npos || pr.type.find("crossing") != std::string::npos ||
                       pr.type == "seesaw"))
            first = &pr;
    run.onStep = [&] {
        ++steps;
        if (steps == 300 && !drove) drove = true, shoot("driving");
        if (first && !feature && run.Car()) {
            const engine::Vec3 p = run.Car()->transform().position();
            if (glm::length(engine::Vec2(p.x - first->position.x, p.z - first->position.z)) < 4.f)
                feature = true, shoot("crossing");
        }
        auto* roll = run.Car() ? run.Car()->GetComponent<velmorin::CarAutoRotation>() : nullptr;
        if (roll && roll->CarRotation && roll->RotationAngle > 150 && !rolled) rolled = true, shoot("stunt_roll");
        engine::GameObject* p = run.h.FindPath("OffroadVehicle/Parachute");
        if (p && p->activeSelf() && !chute) {
            chute = true;
            for (int i = 0; i < 20; ++i) run.DriveFrame();
            shoot("parachute");
        }
    };
    const bool won = static_cast<bool>(run.PlayToComplete(400));
    if (won) {
        for (int i = 0; i < 30; ++i) run.h.Frame();
        shoot("complete");
    }
    std::printf("level %d %s\n", level + 1, won ? "won" : "not won");
    return 0;
}
