// The game-flow screens on the screen tests' clean interface state, with a
// fresh world and options, the application's reload and device reset
// replaced by counters, and slider drags injected through the update chain.
#pragma once

#include <filesystem>
#include <string>

#include "audio/music_player.h"
#include "data/options.h"
#include "screens/app_link.h"
#include "screens/game_flow_screens.h"
#include "tests/screens/screens_test.h"
#include "world/game_flow.h"
#include "world/objects/hero.h"
#include "world/world.h"

struct ReloadRecord {
    int calls = 0;
    int32_t level = 0; // World::currentLevel when the reload ran
};
inline ReloadRecord reloads;

class GameFlowTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        options = GameOptions{};
        gameApp.brightnessByte = 255;
        gameApp.soundVolumeByte = 100;
        gameApp.musicVolumeByte = 100;
        world.resetToStart();
        world.currentLevel = 1;
        world.lastLevel = 32;
        reloads = {};
        gameFlow.reloadAll = [] {
            ++reloads.calls;
            reloads.level = world.currentLevel;
            // As the application's reload: every screen cleared (the one whose
            // handler called it among them), a fresh hero, the menu rebuilt.
            clearScreens();
            world.heroes.clear();
            world.heroes.emplace();
            showMainMenu();
        };
    }
    void TearDown() override {
        gameFlow = GameFlow{};
        appLink.resetDevice = savedReset_;
        world.resetToStart();
        options = GameOptions{};
        ScreensTest::TearDown();
    }

    // Drags a slider's knob to x and lets go; then one more frame, in which
    // the change handler sees the new value.
    static void drag(const UiSlider& slider, int x) {
        const int kx = static_cast<int>(slider.left + slider.width / 2),
                  ky = static_cast<int>(slider.top + slider.height / 2);
        frame(kx - 1, ky);
        frame(kx, ky);
        mouseHeld = 1;
        frame(kx, ky, true);
        frame(x, ky, true);
        mouseHeld = 0;
        frame(x, ky, false, true);
        frame(x, ky);
    }
    // Clicks a plain element (a check box, an arrow) in the chain.
    static void clickElement(const UiElement& e) { click(e); }

    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

  private:
    HRESULT (*savedReset_)() = appLink.resetDevice;
};
