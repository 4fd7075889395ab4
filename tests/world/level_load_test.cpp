// Loading and freeing small levels: the loader's order, the cells it
// claims and frees, the hero's start, the monsters, the dots and the timers.
#include <cmath>
#include <numbers>

#include "tests/world/level_fixture.h"
#include "world/game_flow.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/boss_and_rolling_bomb.h"
#include "world/objects/hero.h"
#include "world/objects/moving_traps.h"

namespace {

// Level 1: a 5 x 5 grid, cell (r, c) centred at (10 r - 15, 0, 10 c - 15).
void writeSmallLevel() {
    // By what the load below makes of them, 97 is a hero start, 80 and 81 are monsters of kinds 0
    // and 1, 90 is the boss and 5 is a rolling bomb. Codes 3 and 4 stay in the grid and keep dots
    // off their cells.
    LevelTest::writeLevelGrid(
        1,
        {{0, 0, 0, 0, 0}, {0, 97, 0, 80, 0}, {0, 0, 4, 0, 3}, {0, 5, 0, 81, 90}, {0, 0, 0, 0, 0}});
    // The first wall falls on row (-15 + 15) / 10 = 0 and column 0. The second would need row
    // 101.5 of a 5-row grid, so it is loaded as a model but owns no cell.
    WorldTest::writeFile("cfg/level1_1.sta", LevelTest::placement("wall1_1.x", -15, 0, -15) +
                                                 LevelTest::placement("wall1_1.x", 1000, 0, 0));
    // One block lands on (2, 2), which already holds code 4, and one on (4, 4), which is still 0,
    // so both outcomes of claiming a cell are covered.
    WorldTest::writeFile("cfg/level1_2.sta", LevelTest::placement("Block1_1.x", 5, 0, 5) +
                                                 LevelTest::placement("Block1_1.x", 25, 0, 25));
    WorldTest::writeFile("cfg/level1_bigblocks_1.sta",
                         LevelTest::placement("bigblock1_1.x", 1000, 0, 1000));
}

using LevelLoadTest = LevelTest;

TEST_F(LevelLoadTest, SmallLevelIsBuiltInTheLoadersOrder) {
    writeSmallLevel();
    options.difficulty = 2; // every monster
    gameTimers[LEVEL_END_TIMER].set(0, 0);
    // Moved off the origin so that the check for (0, 0, 0) after the load proves a reset.
    camera.position.set(3, 3, 3);
    world.loadLevel();

    EXPECT_EQ(world.rows, 5);
    EXPECT_EQ(world.columns, 5);
    // Static models claim their cells; the one outside the grid claims none.
    ASSERT_EQ(world.wallModels.size(), 2u);
    EXPECT_EQ(world.cellCodes[0][0], 1);
    EXPECT_EQ(world.wallGrid[0][0], world.wallModels[0]); // not the one outside
    EXPECT_EQ(world.cellCodes[2][2], 4);                  // a block keeps the box code
    // The grid file has 0 here. A block writes 2 into a free cell, where a wall writes 1.
    EXPECT_EQ(world.cellCodes[4][4], 2);
    EXPECT_EQ(world.blockGrid[4][4], world.blockModels[1]);
    ASSERT_EQ(world.bigBlocks.size(), 1u);
    EXPECT_GT(world.bigBlocks[0]->row, 5);
    EXPECT_EQ(world.wallModels[0]->kind, KIND_PLAIN_MODEL);
    EXPECT_EQ(world.wallModels[0]->life, 2.0f);

    // The hero on its start cell, turned by pi for code 97.
    ASSERT_EQ(world.heroes.size(), 1u);
    const Hero& hero = *world.heroes[0];
    EXPECT_EQ(hero.frame.position, world.cellToWorld(1, 1));
    // An unturned hero faces +z, so a turn by pi gives forward (0, 0, -1). The tolerance absorbs
    // float rounding of the sine and cosine.
    EXPECT_NEAR(hero.frame.forward.z, -1, 1e-5f);
    EXPECT_NEAR(hero.frame.forward.x, 0, 1e-5f);

    // The rolling bomb first (the factory), then the monsters and the boss in scan order.
    ASSERT_EQ(world.monsters.size(), 4u);
    EXPECT_EQ(world.monsters[0]->kind, ROLLING_BOMB_KIND);
    EXPECT_EQ(world.monsters[1]->kind, 0);
    EXPECT_EQ(world.monsters[2]->kind, 1);
    EXPECT_TRUE(world.monsters[3]->isBoss);
    // Each monster stores its own place in the list, and the two must agree after all the
    // additions.
    for (size_t i = 0; i < world.monsters.size(); ++i)
        EXPECT_EQ(world.monsters[i]->listIndex, static_cast<int>(i));
    EXPECT_EQ(world.monsters[2]->frame.position, world.cellToWorld(3, 3));
    // Start codes only mark where to place something. Once the load is over, the cells of the
    // hero, both monsters, the bomb and the boss read 0 again.
    for (auto [r, c] :
         {std::pair{1, 1}, std::pair{1, 3}, std::pair{3, 1}, std::pair{3, 3}, std::pair{3, 4}})
        EXPECT_EQ(world.cellCodes[r][c], 0) << r << "," << c;

    // Dots on the cells free when they were laid: the bomb's cell was freed
    // by then, the hero's and the monsters' cells not yet.
    EXPECT_EQ(world.dotsLeft, 17);
    // Seven of the 25 cells carry codes and the wall and the block at (4, 4) claim two more, which
    // leaves 16. The bomb's freed cell makes 17. Moving the dot laying before or after another
    // step of the load changes this number.
    EXPECT_EQ(world.dotsShown, 17);
    EXPECT_EQ(world.dotGrid[3][1], 1);
    EXPECT_EQ(world.dotGrid[1][1], 0);
    EXPECT_EQ(world.dotGrid[2][4], 0); // code 3

    ASSERT_EQ(world.dotBillboard.size(), 1u);
    EXPECT_EQ(world.dotBillboard[0]->effectSprites.size(), 1u);
    EXPECT_EQ(world.hudSprites.size(), static_cast<size_t>(HUD_SPRITE_COUNT));
    // Checking the last sprite by name catches an entry added or dropped earlier in the list,
    // which would shift it.
    EXPECT_EQ(world.hudSprites[HUD_SPRITE_COUNT - 1].imageName, "bomb_lifebar_progress.jpg");
    EXPECT_EQ(camera.position, Vec3(0, 0, 0));
    EXPECT_EQ(gameApp.frameTime, 0.02f);
    EXPECT_TRUE(world.transparentWalls.empty());
}

TEST_F(LevelLoadTest, ALightningBallsTrackRunsOverTheCellsFreedWhenTheLevelIsBuilt) {
    // Down column 0: the ball, the hero's start, a monster's, a teleporter
    // (its partner beside it), then a wall.
    writeLevelGrid(1, {{1, 1}, {33, 1}, {0, 1}, {99, 1}, {80, 1}, {11, 12}, {0, 1}, {1, 1}});
    world.loadLevel();
    ASSERT_EQ(world.lightningBalls.size(), 1u);
    const LightningBall& ball = *world.lightningBalls.front();
    EXPECT_EQ(ball.endA, world.cellToWorld(7, 0) + Vec3(1, 0, 0));
    EXPECT_EQ(ball.endB, world.cellToWorld(0, 0) - Vec3(1, 0, 0));
    EXPECT_EQ(ball.overlaySprites.at(0)->frame.position.x, ball.endA.x);
}

// A freshly armed timer has its remaining time equal to its full period. The values are stored and
// not computed, so exact float comparison works. Apart from 18, an index missing from the table is
// not checked here.
TEST_F(LevelLoadTest, LoadArmsTheSharedTimers) {
    writeSmallLevel();
    world.loadLevel();
    struct Armed {
        int index;
        float period;
        int repeats;
    };
    const Armed armed[] = {{1, 1.0f, 10000},        {3, 100000, 0},    {4, 0.3f, 0},
                           {5, 0.5f, 10000},        {7, 5.0f, 0},      {8, 5000, 0},
                           {9, 0.04f, 10000},       {10, 0.3f, 10000}, {13, 5000, 0},
                           {14, 6.2831855f, 10000}, {15, 0.1f, 10000}, {16, 2.0f, 10000}};
    for (const Armed& a : armed) {
        EXPECT_EQ(gameTimers[a.index].remaining, a.period) << a.index;
        EXPECT_EQ(gameTimers[a.index].period, a.period) << a.index;
        EXPECT_EQ(gameTimers[a.index].repeats, a.repeats) << a.index;
    }
    EXPECT_EQ(gameTimers[18].period, 0);
}

TEST_F(LevelLoadTest, DifficultyOneLeavesOutOneRegularMonsterByLevelNumber) {
    // Both levels get the same grid, so a difference in the monsters can come only from the level
    // number and the difficulty. Codes 80 to 84 give kinds 0 to 4, and codes 5 and 6 each give a
    // rolling bomb.
    for (int n : {5, 6})
        writeLevelGrid(n, {{80, 5, 81, 90}, {82, 83, 6, 84}, {0, 0, 0, 99}});
    struct Case {
        int level, difficulty;
        std::vector<int> kinds; // of the regular monsters, in list order
    };
    // At difficulty 1, level 6 drops kind 2 and level 5 drops kind 1. At difficulty 2 nothing is
    // dropped.
    const Case cases[] = {{6, 1, {0, 1, 3, 4}}, {6, 2, {0, 1, 2, 3, 4}}, {5, 1, {0, 2, 3, 4}}};
    for (const Case& c : cases) {
        options.difficulty = c.difficulty;
        world.currentLevel = c.level;
        world.loadLevel();
        std::vector<int> kinds;
        int bombs = 0, bosses = 0;
        for (Monster* m : world.monsters) {
            if (m->kind == ROLLING_BOMB_KIND)
                ++bombs;
            else if (m->isBoss)
                ++bosses;
            else
                kinds.push_back(m->kind);
        }
        EXPECT_EQ(kinds, c.kinds) << c.level << " at " << c.difficulty;
        EXPECT_EQ(bombs, 2);
        EXPECT_EQ(bosses, 1);
        // Code 82 stands here, the monster that level 6 skips at difficulty 1. Left in the grid,
        // its code would block the cell with nothing standing on it.
        EXPECT_EQ(world.cellCodes[1][0], 0); // skipped or not, the cell is freed
        world.freeLevel();
    }
}

TEST_F(LevelLoadTest, SeveralHeroStartsEndOnTheLastWithTheTurnsAdded) {
    writeLevelGrid(1, {{98, 0, 0}, {0, 0, 0}, {0, 0, 96}});
    world.loadLevel();
    const Hero& hero = *world.heroes[0];
    EXPECT_EQ(hero.frame.position, world.cellToWorld(2, 2));
    // The two turns add up to a full circle, so the hero faces +z again. If the last start
    // replaced the turn instead of adding to it, forward.z would be near 0.
    EXPECT_NEAR(hero.frame.forward.z, 1, 1e-4f); // pi / 2 + 3 pi / 2
    EXPECT_EQ(world.cellCodes[0][0], 0);
    EXPECT_EQ(world.cellCodes[2][2], 0);

    world.freeLevel();
    writeLevelGrid(1, {{0, 0}, {0, 0}});
    world.loadLevel(); // no start cell: the origin, unturned
    EXPECT_EQ(world.heroes[0]->frame.position, Vec3(0, 0, 0));
    EXPECT_EQ(world.heroes[0]->frame.forward, Vec3(0, 0, 1));
}

TEST_F(LevelLoadTest, InvisibleWallIsFoundInTheUpperCaseFolderName) {
    // Keep the spelling of the target name: the load has to find the wall under it, and its 2
    // matches the level loaded. copy_file makes no folders, so xfiles must exist by now.
    std::filesystem::copy_file(std::filesystem::path(TOBRIK_FIXTURES_DIR) / "world/wall_plane.x",
                               "xfiles/level2_transperentWall.x");
    writeLevelGrid(2, {{99, 0}});
    world.currentLevel = 2;
    world.loadLevel();
    ASSERT_EQ(world.transparentWalls.size(), 1u);
    // World vertices show that the geometry was read and placed, not merely that an entry was
    // added to the list.
    EXPECT_FALSE(world.transparentWalls[0]->meshes.front().worldVertices.empty());
}

TEST_F(LevelLoadTest, FreeingEmptiesEveryListAndTheLevelLoadsAgain) {
    writeSmallLevel();
    // The second round shows that freeing leaves nothing behind that would upset another load.
    for (int round = 0; round < 2; ++round) {
        world.loadLevel();
        addEffectHolder();
        world.freeLevel();
        EXPECT_TRUE(world.heroes.empty());
        EXPECT_TRUE(world.monsters.empty());
        EXPECT_TRUE(world.wallModels.empty());
        EXPECT_TRUE(world.effects.empty());
        EXPECT_TRUE(world.hudSprites.empty());
        // This cell pointed at the first wall model while the level was loaded. Left set, it would
        // dangle once the model is freed.
        EXPECT_EQ(world.wallGrid[0][0], nullptr);
        EXPECT_FALSE(world.levelMesh.mesh);
    }
}

TEST_F(LevelLoadTest, MonstersAndTheHeroEatTheDotsOfTheirCells) {
    writeSmallLevel();
    world.loadLevel();
    Hero& hero = *world.heroes[0];
    // Only the row and column are changed, not the frame position, because eating goes by the cell
    // indices.
    hero.row = 0;
    hero.column = 1;
    world.monsters[1]->row = 4;
    world.monsters[1]->column = 0;
    world.monsters[1]->frame.active = 0; // inactive monsters eat too
    world.eatDots();
    world.countDots();
    EXPECT_EQ(world.dotGrid[0][1], 0);
    EXPECT_EQ(world.dotGrid[4][0], 0);
    EXPECT_EQ(world.dotGrid[3][1], 0); // under the rolling bomb
    // 17 dots less the three eaten. The other monster and the boss still stand on cells that never
    // had a dot. The count is taken after eating, so the order of the two calls above matters.
    EXPECT_EQ(world.dotsLeft, 14);
}

TEST_F(LevelLoadTest, BonusesAppearOnFreeCellsOnlyAndLeaveTheGridWhenSpent) {
    writeLevelGrid(1, {{99, 1, 0}, {2, 0, 3}});
    world.loadLevel();
    std::srand(3);
    for (int i = 0; i < 300; ++i) {
        // Setting the remaining time to the full period imitates a timer reloaded in this frame,
        // which is the moment a bonus may appear. The 300 tries are far more than three cells
        // need, so ending at exactly three shows that an occupied cell takes no second bonus.
        gameTimers[BONUS_SPAWN_TIMER].remaining = gameTimers[BONUS_SPAWN_TIMER].period;
        world.spawnBonus();
    }
    // Free cells: (0, 0) after the hero start was cleared, (0, 2), (1, 1).
    ASSERT_EQ(world.bonuses.size(), 3u);
    for (Bonus* bonus : world.bonuses) {
        EXPECT_EQ(world.cellCodes[bonus->row][bonus->column], 0);
        EXPECT_EQ(world.bonusGrid[bonus->row][bonus->column], bonus);
        EXPECT_GE(bonus->kind, 1);
        EXPECT_LE(bonus->kind, 10);
    }
    EXPECT_EQ(world.dotGrid[0][2], 1); // a bonus leaves the dot where it lies

    Bonus* spent = world.bonuses[1];
    // The cell is copied out first, because the update drops the bonus and its fields must not be
    // read afterwards. Later, only its address is compared.
    const int r = spent->row, c = spent->column;
    spent->frame.active = 0;
    world.update(0.02f);
    EXPECT_EQ(world.bonusGrid[r][c], nullptr);
    for (Bonus* bonus : world.bonuses)
        EXPECT_NE(bonus, spent);
}

// Every tuning value and placement position far too large: monsters, guns
// and traps keep to the grid, and play goes on frame after frame.
TEST_F(LevelLoadTest, HostileTuningAndPlacementsKeepPlayOnTheGrid) {
    std::string tuningText;
    for (int pair = 0; pair < level_format::TUNING_ENTRIES; ++pair)
        tuningText += std::string("value ") + (pair == 0 ? "1e9" : "3e38") + "\n";
    writeFile("cfg/speed.cfg", tuningText);
    writeLevelGrid(1, {{0, 0, 0, 0, 0, 0, 0},
                       {0, 80, 0, 81, 0, 82, 0},
                       {0, 0, 0, 0, 0, 0, 0},
                       {0, 83, 0, 99, 0, 84, 0},
                       {0, 0, 0, 0, 0, 0, 0},
                       {0, 85, 0, 86, 0, 56, 0},
                       {33, 0, 51, 0, 54, 0, 65}});
    writeFile("cfg/level1_1.sta", placement("wall1_1.x", 3e38f, 0, -3e38f));
    writeFile("cfg/level1_2.sta", placement("Block1_1.x", -3e38f, 3e38f, 3e38f));
    options.difficulty = 4;
    world.loadLevel();
    ASSERT_EQ(world.monsters.size(), 7u);
    const float extent = float(world.rows) * world.cellSize;
    for (int frame = 0; frame < 400; ++frame) {
        tickGameTimers(0.02f);
        world.update(0.02f);
        for (const Monster* m : world.monsters) {
            ASSERT_TRUE(world.isInGrid(m->row, m->column)) << "frame " << frame;
            ASSERT_LE(std::fabs(m->frame.position.x), extent) << "frame " << frame;
            ASSERT_LE(std::fabs(m->frame.position.z), extent) << "frame " << frame;
        }
    }
    EXPECT_EQ(world.monsters[0]->frame.cruiseSpeed, 1000.0f * 10.0f);
}

} // namespace

namespace {

// The indices pin where runs of numbered images begin and end. For example, blow000 at 111 plus 14
// gives blow0014 at 125, and flare1_000 at 164 plus 14 gives the last index, 178. The number is
// appended to a fixed "00" without padding, hence 0014.
TEST(Preload, ListsTheEffectImagesAndBonusMeshesInLoadOrder) {
    const auto& images = preloadedImageNames();
    ASSERT_EQ(images.size(), 179u);
    EXPECT_EQ(images.front(), "gunlifebar.tga");
    EXPECT_EQ(images[11], "block1_shadow.tga");
    EXPECT_EQ(images[21], "me_0.jpg");
    EXPECT_EQ(images[69], "exp_0.tga");
    EXPECT_EQ(images[111], "blow000.jpg");
    EXPECT_EQ(images[125], "blow0014.jpg");
    EXPECT_EQ(images[137], "glow3_yellow.tga");
    EXPECT_EQ(images[164], "flare1_000.tga");
    EXPECT_EQ(images.back(), "flare1_0014.tga");
    const auto& meshes = preloadedBonusMeshes();
    ASSERT_EQ(meshes.size(), 9u);
    EXPECT_EQ(meshes[7], "clock1.x");
}

using RestoreTest = LevelTest;

// Game state such as the dots and the hero must come through unchanged, while the wall's mesh and
// the level's vertex buffer must be present afterwards.
TEST_F(RestoreTest, DeviceRestoreKeepsTheLevel) {
    writeLevelGrid(1, {{99, 0, 80}, {0, 0, 0}});
    writeFile("cfg/level1_1.sta", placement("wall1_1.x", -5, 0, 5));
    world.loadLevel();
    const int32_t dots = world.dotsLeft;
    world.restoreDevice();
    EXPECT_EQ(world.dotsLeft, dots);
    EXPECT_EQ(world.heroes.size(), 1u);
    EXPECT_EQ(world.wallModels[0]->meshes.front().name, "wall1_1.x");
    EXPECT_NE(world.wallModels[0]->meshes.front().d3dMesh, nullptr);
    EXPECT_NE(world.levelMesh.vertexBuffer, nullptr);
}

} // namespace
