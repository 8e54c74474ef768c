// Pictures of the parking and taxi mode as a player sees it, taken in the desktop window while the
// scripted driver plays: a parking level on the way to its bay, a taxi stop with the passengers
// walking to the car, a race start (the countdown), the jeep's truck loading and the complete
// panel. Run under xvfb-run:   parking_taxi_shots OUT_DIR
#include <cstdio>
#include <functional>
#include <string>

#include "ParkingTaxiFixture.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/Engine.h"
#include "platform/tween/PathMover.h"

namespace {

using velmorin::testing::ParkingRun;

/// Plays `level` in a window and saves `name` when `when` first holds (after `settle` more frames).
bool Shoot(const std::string& dir, int level, const std::string& name, const std::function<bool(ParkingRun&)>& when,
           int settle, double maxSeconds) {
    ParkingRun run(level, level);
    desktop::DesktopGame game(run.h.engine());
    desktop::DesktopConfig cfg;
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    if (!game.Start(cfg, &error)) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return false;
    }
    game.SetCaptureFrames(true);
    bool shot = false;
    run.Until(
        [&] {
            if (shot || !when(run)) return shot;
            for (int i = 0; i < settle; ++i) {
                run.DriveFrame();
                game.RunFrame(1.0 / 60);
            }
            const std::string path = dir + "/" + name + ".png";
            shot = game.SaveScreenshot(path, &error);
            std::printf("%s %s\n", shot ? "wrote" : "failed", path.c_str());
            return true;
        },
        maxSeconds);
    return shot;
}

bool Walking(ParkingRun& run) {
    for (auto* m : run.h.engine().FindObjectsOfType<tween::PathMover>())
        if (m->gameObject().name.rfind("Passenger", 0) == 0 && m->walking()) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: parking_taxi_shots OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    ::testing::InitGoogleTest();
    int ok = 0;
    ok += Shoot(dir, 10, "parking_level", [](ParkingRun& r) { return r.h.engine().time().time() > 9.f; }, 1, 60);
    ok += Shoot(dir, 6, "parking_taxi_stop", Walking, 40, 120);
    ok += Shoot(dir, 14, "parking_race_start", [](ParkingRun& r) { return r.Shown("ParkingHud/Counting"); }, 30, 60);
    ok += Shoot(dir, 5, "parking_truck_loading", [](ParkingRun& r) { return r.Shown("Levels/Level6/Truck/LoadingCamera"); },
                600, 120);
    ok += Shoot(dir, 0, "parking_complete", [](ParkingRun& r) { return r.Shown("ParkingHud/CompletePanel"); }, 90, 130);
    return ok == 5 ? 0 : 1;
}
