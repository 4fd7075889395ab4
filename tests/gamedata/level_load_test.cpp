// Every level of the tree loaded by the game's own level loader on the real
// device: nothing it opens is missing, the grid reads in its column order
// with the dots where the grid says, and the last level holds the boss.
#include <gtest/gtest.h>

#include <stdexcept>

#include "base/fatal_exit.h"
#include "base/game_state.h"
#include "data/options.h"
#include "gfx/mesh.h"
#include "gfx/model.h"
#include "platform/os/files.h"
#include "tests/gamedata/game_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_screen_test.h"
#include "world/world.h"

namespace {

// The codes of the grid file, by row and column.
std::vector<std::vector<int>> gridCodes(int level) {
    std::vector<std::string> t = words(readGameText("cfg/level" + std::to_string(level) + ".lev"));
    int rows = std::stoi(t[0]), columns = std::stoi(t[1]);
    std::vector<std::vector<int>> codes(rows, std::vector<int>(columns));
    for (int i = 0; i < rows * columns; ++i)
        codes[i % rows][columns - 1 - i / rows] = std::stoi(t[2 + i]);
    return codes;
}

// Cells that never hold a dot: walls, blocks, boxes, teleporters, cannons,
// propellers, and the starts of monsters, the boss and the hero.
bool neverADot(int code) {
    return code == 1 || code == 2 || code == 4 || (code >= 11 && code <= 20) ||
           (code >= 56 && code <= 64) || (code >= 71 && code <= 75) || code >= 80;
}

} // namespace

class LevelsThroughTheLoader : public TestScreenTest {};

TEST_F(LevelsThroughTheLoader, EveryLevelLoadsWithItsHeroDotsAndObjects) {
    InFolder data(TOBRIK_GAME_DIR);
    ASSERT_TRUE(data.entered());
    modelFolder = "model";
    setFatalExitHook([](FatalNotice, const std::string& text) { throw std::runtime_error(text); });
    resetGameState();
    options.difficulty = 2; // every monster is made
    world.resetToStart();
    world.lastLevel = 32;
    for (int n = 1; n <= 32; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        world.currentLevel = n;
        try {
            world.loadLevel();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the loader stopped: " << e.what();
            world.freeLevel();
            continue;
        }
        EXPECT_EQ(world.heroes.size(), 1u);
        // Free floor gets its dot (the grid read in the file's column order).
        std::vector<std::vector<int>> codes = gridCodes(n);
        ASSERT_EQ(world.rows, static_cast<int>(codes.size()));
        ASSERT_EQ(world.columns, static_cast<int>(codes[0].size()));
        int wrong = 0;
        for (int r = 0; r < world.rows; ++r)
            for (int c = 0; c < world.columns; ++c) {
                if (codes[r][c] == 0) wrong += world.dotGrid[r][c] != 1;
                if (neverADot(codes[r][c])) wrong += world.dotGrid[r][c] != 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(world.levelMesh.faceCount, 0u);
        EXPECT_EQ(world.transparentWalls.size(), 1u);
        EXPECT_GE(world.softLights.size(), 2u);
        EXPECT_FALSE(world.wallModels.empty());
        EXPECT_EQ(world.animatedModels.size(), 1u); // the start pad
        EXPECT_GE(world.monsters.size(), 2u);
        EXPECT_EQ(world.bossIndex() != NO_INDEX, n == 32);
        if (n == 1) {
            // The tuning table as the game stores it: every value it relies
            // on is usable, and the crosswise pairs land where they are meant.
            for (int e = 0; e < level_format::TUNING_ENTRIES; ++e)
                EXPECT_GE(world.speedTable[e], level_format::tuningMinimum(e)) << "entry " << e;
            EXPECT_LT(world.speedTable[level_format::tuning::THORNS_55_PERIOD],
                      world.speedTable[level_format::tuning::THORNS_54_PERIOD]);
        }
        world.freeLevel();
    }
    world.resetToStart();
    setFatalExitHook(nullptr);
    releaseMeshCache();
}
