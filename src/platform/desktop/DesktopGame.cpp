#include "platform/desktop/DesktopGame.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/IconFields.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/desktop/ProceduralTextures.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/SceneView.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/TextLayout.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/gl/GlInfo.h"
#include "platform/desktop/gl/GlUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/RenderWorld.h"

namespace desktop {

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kPauseOperation = "OnApplicationPause";
// About when the process started (static initialisation, after the libraries are loaded).
const Clock::time_point kProcessStart = Clock::now();
}  // namespace

DesktopGame::DesktopGame(engine::Engine& engine) : engine_(engine) {}

DesktopGame::~DesktopGame() {
    if (!started_) return;
    // Hand the engine back its headless backends: ours die with this object and the window.
    if (auto* world = engine_.FindSystem<engine::RenderWorld>()) world->SetBackend(nullptr);
    if (audio_)
        if (auto* audio = engine_.FindSystem<engine::Audio>()) audio->SetBackend(nullptr);
    if (device_) engine::Device::SetBackend(std::make_unique<engine::HeadlessDeviceBackend>());
    view_ = nullptr;
    audio_ = nullptr;
    // A device still being opened is closed again before SDL goes.
    if (audioOpening_.valid()) audioOpening_.get();
    device_ = nullptr;
}

bool DesktopGame::Start(const DesktopConfig& config, std::string* error) {
    startMarks_[0] = Clock::now();
    WindowConfig wc;
    wc.title = config.title;
    wc.width = config.width;
    wc.height = config.height;
    wc.fullscreen = config.fullscreen;
    wc.vsync = config.vsync;
    // The renderers' textures (at the sizes the 3D and interface renderers upload) and the interface
    // icons' distance fields are drawn while the window and context open; another size is simply
    // drawn when it is asked for.
    PrepareProceduralTextures(256);
    PrepareProceduralTextures(128);
    PrepareIconFields(kIconFieldSize);
    window_ = Window::Create(wc, error);
    if (!window_) return false;
    startMarks_[1] = Clock::now();

    sceneRenderer_ = std::make_unique<SceneRenderer>();
    if (!sceneRenderer_->Init(error)) return false;
    startMarks_[2] = Clock::now();
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(error, config.fontPath.empty() ? kDefaultFontPath : config.fontPath,
                   config.boldFontPath.empty() ? kDefaultBoldFontPath : config.boldFontPath))
        return false;
    startMarks_[3] = Clock::now();
    input_ = std::make_unique<SdlInput>();
    input_->Start();
    started_ = true;

    auto device = std::make_unique<DesktopDevice>(config.offline);
    device->rumble = [this](float strength, int ms) { return input_ && input_->Rumble(strength, ms); };
    device->onVSync = [this](int count) {
        if (window_ && !window_->SetVsync(count > 0))
            engine::Log("v-sync: the display driver cannot switch it " + std::string(count > 0 ? "on" : "off") +
                        "; frames are paced by the clock");
    };
    device->SetGraphics(window_->glRenderer(), gl::GraphicsMemoryMB());
    device_ = device.get();
    engine::Device::SetBackend(std::move(device));
    if (!config.vsync) engine::Device::SetVSyncCount(0);
    ScreenChanged();
    engine_.GetSystem<engine::Input>().SetScreenSize(window_->drawableWidth(), window_->drawableHeight());

    auto view = std::make_unique<SceneView>(engine_, *sceneRenderer_);
    view_ = view.get();
    view->SetCoveredCheck([this] { return ui_->CoversScreen(engine_, window_->drawableWidth(), window_->drawableHeight()); });
    engine_.GetSystem<engine::RenderWorld>().SetBackend(std::move(view));

    // The sound device (probing it can take a tenth of a second) opens after the first frame is on
    // screen, on its own thread; until then the engine's silent backend keeps track of what plays,
    // and running voices carry over when the device takes over.
    wantAudio_ = config.audio;
    engine::Log("desktop: " + std::to_string(window_->drawableWidth()) + "x" + std::to_string(window_->drawableHeight()) +
                " pixels, " + window_->glRenderer() + (config.audio ? ", sound after the first frame" : ", no sound"));
    last_ = nextFrame_ = startMarks_[4] = Clock::now();
    return true;
}

void DesktopGame::ScreenChanged() {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    float dpi = 96;
    float hdpi = 0;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_->sdl())), nullptr, &hdpi, nullptr) == 0 && hdpi > 0)
        dpi = hdpi * window_->pixelScaleX();
    if (device_) device_->SetScreen(w, h, dpi);
    if (auto* input = engine_.FindSystem<engine::Input>()) input->QueueScreenSize(w, h);
}

bool DesktopGame::quitRequested() const { return quit_ || engine::Device::QuitRequested(); }

void DesktopGame::HandleEvent(const SDL_Event& e) {
    auto& input = engine_.GetSystem<engine::Input>();
    switch (e.type) {
        case SDL_QUIT: quit_ = true; return;
        case SDL_APP_LOWMEMORY: engine::Device::FireLowMemory(); return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    window_->RefreshSize();
                    ScreenChanged();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    SetBackground(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    if (!minimized_) SetBackground(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    SetBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    if (focused_) SetBackground(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                default: break;
            }
            return;
        default: break;
    }
    PointerSpace space{window_->width(), window_->height(), window_->drawableWidth(), window_->drawableHeight()};
    input_->Handle(e, input, space);
}

void DesktopGame::SetBackground(bool background) {
    if (background == backgroundPaused_) return;
    backgroundPaused_ = background;
    if (audio_) audio_->Suspend(background);
    engine_.GetSystem<engine::Input>().QueueFocus(!background);

    // Scenes that have a pause panel open it themselves; the rest simply stop.
    std::vector<engine::Ref<engine::Component>> handlers;
    for (engine::GameObject* o : engine_.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->Alive())
                if (const engine::NamedOps* ops = c->Operations(); ops && ops->Has(kPauseOperation)) handlers.emplace_back(c.get());
    }
    if (background) {
        pauseHandlers_ = static_cast<int>(handlers.size());
        for (auto& h : handlers)
            if (engine::Component* c = h.Get()) c->Operations()->Invoke(*c, kPauseOperation, 1.f);
        if (pauseHandlers_ == 0) {
            savedTimeScale_ = engine_.time().timeScale();
            engine_.time().SetTimeScale(0);
            stoppedTime_ = true;
        }
        engine::Log("window in the background: game paused");
    } else {
        for (auto& h : handlers)
            if (engine::Component* c = h.Get()) c->Operations()->Invoke(*c, kPauseOperation, 0.f);
        // Give time back only if nothing else has changed it meanwhile.
        if (stoppedTime_ && engine_.time().timeScale() == 0) engine_.time().SetTimeScale(savedTimeScale_);
        stoppedTime_ = false;
        engine::Log("window back in front: game resumed");
    }
}

bool DesktopGame::Frame(double seconds) {
    if (!started_) return false;
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    // Cameras draw during the engine step; start each frame from black so a scene without one
    // shows no leftovers.
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);

    sceneRenderer_->ResetStats();
    const auto t0 = Clock::now();
    engine_.Step(seconds);
    // The game holds the cursor while it looks around with the mouse (on foot); never while the
    // window is in the background.
    const bool hold = engine_.GetSystem<engine::Input>().cursorLocked() && !backgroundPaused_;
    if (hold != (SDL_GetRelativeMouseMode() == SDL_TRUE) && SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE) != 0)
        engine::LogWarning(std::string("cannot ") + (hold ? "hold" : "free") + " the mouse cursor: " + SDL_GetError());
    const auto t1 = Clock::now();
    ui_->DrawCanvases(engine_, window_->drawableWidth(), window_->drawableHeight());
    const auto t2 = Clock::now();
    if (capture_) lastFrame_ = ReadPixels(0, 0, window_->drawableWidth(), window_->drawableHeight());
    window_->Swap();
    const auto t3 = Clock::now();
    if (wantAudio_) {
        wantAudio_ = false;
        audioOpening_ = std::async(std::launch::async, [this] {
            auto mixer = MixerAudioBackend::Open(&audioError_);
            SDL_TLSCleanup();  // SDL keeps per-thread state (its error text) for threads it did not start
            return mixer;
        });
    } else if (audioOpening_.valid() && audioOpening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        InstallAudio(audioOpening_.get());
    }
    if (audio_) audio_->Update();

    ++stats_.frames;
    if (stats_.frames <= 2) {
        // Start-up time as the player sees it: the first frame, and the second, which shows the
        // first scene (it is built at the end of the first).
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t3 - kProcessStart).count();
        engine::Log("frame " + std::to_string(stats_.frames) + " on screen " + std::to_string(ms) + " ms after start");
        if (stats_.frames == 1) LogStartUp(t0, t1, t2, t3);
    }
    stats_.stepSeconds = std::chrono::duration<double>(t1 - t0).count();
    stats_.uiSeconds = std::chrono::duration<double>(t2 - t1).count();
    stats_.swapSeconds = std::chrono::duration<double>(t3 - t2).count();
    const RenderStats& rs = sceneRenderer_->stats();
    stats_.drawCalls = rs.drawCalls;
    stats_.itemsDrawn = rs.itemsDrawn;
    stats_.triangles = rs.triangles;
    stats_.uiDrawCalls = ui_->stats().drawCalls;
    stats_.glyphs = ui_->stats().glyphs;
    return !quitRequested();
}

void DesktopGame::LogStartUp(Clock::time_point step, Clock::time_point ui, Clock::time_point swap,
                             Clock::time_point shown) const {
    // Where the first frame's wait went, for whoever makes start-up faster.
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(b - a).count() / 1000.0).substr(0, 5);
    };
    const auto& m = startMarks_;
    engine::Log("start-up (ms): before the window " + ms(kProcessStart, m[0]) + ", window and context " + ms(m[0], m[1]) +
                ", 3D renderer " + ms(m[1], m[2]) + ", interface renderer " + ms(m[2], m[3]) + ", input and device " +
                ms(m[3], m[4]) + ", until the first frame " + ms(m[4], step) + ", first step " + ms(step, ui) +
                ", first interface " + ms(ui, swap) + ", swap " + ms(swap, shown));
}

void DesktopGame::InstallAudio(std::unique_ptr<MixerAudioBackend> mixer) {
    if (!mixer) {
        engine::LogWarning("sound: " + audioError_ + "; the game runs silent");
        return;
    }
    audio_ = mixer.get();
    auto& audio = engine_.GetSystem<engine::Audio>();
    audio.SetBackend(std::move(mixer));
    audio_->SetListener(audio.listenerVolume(), audio.listenerPaused());
    if (backgroundPaused_) audio_->Suspend(true);
    engine::Log("sound on");
}

bool DesktopGame::RunFrame(double seconds) { return Frame(seconds); }

bool DesktopGame::RunFrame() {
    const auto start = Clock::now();
    const double dt = std::chrono::duration<double>(start - last_).count();
    last_ = start;
    const bool goOn = Frame(dt);
    // The game's target frame rate is a cap. With v-sync on, the display's rate caps it too: the
    // swap has usually waited already (sleeping to the same mark then costs nothing), and where the
    // driver ignores the swap interval (a virtual display) the clock still keeps the loop from
    // drawing frames nobody sees. In the background, a slow idle pace.
    const int display = window_->displayRefreshRate();
    int fps = device_ ? device_->targetFrameRate() : -1;
    const bool vsync = engine::Device::VSyncCount() > 0;  // asked for, even where the driver cannot
    if (fps <= 0 || (vsync && display < fps)) fps = display;
    if (backgroundPaused_ && minimized_) fps = 10;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += period;
    const auto now = Clock::now();
    if (nextFrame_ < now - period) nextFrame_ = now;  // fell behind: do not rush to catch up
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
    return goOn;
}

bool DesktopGame::SaveScreenshot(const std::filesystem::path& path, std::string* error) const {
    if (lastFrame_.empty()) {
        if (error) *error = "no frame has been captured";
        return false;
    }
    return WritePng(path, lastFrame_, error);
}

}  // namespace desktop
