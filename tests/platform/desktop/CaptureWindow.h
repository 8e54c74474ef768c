#pragma once
// The game window the picture tests open: no sound device, no v-sync, and every frame kept so the
// test can read it back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/desktop/DesktopGame.h"

namespace desktoptest {

inline ::testing::AssertionResult OpenCaptureWindow(engine::Engine& e, std::unique_ptr<desktop::DesktopGame>& game,
                                                    desktop::DesktopConfig cfg = {}) {
    game = std::make_unique<desktop::DesktopGame>(e);
    cfg.audio = false;
    cfg.vsync = false;
    std::string error;
    if (!game->Start(cfg, &error)) return ::testing::AssertionFailure() << error;
    game->SetCaptureFrames(true);
    return ::testing::AssertionSuccess();
}

}  // namespace desktoptest
