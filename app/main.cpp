// velmorin: the game's executable. Parses the command line, prepares the user data folder, opens the
// window (or runs headless) and runs the engine's main loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "EngineCheck.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/AdOverlay.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/audio/SoundSynth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/ui/SoftLockWatchdog.h"
#include "scenes/GameScenes.h"

namespace {

using velmorin::app::Options;

// Keeps the last three logs: velmorin.log (this run), velmorin.1.log, velmorin.2.log.
void RotateLogs(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::rename(dir / "velmorin.1.log", dir / "velmorin.2.log", ec);
    std::filesystem::rename(dir / "velmorin.log", dir / "velmorin.1.log", ec);
}

// The simulated ad network follows --ads and --offline; the rest of its settings stay as they are.
void ConfigureAds(const Options& opt) {
    ads::SdkConfig cfg = ads::AdNetwork::Current().config();
    switch (opt.ads) {
        case velmorin::app::AdsMode::Fill: cfg.fillRate = 1.f; break;
        case velmorin::app::AdsMode::NoFill: cfg.fillRate = 0.f; break;
        case velmorin::app::AdsMode::Off: cfg.noNetwork = true; break;
    }
    if (opt.offline) cfg.noNetwork = true;
    ads::AdNetwork::Current().Configure(cfg);
}

}  // namespace

int main(int argc, char** argv) {
    const velmorin::app::ParseResult parsed = velmorin::app::ParseCommandLine(argc, argv);
    switch (parsed.action) {
        case velmorin::app::ParseResult::Action::Help: std::fputs(velmorin::app::HelpText().c_str(), stdout); return 0;
        case velmorin::app::ParseResult::Action::Version: std::printf("velmorin %s\n", VELMORIN_VERSION); return 0;
        case velmorin::app::ParseResult::Action::Error: std::fprintf(stderr, "%s\n", parsed.error.c_str()); return parsed.exitCode;
        case velmorin::app::ParseResult::Action::Run: break;
    }
    Options opt = parsed.options;
    if (opt.dataDir.empty()) opt.dataDir = engine::DefaultUserDataDir();
    if (!engine::EnsureDir(opt.dataDir)) {
        std::fprintf(stderr, "velmorin: cannot create the data folder %s\n", opt.dataDir.c_str());
        return 1;
    }
    velmorin::app::SetRunOptions(opt);
    RotateLogs(opt.dataDir);
    engine::PrepareGeneratedClips();  // the sounds are made while the window opens

    engine::Engine game(velmorin::GameConfig(opt.dataDir));
    game.GetSystem<ads::AdOverlay>();  // a shown video covers the game
#ifndef NDEBUG
    game.GetSystem<engine::ui::SoftLockWatchdog>();  // a stopped game with nothing to press is logged
#endif
    if (opt.seed) engine::Device::InitState(*opt.seed);
    if (opt.offline)
        if (auto* headless = engine::Device::Headless()) headless->facts.reachability = engine::NetworkReachability::NotReachable;
    ConfigureAds(opt);

    std::unique_ptr<desktop::DesktopGame> window;  // declared after the engine: it goes first
    if (!opt.headless) {
        window = std::make_unique<desktop::DesktopGame>(game);
        desktop::DesktopConfig cfg;
        cfg.width = opt.width;
        cfg.height = opt.height;
        cfg.fullscreen = opt.display == velmorin::app::DisplayMode::Fullscreen;
        cfg.offline = opt.offline;
        std::string error;
        if (!window->Start(cfg, &error)) {
            std::fprintf(stderr, "velmorin: cannot open the game window: %s (--headless runs without one)\n", error.c_str());
            engine::LogError("cannot open the game window: " + error);
            return 1;
        }
        // Without a frame count the last frame is not known in advance: keep each one.
        if (!opt.screenshot.empty() && opt.frames < 0) window->SetCaptureFrames(true);
    }
    // After the window: registering takes the synthesized sounds, which were made meanwhile.
    velmorin::RegisterScenes(game);
    if (game.scenes().SceneCount() == 0) {
        velmorin::app::RegisterEngineCheck(game);
        engine::Log("the game has no scenes yet: showing the engine check");
    }

    if (!opt.scene.empty()) {
        if (!game.scenes().LoadScene(opt.scene)) {
            std::fprintf(stderr, "velmorin: there is no scene named '%s'\n", opt.scene.c_str());
            return 2;
        }
    } else {
        game.scenes().LoadScene(0);
    }

    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (window) {
            if (!opt.screenshot.empty() && frame == opt.frames - 1) window->SetCaptureFrames(true);
            if (!window->RunFrame()) break;
        } else {
            game.Step(1.0 / 60.0);  // fixed steps: headless runs as fast as it can
            if (engine::Device::QuitRequested()) break;
        }
    }

    int status = 0;
    if (window && !opt.screenshot.empty()) {
        std::string error;
        if (window->SaveScreenshot(opt.screenshot, &error)) {
            engine::Log("screenshot written to " + opt.screenshot.string());
        } else {
            engine::LogError("cannot write the screenshot " + opt.screenshot.string() + ": " + error);
            std::fprintf(stderr, "velmorin: cannot write the screenshot %s: %s\n", opt.screenshot.c_str(), error.c_str());
            status = 1;
        }
    }
    engine::Log("velmorin stopped after " + std::to_string(game.time().frameCount()) + " frames");
    return status;
}
