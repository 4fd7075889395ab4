// The whole game in-process and headless, as the program runs it: launched
// from the default data tree, driven turn by turn of its message loop with a
// fixed frame time, and played through SDL events pushed as a player's keys,
// mouse and window would send them.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "base/game_state.h"
#include "data/options.h"
#include "data/user_files.h"
#include "platform/gpu/read_back.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"
#include "platform/os/mouse_internal.h"
#include "tests/support/pointer_events.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_element.h"

class GameSession {
  public:
    static constexpr double FRAME_TIME = 1.0 / 60;

    // Enters the data tree, keeps the user's files in a fresh folder and
    // launches the game; false when it did not start.
    bool launch() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        inDataTree.emplace(TOBRIK_GAME_DIR);
        if (!inDataTree->entered() || userFiles.path().empty()) return false;
        userFolder = userFiles.path();
        setUserFileFolder(userFolder);
        resetGameState();
        clockNow() = 1000;
        setAppTimerClock(&GameSession::clock);
        loadOptions(userFilePath("options.dat"));
        return SUCCEEDED(gameApp.launch());
    }

    ~GameSession() {
        if (gameApp.window) {
            pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
            run(1);
        }
        setAppTimerClock(nullptr);
        setUserFileFolder("");
    }

    // Turns of the message loop, the clock one frame further before each;
    // false when the loop ended.
    bool run(int turns) {
        for (int i = 0; i < turns; ++i) {
            clockNow() += FRAME_TIME;
            if (!gameApp.runLoopTurn()) return false;
        }
        return true;
    }

    // Keys by virtual-key code, as the game reads them.
    void keyDown(int virtualKey) { pushKey(SDL_KEYDOWN, virtualKey); }
    void keyUp(int virtualKey) { pushKey(SDL_KEYUP, virtualKey); }
    // Down for some frames, then up for some more.
    bool tap(int virtualKey, int heldFrames = 3, int afterFrames = 3) {
        keyDown(virtualKey);
        if (!run(heldFrames)) return false;
        keyUp(virtualKey);
        return run(afterFrames);
    }

    // Relative mouse motion in counts (virtual units of the pointer).
    void moveMouse(int dx, int dy) { pushMouseCounts(dx, dy); }
    // A tablet or a remote desktop points at the window pixel that shows
    // (x, y) of the virtual 1000 x 750 screen, where the picture is shown.
    void pointAt(float x, float y) {
        os::PicturePlace p = os::picturePlace();
        pushPointerPlace(p.x + x / 1000 * float(p.width), p.y + y / 750 * float(p.height));
    }
    void mouseButton(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    // Moves the pointer onto (x, y) of the virtual 1000 x 750 screen and
    // clicks there, once the input cooldown of an earlier click has passed:
    // the button down for some frames, then up.
    bool clickAt(int x, int y) {
        moveMouse(x - int(mouseCursor.left), y - int(mouseCursor.top));
        if (!run(15)) return false;
        mouseButton(true);
        if (!run(3)) return false;
        mouseButton(false);
        return run(3);
    }

    void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID =
            SDL_GL_GetCurrentWindow() ? SDL_GetWindowID(SDL_GL_GetCurrentWindow()) : 0;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    // The window takes the input focus, as the desktop gives it at start.
    void focus() { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }

    // The last presented picture as ARGB words, top row first.
    std::vector<uint32_t> picture(UINT& width, UINT& height) const {
        std::vector<uint32_t> pixels;
        width = height = 0;
        if (gameApp.device) gpu::readBackBuffer(gameApp.device, pixels, width, height);
        return pixels;
    }
    // How many distinct colours a picture holds (at most `enough` counted).
    static size_t colourCount(const std::vector<uint32_t>& pixels, size_t enough = 64) {
        std::vector<uint32_t> seen;
        for (uint32_t p : pixels) {
            p &= 0xffffff;
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
                seen.push_back(p);
                if (seen.size() >= enough) break;
            }
        }
        return seen.size();
    }

    std::string userFolder;

  private:
    TempFolder userFiles; // removed after the session
    std::optional<InFolder> inDataTree;
    static double& clockNow() {
        static double now = 0;
        return now;
    }
    static double clock() { return clockNow(); }
    void pushKey(Uint32 type, int virtualKey) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_Scancode(os::scancodesForVirtualKey(virtualKey).first);
        SDL_PushEvent(&e);
    }
};
