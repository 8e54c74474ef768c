#pragma once
// The game window and its OpenGL 3.3 core context (SDL2). The viewport is sized from the drawable
// size, which is larger than the window size on high-DPI screens.
#include <memory>
#include <string>

struct SDL_Window;

namespace desktop {

struct WindowConfig {
    std::string title = "Velmorin";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    /// Created but never shown (tests that only need a context).
    bool hidden = false;
    bool vsync = true;
};

class Window {
public:
    /// Starts SDL video, opens the window and makes its GL context current. Null, with `error` set,
    /// when there is no display or the driver has no OpenGL 3.3 core profile.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Window size in screen coordinates (what mouse positions use).
    int width() const { return width_; }
    int height() const { return height_; }
    /// Size of the GL back buffer in pixels.
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    /// Back-buffer pixels per screen coordinate (1 normally, 2 on a doubled high-DPI screen).
    float pixelScaleX() const { return width_ > 0 ? float(drawableWidth_) / float(width_) : 1.f; }
    float pixelScaleY() const { return height_ > 0 ? float(drawableHeight_) / float(height_) : 1.f; }
    /// Reads the sizes again (after a size-changed event). True when the drawable size changed.
    bool RefreshSize();

    void Swap();
    /// Switches v-sync; false when the driver refuses (the old setting stays).
    bool SetVsync(bool on);
    bool vsync() const { return vsync_; }
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// Asks for a new window size (windowed mode); RefreshSize picks it up.
    void Resize(int width, int height);
    /// Refresh rate of the display the window is on, in hertz (60 when unknown).
    int displayRefreshRate() const;

    SDL_Window* sdl() const { return window_; }
    const std::string& glRenderer() const { return glRenderer_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool vsync_ = false;
    bool fullscreen_ = false;
    std::string glRenderer_;
};

}  // namespace desktop
