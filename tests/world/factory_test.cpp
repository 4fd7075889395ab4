// The cell-code factory: what each code makes, in which list, and what it
// leaves to the loader.
#include "tests/world/level_fixture.h"
#include "world/objects/boss_and_rolling_bomb.h"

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
