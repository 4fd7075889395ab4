// Every level of the generated data tree builds through the loader.
#include <gtest/gtest.h>

#include "data/options.h"
#include "gfx/mesh.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/headless_device.h"
#include "tests/support/temp_folder.h"
#include "world/objects/hero.h"
#include "world/world.h"

namespace {

// One world goes through the 32 levels in turn, and each is loaded, checked and freed before the
// next load starts. A level that cannot be loaded raises FatalExit; that is recorded as a failure
// under the level's number and the loop carries on, so one run can report several bad levels.
TEST(DataTreeLevels, EveryLevelLoadsAndFrees) {
    if (!testDevice()) GTEST_SKIP() << "no headless device";
    AppContextGuard context(testScreen());
    CatchFatalExit catchFatalExit;
    InFolder inGame(TOBRIK_GAME_DIR);
    options = GameOptions{};
    options.soundOn = 0;
    world.resetToStart();
    world.lastLevel = 32;
    for (int level = 1; level <= 32; ++level) {
        SCOPED_TRACE(level);
        world.currentLevel = level;
        try {
            world.loadLevel();
        } catch (const FatalExit& e) {
            ADD_FAILURE() << e.text;
            continue;
        }
        EXPECT_EQ(world.heroes.size(), 1u);
        EXPECT_GT(world.dotsLeft, 0);
        EXPECT_FALSE(world.wallModels.empty());
        int32_t row, column;
        float ro, co;
        world.worldToCell(world.heroes[0]->frame.position, row, column, ro, co);
        EXPECT_TRUE(world.isInGrid(row, column));
        // The comparison works both ways: level 32 must have a boss, and levels 1 to 31 must have
        // none.
        EXPECT_EQ(world.bossIndex() != NO_INDEX, level == 32);
        world.freeLevel();
    }
    world.resetToStart();
    releaseMeshCache(); // the tree's level meshes are named like the test levels'
}

} // namespace
