/*
 * Builds the window in a fixed order: SDL video, GL attributes, window, context, version check,
 * then v-sync and sizes. A failed step returns null, and the destructor releases whatever the
 * half-built object already holds. Afterwards the methods act on that one SDL window and keep
 * cached sizes and flags beside it, so the sizes stay as they were after a resize until
 * RefreshSize runs.
 */
#include "platform/desktop/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace desktop {

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");

    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
    if (!w->window_) {
        // The destructor gives back the video subsystem only when window_ is set, so this path has
        // to balance the SDL_InitSubSystem call itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open the window");
    }
    w->fullscreen_ = config.fullscreen;
    SDL_SetWindowMinimumSize(w->window_, 320, 240);
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) return fail("no OpenGL 3.3 core context");  // the destructor closes the window
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    // epoxy reports ten times the major version plus the minor, so 3.3 reads as 33 and 4.6 as 46.
    // The query needs the context made current above.
    if (epoxy_gl_version() < 33) {
        if (error) *error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version()) + ", 3.3 is needed";
        return nullptr;
    }
    if (const auto* r = glGetString(GL_RENDERER)) w->glRenderer_ = reinterpret_cast<const char*>(r);
    w->SetVsync(config.vsync);
    w->RefreshSize();
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was created for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last one out also closes SDL's core (its D-Bus connection among it).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool Window::RefreshSize() {
    const int oldW = drawableWidth_, oldH = drawableHeight_;
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // A change in the window size alone returns false, though width_ and height_ are updated.
    return oldW != drawableWidth_ || oldH != drawableHeight_;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SetVsync(bool on) {
    // The swap interval belongs to the current GL context, so this window's context must be
    // current.
    if (!on) {
        if (SDL_GL_SetSwapInterval(0) != 0) return false;
        vsync_ = false;
        return true;
    }
    // Adaptive v-sync tears a late frame instead of waiting a whole refresh; plain v-sync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) return false;
    vsync_ = true;
    return true;
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    // The flag changes only on success, so a refused switch can be tried again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::Resize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

int Window::displayRefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when it is unspecified, which also falls through to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace desktop
