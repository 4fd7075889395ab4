// The cell-code factory: what each code makes, in which list, and what it
// leaves to the loader.
#include "tests/world/level_fixture.h"
#include "world/objects/boss_and_rolling_bomb.h"
#include "world/objects/electric_barrier.h"
#include "world/objects/moving_traps.h"
#include "world/objects/teleporter_box_and_shadow.h"

namespace {

using FactoryTest = LevelTest;

TEST_F(FactoryTest, RollingBombsGoToTheMonstersAndActorCodesMakeNothing) {
    setGrid({{5, 80, 90}, {96, 6, 89}});
    world.lightningBalls.push_back(nullptr); // left from a freed level
    world.createLevelObjects();
    EXPECT_TRUE(world.lightningBalls.empty());
    EXPECT_TRUE(world.levelObjects.empty());
    ASSERT_EQ(world.monsters.size(), 2u);
    for (Monster* bomb : world.monsters)
        EXPECT_EQ(bomb->kind, ROLLING_BOMB_KIND);
    EXPECT_EQ(world.monsters[0]->cellCode, 5);
    EXPECT_EQ(world.monsters[1]->cellCode, 6);
    EXPECT_EQ(world.monsters[1]->listIndex, 1);
    // Monsters, the boss and the hero start are the loader's.
    EXPECT_EQ(world.cellCodes[0][1], 80);
    EXPECT_EQ(world.cellCodes[0][2], 90);
    EXPECT_EQ(world.cellCodes[1][0], 96);
}

} // namespace

namespace {

std::vector<Teleporter*> teleporters() {
    std::vector<Teleporter*> found;
    for (LevelObject* object : world.levelObjects)
        if (object->kind == KIND_TELEPORTER) found.push_back(static_cast<Teleporter*>(object));
    return found;
}

TEST_F(FactoryTest, TeleportersPairOddWithTheNextCodeAndTheLastOneWins) {
    setGrid({{11, 0, 12, 0}, {13, 0, 11, 0}, {0, 16, 0, 0}});
    world.createLevelObjects();
    const auto t = teleporters(); // scan order: 11 (0,0), 12, 13, 11 (1,2), 16
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0]->partner, t[1]);
    EXPECT_EQ(t[3]->partner, t[1]);    // both 11s go to the one 12
    EXPECT_EQ(t[1]->partner, t[3]);    // which goes to the later 11
    EXPECT_EQ(t[2]->partner, nullptr); // 13 has no 14
    EXPECT_EQ(t[4]->partner, nullptr); // 16 pairs with 15, not 17
}

TEST_F(FactoryTest, BarrierRunsGetAPostAtEachEndAndBallsAreListedTwice) {
    world.rows = 10;
    world.columns = 6;
    for (int r = 4; r <= 9; ++r)
        world.cellCodes[r][3] = 31;
    world.cellCodes[1][1] = 32; // a run of one cell
    world.cellCodes[2][5] = 33;
    world.createLevelObjects();

    ASSERT_EQ(world.electroBlockPairs.size(), 2u);
    const ElectroBlock* single = world.electroBlockPairs[0]; // (1, 1) comes first in scan order
    EXPECT_EQ(single->row, 1);
    ASSERT_NE(single->partner, nullptr);
    EXPECT_EQ(single->partner->row, 1);
    EXPECT_EQ(single->partner->column, 1);
    const ElectroBlock* down = world.electroBlockPairs[1];
    EXPECT_EQ(std::make_pair(down->row, down->column), std::make_pair(4, 3));
    ASSERT_NE(down->partner, nullptr);
    EXPECT_EQ(std::make_pair(down->partner->row, down->partner->column), std::make_pair(9, 3));

    ASSERT_EQ(world.lightningBalls.size(), 1u);
    int balls = 0;
    for (LevelObject* object : world.levelObjects)
        balls += object->kind == KIND_LIGHTNING_BALL;
    EXPECT_EQ(balls, 1);
    EXPECT_EQ(world.levelObjects.size(), 5u); // four posts and the ball
}

} // namespace
