// A clean interface state for each toolkit test: game-state globals reset,
// no cooldown, an empty interface texture cache, a working folder with the
// interface files the toolkit itself opens, and fatal exits that throw.
#pragma once

#include <gtest/gtest.h>

#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/texture_cache.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/interface_fixture.h"
#include "ui/ui_screen.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGameState();
        inputCooldown = 0;
        interfaceTextureCache.clear();
        // Three images per list tell the lists apart.
        auto lists = [](const std::string& p) {
            return interfaceFileText({p + "_idle.png"}, {p + "_hover.png"}, {p + "_pressed.png"});
        };
        for (const char* name : {"check_full", "check_free", "radio_full", "radio_free", "button"})
            folder.writeInterface(std::string(name) + ".int", lists(name));
        // Glyphs half a cell wide, so a text of n characters at size 20 is 10 n wide.
        mainFont.columns = 16;
        mainFont.rows = 7;
        mainFont.glyphWidths.assign(112, 0.5f);
    }
    void TearDown() override { interfaceTextureCache.clear(); }

    // An element of `kind` from "button.int", placed at (100, 100) 200 x 50.
    template <typename T = UiElement> static void make(T& e, int kind = UI_KIND_BUTTON) {
        e.loadInterface("button.int", UI_BLEND_ALPHA, kind, 2, 2, 2);
        e.place({.x = 100, .y = 100, .width = 200, .height = 50});
    }

    CatchFatalExit fatalExits;
    InterfaceFolder folder;
    HeldKeys keys;
};
