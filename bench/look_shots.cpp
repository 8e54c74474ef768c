// Stills of a transport level's scenery from a chosen point, taken in the desktop window with the
// car's camera taken off the car and the HUD out of the way. Run under xvfb-run:
//   look_shots FILE LEVEL EYE_X EYE_Y EYE_Z AT_X AT_Y AT_Z [SECONDS]
// LEVEL counts from 1; SECONDS of play pass first (the level's world in motion: rotors, water).
//   look_shots FILE LEVEL front
// looks at the level's vehicle from a few metres before its bonnet, at its start.
//   look_shots FILE LEVEL splash X Z YAW
// puts the vehicle at (X, Z) heading YAW degrees, drives it on at full throttle behind the chase
// camera and shoots as its rear wheels run in water.
//   look_shots PREFIX LEVEL play
// plays the level as the scripted driver does and writes PREFIXcoin_burst.png as the first coin
// taken bursts and PREFIXconfetti.png a moment after the success panel opens.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TransportFixture.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "world/models/WheelEffects.h"

namespace {

bool Open(desktop::DesktopGame& game, std::string& error) {
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    if (game.Start(cfg, &error)) return true;
    std::fprintf(stderr, "no window: %s\n", error.c_str());
    return false;
}

int Play(const std::string& prefix, int level) {
    velmorin::testing::TransportRun run(level, level);
    desktop::DesktopGame game(run.h.engine());
    std::string error;
    if (!Open(game, error)) return 1;
    game.SetCaptureFrames(true);
    const auto shoot = [&](const std::string& name) {
        game.RunFrame(1.0 / 60);
        const std::string path = prefix + name + ".png";
        if (!game.SaveScreenshot(path, &error)) std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        else std::printf("wrote %s\n", path.c_str());
    };
    bool burst = false;
    int after = -1;
    run.onStep = [&] {
        if (after >= 0 && ++after == 14) shoot("coin_burst");
        if (burst) return;
        engine::GameObject* b = run.h.FindPath("Levels/Level" + std::to_string(level + 1) + "/CoinBurst");
        auto* ps = b ? b->GetComponent<engine::ParticleSystem>() : nullptr;
        if (ps && ps->particleCount() > 10) burst = true, after = 0;
    };
    const bool won = static_cast<bool>(run.PlayToSuccess(600));
    std::printf("level %d %s\n", level + 1, won ? "won" : "not won");
    for (int i = 0; i < 50; ++i) game.RunFrame(1.0 / 60);
    shoot("confetti");
    return won ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[3]) == "play") {
        ::testing::InitGoogleTest();
        return Play(argv[1], std::atoi(argv[2]) - 1);
    }
    if (argc == 7 && std::string(argv[3]) == "splash") {
        ::testing::InitGoogleTest();
        velmorin::testing::TransportRun run(std::atoi(argv[2]) - 1, std::atoi(argv[2]) - 1);
        desktop::DesktopGame game(run.h.engine());
        std::string error;
        if (!Open(game, error)) return 1;
        run.PassIntro();
        engine::GameObject* car = run.Driven();
        auto* ctl = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
        if (!ctl) return 1;
        const engine::Vec3 at(static_cast<float>(std::atof(argv[4])), 0.6f, static_cast<float>(std::atof(argv[5])));
        car->transform().SetLocalEulerAngles({0, static_cast<float>(std::atof(argv[6])), 0});
        if (auto* rb = car->GetComponent<engine::Rigidbody>()) rb->SetPosition(at);
        else car->transform().SetPosition(at);
        ctl->canControl = false;
        ctl->throttleInput = 1;
        auto* fx = car->GetComponentInChildren<velmorin::models::WheelEffects>();
        int wet = 0;
        for (int i = 0; i < 600 && wet < 25; ++i) {
            ctl->throttleInput = 1;
            ctl->brakeInput = ctl->handbrakeInput = 0;
            game.RunFrame(1.0 / 60);
            if (fx && fx->ground() == velmorin::models::WheelEffects::Ground::Water) ++wet;
        }
        game.SetCaptureFrames(true);
        game.RunFrame(1.0 / 60);
        if (!game.SaveScreenshot(argv[1], &error)) return 1;
        std::printf("wrote %s (%s)\n", argv[1], wet ? "in the water" : "never reached the water");
        return 0;
    }
    if (argc == 4 && std::string(argv[3]) == "front") {
        ::testing::InitGoogleTest();
        velmorin::testing::TransportRun run(std::atoi(argv[2]) - 1, std::atoi(argv[2]) - 1);
        desktop::DesktopGame game(run.h.engine());
        std::string error;
        if (!Open(game, error)) return 1;
        run.PassIntro();
        run.ViewFromAbove(30);
        engine::GameObject* cam = run.h.FindPath("CarCamera");
        engine::GameObject* car = run.Driven();
        for (int i = 0; i < 90 && cam && car; ++i) {
            const engine::Transform& t = car->transform();
            cam->transform().SetPosition(t.position() + t.forward() * 6.f + t.right() * 1.f + engine::Vec3(0, 1.8f, 0));
            cam->transform().LookAt(t.position() + engine::Vec3(0, 0.7f, 0));
            game.RunFrame(1.0 / 60);
        }
        game.SetCaptureFrames(true);
        game.RunFrame(1.0 / 60);
        if (!game.SaveScreenshot(argv[1], &error)) return 1;
        std::printf("wrote %s\n", argv[1]);
        return 0;
    }
    if (argc < 9) {
        std::fprintf(stderr, "usage: look_shots FILE LEVEL EYE_X EYE_Y EYE_Z AT_X AT_Y AT_Z [SECONDS]\n");
        return 2;
    }
    const std::string file = argv[1];
    const int level = std::atoi(argv[2]) - 1;
    const engine::Vec3 eye(std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]));
    const engine::Vec3 at(std::atof(argv[6]), std::atof(argv[7]), std::atof(argv[8]));
    const double seconds = argc > 9 ? std::atof(argv[9]) : 1.0;
    ::testing::InitGoogleTest();
    velmorin::testing::TransportRun run(level, level);
    desktop::DesktopGame game(run.h.engine());
    std::string error;
    if (!Open(game, error)) return 1;
    run.PassIntro();
    run.ViewFromAbove(30);
    engine::GameObject* cam = run.h.FindPath("CarCamera");
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (cam) {
            cam->transform().SetPosition(eye);
            cam->transform().LookAt(at);
        }
        game.RunFrame(1.0 / 60);
    }
    game.SetCaptureFrames(true);
    game.RunFrame(1.0 / 60);
    if (!game.SaveScreenshot(file, &error)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", file.c_str());
    return 0;
}
