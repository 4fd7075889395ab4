#include "platform/os/window.h"

#include "platform/os/keys_internal.h"
#include "platform/os/mouse_internal.h"
#include "platform/os/window_internal.h"

namespace os {

static bool ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

HWND createWindow(const char* title, int width, int height, bool fullScreen) {
    if (!ensureVideo()) return nullptr;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       width, height, flags);
    if (!sdl) return nullptr;
    Window* window = new Window;
    window->sdl = sdl;
    window->fullScreen = fullScreen;
    return window;
}

void destroyWindow(HWND window) {
    if (!window) return;
    mouseWindowDestroyed(window);
    releaseAllKeys();
    SDL_DestroyWindow(window->sdl);
    delete window;
}

void setFullScreen(HWND window, bool fullScreen) {
    if (!window || window->fullScreen == fullScreen) return;
    SDL_SetWindowFullscreen(window->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window->fullScreen = fullScreen;
}

bool isFullScreen(HWND window) {
    return window && window->fullScreen;
}

void getClientSize(HWND window, int& width, int& height) {
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window->sdl, &width, &height);
}

static void translate(const SDL_Event& e, std::vector<Message>& out) {
    if (e.type == SDL_QUIT) {
        // Follows the window's own close event; alone it is a signal to end.
        if (out.empty() || out.back().kind != MessageKind::Close)
            out.push_back({MessageKind::Close});
        return;
    }
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back({MessageKind::Close});
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        out.push_back({MessageKind::Minimise});
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        out.push_back({MessageKind::Restore});
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back({MessageKind::Activate});
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        out.push_back({MessageKind::Deactivate});
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        out.push_back({MessageKind::Size, e.window.data1, e.window.data2});
        break;
    default:
        break;
    }
}

bool pumpMessages(std::vector<Message>& out) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        keySawEvent(e);
        mouseSawEvent(e);
        translate(e, out);
    }
    return any;
}

void waitForMessage() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WaitEvent(nullptr);
}

} // namespace os
