// Pictures of a transport level as a player sees it, taken in the desktop window while the scripted
// driver plays: "<dir>/<prefix>driving.png" a few seconds into the drive, "effects.png" in a
// handbrake turn soon after (tyre smoke, brake lights), "on_foot.png" in the on-foot fight and
// "truck_loading.png" as the car reaches the truck. Run under xvfb-run:
//   transport_shots OUT_DIR [LEVEL] [PREFIX]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TransportFixture.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleController.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: transport_shots OUT_DIR [LEVEL] [PREFIX]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int level = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string prefix = argc > 3 ? argv[3] : "";
    ::testing::InitGoogleTest();
    velmorin::testing::TransportRun run(level, level);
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
    int steps = 0, onFootSteps = 0;
    bool drove = false, fought = false, loaded = false, turned = false;
    auto shoot = [&](const std::string& name) {
        game.RunFrame(1.0 / 60);
        const std::string path = dir + "/" + prefix + name + ".png";
        if (!game.SaveScreenshot(path, &error)) std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        else std::printf("wrote %s\n", path.c_str());
    };
    run.onStep = [&] {
        ++steps;
        engine::GameObject* fps = run.h.FindPath("FPSMain/Player");
        const bool onFoot = fps && fps->activeInHierarchy();
        // A moment into the fight, aiming at the nearest enemy.
        if (onFoot && ++onFootSteps == 1 && !fought) {
            fought = true;
            for (int i = 0; i < 100; ++i) game.RunFrame(1.0 / 60);
            shoot("on_foot");
        }
        engine::GameObject* car = run.Vehicle();
        if (!onFoot && steps > 200 && !drove && car && car->activeInHierarchy()) drove = true, shoot("driving");
        if (drove && !turned && !onFoot && steps > 260 && car && car->activeInHierarchy())
            if (auto* ctl = car->GetComponent<vehicle::VehicleController>()) {
                turned = true;
                // Up to speed, then the handbrake with full lock (the player's controls let go
                // meanwhile, so these inputs hold).
                ctl->canControl = false;
                for (int i = 0; i < 150; ++i) {
                    const bool turn = i >= 110;
                    ctl->throttleInput = turn ? 0.f : 1.f;
                    ctl->brakeInput = turn ? 1.f : 0.f;
                    ctl->handbrakeInput = turn ? 1.f : 0.f;
                    ctl->steerInput = turn ? 1.f : 0.f;
                    game.RunFrame(1.0 / 60);
                }
                shoot("effects");
                ctl->brakeInput = ctl->handbrakeInput = 0;
                ctl->canControl = true;
            }
        if (car && !loaded && drove) {
            const engine::Vec3 p = car->transform().position(), t = run.L().route.back();
            if (glm::length(engine::Vec2(p.x - t.x, p.z - t.z)) < 6.f) loaded = true, shoot("truck_loading");
        }
    };
    const bool won = static_cast<bool>(run.PlayToSuccess(600));
    std::printf("level %d %s\n", level, won ? "won" : "not won");
    return 0;
}
