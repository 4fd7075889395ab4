// A clean world in a fresh current folder for each test, with the fatal
// exit turned into an exception.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/fatal_exit.h"
#include "app/game_state.h"
#include "world/world.h"

struct FatalExit : std::runtime_error {
    FatalNotice notice;
    FatalExit(FatalNotice n, const std::string& text) : std::runtime_error(text), notice(n) {}
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tobrik-world-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        setFatalExitHook(
            [](FatalNotice notice, const std::string& text) { throw FatalExit(notice, text); });
        resetGameState();
        world.resetToStart();
        world.rows = world.columns = 30;
        world.cellSize = 10;
        world.currentLevel = 1;
        world.lastLevel = 32;
    }
    void TearDown() override {
        world.resetToStart();
        setFatalExitHook(nullptr);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // Writes a file below the current folder, making its folders.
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

    std::filesystem::path folder;
    std::filesystem::path previous;
};
