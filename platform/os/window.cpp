#include "platform/os/window.h"

#include <algorithm>

#include "platform/os/keys_internal.h"
#include "platform/os/mouse_internal.h"
#include "platform/os/window_internal.h"

namespace os {

namespace {
// The windows made, for their pictures to be shown again when uncovered.
std::vector<Window*> windows;
} // namespace

static bool ensureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The window's own buffers are what the graphics device draws into when its
// back buffer is of the window's size: 8-bit red, green and blue and no alpha
// (destination alpha reads as one), and a depth buffer of at least the 16
// bits the game's back buffer has, without stencil (the least memory for a
// software renderer to go through).
static void requestBuffers() {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

HWND createWindow(const char* title, int width, int height, bool fullScreen) {
    if (!ensureVideo()) return nullptr;
    requestBuffers();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    SDL_Window* sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                       width, height, flags);
    if (!sdl) {
        // Without such buffers the window takes what it is given; the
        // device then draws off-screen.
        SDL_GL_ResetAttributes();
        sdl = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                               height, flags);
    }
    if (!sdl) return nullptr;
    Window* window = new Window;
    window->sdl = sdl;
    windows.push_back(window);
    setFullScreen(window, fullScreen);
    return window;
}

void destroyWindow(HWND window) {
    if (!window) return;
    mouseWindowDestroyed(window);
    releaseAllKeys();
    std::erase(windows, window);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

// Full screen is the desktop-sized window. Without a window manager the
// request alone changes nothing on the screen, so the window is first placed
// over the display's bounds itself; its windowed place comes back on leaving.
void setFullScreen(HWND window, bool fullScreen) {
    if (!window || window->fullScreen == fullScreen) return;
    SDL_Window* sdl = window->sdl;
    if (fullScreen) {
        SDL_GetWindowPosition(sdl, &window->windowedX, &window->windowedY);
        SDL_GetWindowSize(sdl, &window->windowedWidth, &window->windowedHeight);
        SDL_Rect bounds;
        int display = SDL_GetWindowDisplayIndex(sdl);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0) {
            SDL_SetWindowPosition(sdl, bounds.x, bounds.y);
            SDL_SetWindowSize(sdl, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(sdl, 0);
        SDL_SetWindowSize(sdl, window->windowedWidth, window->windowedHeight);
        SDL_SetWindowPosition(sdl, window->windowedX, window->windowedY);
    }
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
    keysNewPump();
    std::vector<Uint32> uncovered;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        any = true;
        keySawEvent(e);
        mouseSawEvent(e);
        translate(e, out);
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            uncovered.push_back(e.window.windowID);
    }
    // Once each, whether or not the game is running frames (it may be
    // paused, or not have the focus).
    for (Window* w : windows)
        if (w->showAgain && std::find(uncovered.begin(), uncovered.end(),
                                      SDL_GetWindowID(w->sdl)) != uncovered.end())
            w->showAgain(w->showAgainContext);
    return any;
}

std::string videoStartError() {
    const char* error = SDL_GetError();
    return error && *error ? error : "no reason given";
}

void waitForMessage() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WaitEvent(nullptr);
}

} // namespace os
