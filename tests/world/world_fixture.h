// A clean world in a fresh working folder for each test, with the fatal
// exit turned into an exception.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/game_state.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "world/world.h"

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::make_unique<TempFolder>();
        folder->enter();
        resetGameState();
        world.resetToStart();
        world.rows = world.columns = 30;
        world.cellSize = 10;
        world.currentLevel = 1;
        world.lastLevel = 32;
    }
    void TearDown() override {
        world.resetToStart();
        folder.reset();
    }

  public:
    // Writes a file below the working folder, making its folders.
    static void writeFile(const std::string& name, const std::string& text) {
        std::filesystem::path path(name);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(name, std::ios::binary) << text;
    }

    // Sets the grid from rows of codes, row 0 first.
    static void setGrid(std::initializer_list<std::initializer_list<int>> cells) {
        world.rows = static_cast<int32_t>(cells.size());
        world.columns = static_cast<int32_t>(cells.begin()->size());
        int r = 0;
        for (const auto& line : cells) {
            int c = 0;
            for (int code : line)
                world.cellCodes[r][c++] = code;
            ++r;
        }
    }

  protected:
    std::unique_ptr<TempFolder> folder;
    CatchFatalExit catchFatalExit;
};
