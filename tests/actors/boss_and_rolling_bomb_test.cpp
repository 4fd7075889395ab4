// The boss's hunt for free areas, its life before and after the last dot, and
// the rolling bomb's roll and turns.
#include <cmath>
#include <cstring>

#include "actor_test.h"

namespace {

class BossTest : public ActorTest {
  protected:
    // The recount is needed at once: frame() counts the dots after the monsters and bullets have
    // updated, and a test may update a bullet without any frame.
    void clearDots() {
        std::memset(world.dotGrid, 0, sizeof world.dotGrid);
        world.countDots();
    }
};

// The hero in a cell at the room's edge whose own area is not free.
const std::vector<std::string> HALL = {
    "###########", //
    "#.........#", //
    "#.........#", //
    "#.........#", //
    "#...X.....#", //
    "#.........#", //
    "#.........#", //
    "#...H.....#", //
    "###########", //
};

} // namespace

TEST_F(BossTest, HuntsFreeAreasNextToTheHero) {
    TestLevel level = buildTestLevel(HALL);
    TestMark x = level.find('X');
    Bomber& boss = placeBoss(x.row, x.column);
    EXPECT_EQ(boss.isBoss, 1);
    EXPECT_EQ(boss.contactRadius, 14);
    EXPECT_EQ(boss.maxHitPoints, 50);
    EXPECT_EQ(world.bossIndex(), 0);
    // No frame runs in this loop, so the boss picks from the same cell with each seed. The hero
    // stands in row 7 against the wall, so the nearest free areas are centred in row 6, columns 3
    // to 5.
    for (int seed = 0; seed < 6; ++seed) {
        std::srand(seed);
        boss.chooseTarget();
        EXPECT_EQ(boss.targetRow, 6);
        EXPECT_GE(boss.targetColumn, 3);
        EXPECT_LE(boss.targetColumn, 5);
        boss.findPath(boss.targetRow, boss.targetColumn);
        // The path is stored with its target first.
        EXPECT_EQ(boss.path[0].row, boss.targetRow);
        EXPECT_EQ(boss.path[0].column, boss.targetColumn);
        for (int i = 0; i < boss.pathLength; ++i)
            EXPECT_TRUE(world.isAreaFree(boss.path[i].row, boss.path[i].column)) << i;
    }
    // It walks there at 22 units per second, glue or not, and reaches him.
    hero().enemyGlueTime = 100;
    // Both kinds of glue are on for 100 s, longer than the walk, so a boss that obeyed either
    // would show a lower speed below.
    boss.timers[Monster::GLUED_TIMER].set(100, 0);
    int count = 0;
    // The cap of 1000 frames, 20 s, ends the loop if the boss never reaches the hero; the lives
    // then fail the check.
    while (world.lives == 3 && count++ < 1000)
        frame();
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(boss.currentSpeed, 22);
}

TEST_F(BossTest, HurtOnlyAfterTheLastDotAndDeadForGood) {
    TestLevel level = buildTestLevel(HALL);
    Bomber& boss = placeBoss(4, 4);
    hero().shieldTime = 1000; // the boss may touch him
    // With dots left, one update puts the lost points back to 50 and the life bar stays empty.
    boss.hitPoints = 10;
    frame();
    EXPECT_EQ(boss.hitPoints, 50);
    EXPECT_EQ(boss.displayedLife, 0);

    clearDots();
    frames(50); // the bar fills at 30 per second
    EXPECT_NEAR(boss.displayedLife, 30, 0.1f);
    // Another second at 30 would make 60, so this checks that the bar stops at the boss's 50
    // points.
    frames(50);
    EXPECT_EQ(boss.displayedLife, 50);
    boss.hitPoints = 40; // and drains at 10 per second
    // Half a second at 10 per second takes the bar from 50 to 45, while the hit points are already
    // 40.
    frames(25);
    EXPECT_NEAR(boss.displayedLife, 45, 0.1f);

    world.currentLevel = world.lastLevel;
    // The dots are gone, but on the last level a living boss keeps the level open.
    EXPECT_FALSE(world.isLevelComplete());
    boss.hitPoints = 0;
    frame();
    EXPECT_FALSE(boss.isActive());
    // No respawn effect was started, and the 400 frames below, 8 s, are enough for an ordinary
    // monster to come back.
    EXPECT_TRUE(world.monsterEffects.empty());
    EXPECT_TRUE(world.isLevelComplete());
    frames(400);
    EXPECT_FALSE(boss.isActive());
}

TEST_F(BossTest, BulletsHitTheBossFromTwelveUnits) {
    buildTestLevel(HALL);
    Bomber& boss = placeBoss(4, 4);
    boss.frame.cruiseSpeed = 0;
    clearDots();
    Bullet& b = *world.bullets.emplace();
    b.show();
    b.create(HERO_BULLET);
    b.frame.position = boss.frame.position + Vec3(11, 0, 0); // one row away
    b.frame.forward = {0, 0, 1};
    // A step of zero time tests the hit at exactly 11 units, and no boss update comes between the
    // hit and the check.
    b.update(0);
    EXPECT_FALSE(b.isActive());
    EXPECT_EQ(boss.hitPoints, 49);
}

namespace {

const std::vector<std::string> BOMB_ROW = {
    "#######", //
    "#b....#", //
    "###.###", //
    "#..H..#", //
    "#######", //
};

} // namespace

// The bomb starts in a dead end at column 1, so it can only leave along +z, toward higher columns.
// The opening at column 3 must not turn it; the wall at column 6 must.
TEST_F(BossTest, RollingBombRollsOutOfItsOnlyExitThroughCrossingsAndBack) {
    buildTestLevel(BOMB_ROW);
    MonsterBomb& bomb = placeBomb(5, 1, 1);
    EXPECT_EQ(bomb.kind, ROLLING_BOMB_KIND);
    EXPECT_EQ(bomb.isBoss, 0);
    EXPECT_EQ(world.bossIndex(), NO_INDEX);
    EXPECT_EQ(bomb.rollDirection, Vec3(0, 0, 1));
    EXPECT_EQ(world.cellCodes[1][1], 0);

    const float rowX = world.cellToWorld(1, 1).x;
    bool turnedBack = false;
    for (int i = 0; i < 400 && !turnedBack; ++i) {
        frame();
        // Compared exactly, since rolling along the row must not touch x at all.
        EXPECT_EQ(bomb.frame.position.x, rowX); // straight over the crossing at column 3
        turnedBack = bomb.rollDirection == Vec3(0, 0, -1);
    }
    EXPECT_TRUE(turnedBack);
    EXPECT_EQ(bomb.column, 5);
    EXPECT_EQ(bomb.hitPoints, 10000);
}

TEST_F(BossTest, RollingBombSlowsUnderGlueAndKillsOnContact) {
    buildTestLevel(BOMB_ROW);
    MonsterBomb& bomb = placeBomb(6, 1, 1);
    EXPECT_EQ(bomb.models.front()->skinFamily, 1);
    // At 15 or more the bomb would cover at least 0.3 units in a frame, so the 0.1 measured below
    // can only come from the glue.
    EXPECT_GE(bomb.frame.cruiseSpeed, 15);
    hero().enemyGlueTime = 5;
    float z = bomb.frame.position.z;
    frame();
    EXPECT_NEAR(bomb.frame.position.z - z, 5 * DT, 1e-4f);
    EXPECT_EQ(world.lives, 3);
    // The glue is still on here, so a slowed bomb kills as well.
    bomb.frame.position = hero().frame.position;
    frame();
    EXPECT_EQ(world.lives, 2);
}
