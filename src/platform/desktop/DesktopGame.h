#pragma once
// The game in a desktop window: owns the window and the desktop backends, installs them in the
// engine's systems (render world, audio, device, input) and runs frames: SDL events in, one engine
// step, the interface over the 3D picture, the buffer swap, frame pacing. When the window loses
// focus or is minimized the game pauses as a phone app does in the background: components that
// list a named operation "OnApplicationPause" get it with 1 (and 0 on return) so a scene can open
// its pause panel; when none does, time stops (time scale 0) until the window is back. Sound stops
// either way.
//
// Destroy the DesktopGame before its engine.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/desktop/Png.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace desktop {

class Window;
class SceneRenderer;
class SceneView;
class UiRenderer;
class SdlInput;
class MixerAudioBackend;
class DesktopDevice;

struct DesktopConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Open the sound device (false, or no device, runs silent).
    bool audio = true;
    /// Report no internet reachability.
    bool offline = false;
    std::string fontPath;      ///< empty: the body face, Lato (fonts-lato)
    std::string boldFontPath;  ///< empty: the display face, League Spartan Bold (fonts-league-spartan)
    std::string title = "Velmorin";
};

struct FrameStats {
    int64_t frames = 0;
    /// Seconds spent in the last frame's engine step (with the 3D drawing), interface and swap.
    double stepSeconds = 0, uiSeconds = 0, swapSeconds = 0;
    int drawCalls = 0, itemsDrawn = 0, triangles = 0, uiDrawCalls = 0, glyphs = 0;
};

class DesktopGame {
public:
    explicit DesktopGame(engine::Engine& engine);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    /// Opens the window and installs the backends; the sound device follows after the first frame.
    /// False, with `error` set, when there is no display or no usable OpenGL; a missing sound device
    /// is only logged.
    bool Start(const DesktopConfig& config, std::string* error);

    /// One frame at the real time since the last one (capped by the engine), paced to the target
    /// frame rate or the display rate. False once the player or the game asked to quit.
    bool RunFrame();
    /// One frame of exactly `seconds` of game time, without pacing (tests, benchmarks).
    bool RunFrame(double seconds);

    /// The last frame drawn, read back (before the swap of the next one).
    const Image& lastFrame() const { return lastFrame_; }
    /// Keep a copy of each frame for lastFrame() / screenshots (off by default: it costs a read-back).
    void SetCaptureFrames(bool on) { capture_ = on; }
    /// Writes the last captured frame as PNG.
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error) const;

    bool quitRequested() const;
    /// The window lost focus or was minimized and the game is paused for it.
    bool backgroundPaused() const { return backgroundPaused_; }
    bool hasAudioDevice() const { return audio_ != nullptr; }

    Window& window() { return *window_; }
    SceneRenderer& sceneRenderer() { return *sceneRenderer_; }
    /// The 3D backend (null before Start).
    SceneView* sceneView() { return view_; }
    UiRenderer& uiRenderer() { return *ui_; }
    SdlInput& input() { return *input_; }
    DesktopDevice& device() { return *device_; }
    MixerAudioBackend* audio() { return audio_; }
    const FrameStats& stats() const { return stats_; }

    /// Feeds one event as if SDL had delivered it (RunFrame polls SDL's own queue first).
    void HandleEvent(const SDL_Event& event);

private:
    bool Frame(double seconds);
    void ScreenChanged();
    void SetBackground(bool background);
    void InstallAudio(std::unique_ptr<MixerAudioBackend> mixer);
    void LogStartUp(std::chrono::steady_clock::time_point step, std::chrono::steady_clock::time_point ui,
                    std::chrono::steady_clock::time_point swap, std::chrono::steady_clock::time_point shown) const;

    engine::Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<SdlInput> input_;
    SceneView* view_ = nullptr;             // owned by the render world
    MixerAudioBackend* audio_ = nullptr;    // owned by the audio system
    DesktopDevice* device_ = nullptr;       // owned by the device system
    std::chrono::steady_clock::time_point last_{}, nextFrame_{};
    Image lastFrame_;
    FrameStats stats_;
    std::chrono::steady_clock::time_point startMarks_[5];  // through Start, for the start-up log line
    bool capture_ = false;
    bool quit_ = false;
    bool focused_ = true, minimized_ = false;
    bool backgroundPaused_ = false, stoppedTime_ = false;
    float savedTimeScale_ = 1;
    int pauseHandlers_ = 0;
    bool started_ = false;
    bool wantAudio_ = false;  // open the sound device after the first frame
    std::future<std::unique_ptr<MixerAudioBackend>> audioOpening_;
    std::string audioError_;
};

}  // namespace desktop
