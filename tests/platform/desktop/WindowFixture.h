#pragma once
// A test fixture with the game's desktop front end in a real window on the private X server:
// frames are captured, sound and vertical sync are off.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "XDisplay.h"
#include "harness/Harness.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/Window.h"

namespace desktoptest {

struct WindowTest : ::testing::Test {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        StartGame();
    }
    /// Starts the window (SetUp does; a test may change `config` first and call it again).
    void StartGame() {
        game.reset();
        game = std::make_unique<desktop::DesktopGame>(h.engine());
        std::string error;
        ASSERT_TRUE(game->Start(config, &error)) << error;
        game->SetCaptureFrames(true);
    }
    void TearDown() override { game.reset(); }  // before the engine goes
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    /// Window coordinates (y down) of a screen pixel position (y up).
    SDL_Point WindowPoint(engine::Vec2 p) const {
        auto& w = game->window();
        return {static_cast<int>(p.x / w.pixelScaleX()), static_cast<int>(w.height() - p.y / w.pixelScaleY())};
    }
    void PushMouse(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(game->window().sdl());
            e.motion.x = p.x;
            e.motion.y = p.y;
        } else {
            e.button.windowID = SDL_GetWindowID(game->window().sdl());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = p.x;
            e.button.y = p.y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    static desktop::DesktopConfig QuietConfig() {
        desktop::DesktopConfig c;
        c.audio = false;
        c.vsync = false;
        return c;
    }

    harness::Harness h;
    desktop::DesktopConfig config = QuietConfig();
    std::unique_ptr<desktop::DesktopGame> game;
};

}  // namespace desktoptest
