#include "engine/render/Window.h"

#include <SDL.h>
#include "engine/render/GlApi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <glm/glm.hpp>

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes first, while the window it was made for still exists.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The video system stays up for the process: shutting it down unloads the GL driver,
        // which leaves the driver's own allocations unreachable, and a next window would
        // load it all again.
    }
};

// Defined here because unique_ptr can delete Impl only where its definition is known.
Window::~Window() = default;

bool Window::HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") == 0) return false;
    // An empty SDL_VIDEODRIVER counts as unset and falls through to the display variables.
    if (driver && *driver) return true;  // someone chose a driver on purpose
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    if (!settings.hidden && !HasDisplay()) {
        error = "no display to open a window on";
        return nullptr;
    }
    // A hidden window needs no display: SDL's offscreen driver gives a GLES context.
    if (settings.hidden && !HasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Without this SDL catches SIGINT and SIGTERM and turns them into quit events, so Ctrl+C would
    // depend on the event loop running.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // From here on each early return lets w release the window and context made so far.
    std::unique_ptr<Window> w(new Window);
    w->_impl = std::make_unique<Impl>();
    // Which driver SDL settled on is known only after the start, so this catches a fallback that
    // HasDisplay could not foresee.
    if (!settings.hidden && std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
        error = "no display to open a window on";
        return nullptr;
    }
    // Attributes apply to windows and contexts made after them, so they come before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the picture has its own depth buffer

    glm::ivec2 size = glm::max(settings.size, glm::ivec2(1));
    if (!settings.hidden) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // Leave room for the title bar and panels.
            float scale = std::min({1.0f, 0.92f * float(usable.h) / float(size.y),
                                    0.92f * float(usable.w) / float(size.x)});
            size = glm::max(glm::ivec2(glm::vec2(size) * scale), glm::ivec2(1));
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->_impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!w->_impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->_impl->context = SDL_GL_CreateContext(w->_impl->window);
    if (!w->_impl->context) {
        error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    // A browser's context is WebGL 2 or none at all.
    if (epoxy_gl_version() < 30 || epoxy_is_desktop_gl()) {
        error = "the OpenGL ES context is older than 3.0";
        return nullptr;
    }
#endif
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return w;
}

glm::ivec2 Window::drawableSize() const {
    // Counted in pixels, which on a high-density display can be more than the window size that
    // pointer events use. At least 1 each way, so it can be divided by.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_impl->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_impl->window);
}

std::string Window::rendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    // glGetString gives null on failure, and a std::string must not be built from null.
    return name ? reinterpret_cast<const char*>(name) : "";
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_impl->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

}  // namespace engine
