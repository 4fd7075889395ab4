// A clean interface state for each screen test: game-state globals reset, a
// working folder with every interface file the game opens (named after
// panel.png), no registry file, the panel velocities made, fatal exits that
// throw, and every screen cleared afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_app.h"
#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/texture_cache.h"
#include "screens/screens.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/interface_fixture.h"
#include "world/world.h"

class ScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameState();
        inputCooldown = 0;
        quitRequested = false;
        world.score = 0;
        world.tipCountdown = 0;
        slideOffset = 0;
        gameApp.frameTime = 0.02f;
        interfaceTextureCache.clear();
        folder.writeEveryInterfaceFile();
        setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);
        makeMenuPanelVelocities();
        mainFont.columns = 16;
        mainFont.rows = 7;
        mainFont.glyphWidths.assign(112, 0.5f);
    }
    void TearDown() override {
        clearScreens();
        for (int32_t number : SCREEN_UPDATE_CHAIN) {
            UiScreen* screen = screenForNumber(number);
            screen->parentScreen = nullptr;
            screen->frameHandler = nullptr;
        }
        interfaceTextureCache.clear();
        unsetenv("XDG_CONFIG_HOME");
    }

    // One interface frame: the chain with the pointer at (x, y).
    static void frame(int x = 5, int y = 5, bool held = false, bool released = false) {
        updateInterfaceScreens(x, y, gameApp.frameTime, held, released);
    }

    // The captions of the screen's focus order, "" for a button without one.
    static std::vector<std::string> focusCaptions(const UiScreen& screen) {
        std::vector<std::string> captions;
        for (size_t p = 0; p < screen.focusOrder.size(); ++p) {
            const UiElement* b = screen.focusButton(p);
            captions.push_back(b->captionLabel ? b->captionLabel->text : "");
        }
        return captions;
    }
    static std::string focusedCaption(const UiScreen& screen) {
        for (size_t p = 0; p < screen.focusOrder.size(); ++p) {
            const UiElement* b = screen.focusButton(p);
            if (b->hasFocus) return b->captionLabel ? b->captionLabel->text : "(picture)";
        }
        return "(none)";
    }
    // The button of the screen with this caption.
    static UiElement* button(const UiScreen& screen, const std::string& caption) {
        for (size_t p = 0; p < screen.focusOrder.size(); ++p) {
            UiElement* b = screen.focusButton(p);
            if (b->captionLabel && b->captionLabel->text == caption) return b;
        }
        return nullptr;
    }
    // A click on the button in the chain: the pointer moves onto it (over two
    // frames, the first of which a new screen skips), then the button goes
    // down and up there.
    static void click(const UiElement& b) {
        const int x = static_cast<int>(b.left + b.width / 2),
                  y = static_cast<int>(b.top + b.height / 2);
        inputCooldown = 0;
        frame(x - 2, y);
        frame(x - 1, y);
        mouseHeld = 1;
        frame(x, y, true);
        mouseHeld = 0;
        frame(x, y, false, true);
    }

    CatchFatalExit fatalExits;
    InterfaceFolder folder;
    HeldKeys keys;
};
