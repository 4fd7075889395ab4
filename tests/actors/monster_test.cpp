// Monsters: their kinds, walking to the hero, shooting along a corridor,
// standing still while the hero lies dead, dying and coming back.
#include <algorithm>
#include <cmath>

#include "actor_test.h"

namespace {

class MonsterTest : public ActorTest {};

const std::vector<std::string> CORRIDOR = {
    "###########", //
    "#H........#", //
    "###########", //
};

} // namespace

TEST_F(MonsterTest, KindsTakeTheirRowsOfTheTables) {
    buildTestLevel(CORRIDOR);
    struct Case {
        int kind;
        int hitPoints;
        bool shoots;
        float speed; // at difficulty 1: entry of the model
        int skin;
    };
    const Case cases[] = {
        {0, 1, false, 20, 0}, {1, 1, true, 20, 1},  {2, 2, false, 21, 0},
        {3, 2, true, 22, 0},  {4, 3, false, 23, 0}, {5, 1, true, 24, 0},
        {6, 5, true, 25, 0},  {7, 5, true, 25, 0}, // kinds 7..9 are made as kind 6
        {9, 5, true, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Monster& m = placeMonster(c.kind, 1, 5);
        EXPECT_EQ(m.maxHitPoints, c.hitPoints);
        EXPECT_EQ(m.hitPoints, c.hitPoints);
        EXPECT_EQ(m.canShoot != 0, c.shoots);
        EXPECT_EQ(m.frame.cruiseSpeed, c.speed);
        EXPECT_EQ(m.models.front()->skinFamily, c.skin);
        EXPECT_LT(m.kind, MONSTER_KINDS);
        EXPECT_EQ(m.contactRadius, 8);
        EXPECT_EQ(m.isBoss, 0);
    }
}

TEST_F(MonsterTest, DifficultyScalesSpeedAndRarity) {
    buildTestLevel(CORRIDOR);
    world.speedTable[12] = 9;  // kind 3's rarity
    world.speedTable[18] = 20; // dropped at difficulty 4: below 1 counts as 1
    options.difficulty = 4;
    Monster& m = placeMonster(3, 1, 5);
    EXPECT_EQ(m.frame.cruiseSpeed, 22 * 2.5f);
    EXPECT_EQ(m.shotRarity, 1);
    options.difficulty = 3;
    world.speedTable[17] = 3;
    EXPECT_EQ(placeMonster(3, 1, 6).shotRarity, 6);
}

TEST_F(MonsterTest, WalksToTheHeroAndKillsHim) {
    buildTestLevel(CORRIDOR);
    Monster& m = placeMonster(0, 1, 8);
    int frameCount = 0;
    while (world.lives == 3 && frameCount++ < 500)
        frame();
    EXPECT_EQ(world.lives, 2);
    EXPECT_LT(groundDistance(m.frame.position, hero().frame.position), 8.0f);
    // Monsters eat the dots of their cells on the way.
    EXPECT_EQ(world.dotGrid[1][7], 0);
}

TEST_F(MonsterTest, StandsStillUntilTheHerosRespawnFallsBelowTwoAndAHalfSeconds) {
    buildTestLevel(CORRIDOR);
    Monster& m = placeMonster(0, 1, 8);
    hero().timers[Hero::RESPAWN_TIMER].set(6, 0);
    const Vec3 at = m.frame.position;
    int still = 0;
    while (m.frame.position.x == at.x && m.frame.position.z == at.z && still < 400) {
        frame();
        ++still;
    }
    EXPECT_NEAR(still * DT, 6.0f - 2.5f, 2 * DT) << "the first step";
}

TEST_F(MonsterTest, SpeedUnderTheHerosGlueBonusAndItsOwnGlue) {
    buildTestLevel(CORRIDOR);
    struct Case {
        float heroGlue, ownGlue, speed;
    };
    const Case cases[] = {{0, 0, 20}, {4, 0, 5}, {0, 4, 10}, {4, 4, 10}};
    Monster& m = placeMonster(0, 1, 8);
    for (const Case& c : cases) {
        hero().enemyGlueTime = c.heroGlue;
        m.timers[Monster::GLUED_TIMER].set(c.ownGlue, 0);
        m.update(DT);
        EXPECT_EQ(m.currentSpeed, c.speed) << c.heroGlue << " " << c.ownGlue;
    }
}

TEST_F(MonsterTest, TurnsAtTenRadiansASecondTheShorterWay) {
    buildTestLevel({
        "#####", //
        "#...#", //
        "#...#", //
        "#...#", //
        "#H..#", //
        "#####", //
    });
    struct Case {
        int row, column; // the next cell, from (2, 2) facing +z
        float angle;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {{3, 2, pi / 2}, {1, 2, pi / 2}, {2, 1, pi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.column);
        world.monsters.clear();
        Monster& m = placeMonster(0, 2, 2);
        m.frame.turnToward(m.frame.forward, m.frame.position + Vec3(0, 0, 1));
        m.timers[Monster::STUN_TIMER].set(10, 0); // turns without stepping
        m.path[0] = {uint8_t(c.row), uint8_t(c.column)};
        m.path[1] = {2, 2};
        m.pathLength = 2;
        const Vec3 to = world.cellToWorld(c.row, c.column) - m.frame.position;
        const int turnFrames = int(std::ceil(c.angle / (10 * DT)));
        for (int i = 1; i < turnFrames; ++i) {
            m.update(DT);
            ASSERT_NEAR(angleBetween(to, m.frame.forward), c.angle - i * 10 * DT, 1e-3f) << i;
        }
        m.update(DT);
        EXPECT_NEAR(angleBetween(to, m.frame.forward), 0, 1e-3f);
    }
}

TEST_F(MonsterTest, FollowsAHeroWhoWalksOnWithinTwoFrames) {
    // The dots of the closed room keep the level running.
    buildTestLevel({"######################", "#...H................#", "######################",
                    "#....................#", "######################"});
    Monster& m = placeMonster(0, 1, 2);
    // The hero walks on whenever the monster comes within 15 units, and
    // stands otherwise: each path the monster planned ends behind him.
    int stillApart = 0, longest = 0;
    for (int i = 0; i < 2000 && hero().column < 19; ++i) {
        const bool walk = groundDistance(m.frame.position, hero().frame.position) < 15;
        hold(os::VK_UP, walk);
        const Vec3 before = m.frame.position;
        frame();
        const bool apart = m.row != hero().row || m.column != hero().column;
        stillApart = m.frame.position == before && apart ? stillApart + 1 : 0;
        longest = std::max(longest, stillApart);
    }
    EXPECT_EQ(hero().column, 19);
    EXPECT_EQ(world.lives, 3);
    EXPECT_LE(longest, 2) << "frames it stood while the hero was elsewhere";
}

TEST_F(MonsterTest, AFastStepStopsAtTheWaypoint) {
    buildTestLevel(CORRIDOR);
    Monster& m = placeMonster(0, 1, 5);
    m.frame.cruiseSpeed = 10000; // 200 units in a frame, past the corridor's end
    m.path[0] = {1, 6};
    m.path[1] = {1, 5};
    m.pathLength = 2;
    m.update(DT);
    const Vec3 next = world.cellToWorld(1, 6);
    EXPECT_NEAR(m.frame.position.x, next.x, 1e-3f);
    EXPECT_NEAR(m.frame.position.z, next.z, 1e-3f);
}

TEST_F(MonsterTest, ShootsAlongAClearCorridorButNotThroughAWall) {
    struct Case {
        bool wall;
        float offAxis; // radians the monster faces off the corridor
        size_t shots;
        int32_t livesAfter;
    };
    const Case cases[] = {{false, 0, 1, 2}, {true, 0, 1, 3}, {false, 0.02f, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall * 10 + (c.offAxis > 0));
        restartWorld();
        buildTestLevel(CORRIDOR);
        if (c.wall) world.cellCodes[1][4] = 1;
        Monster& m = placeMonster(1, 1, 8);
        // Facing down the corridor on a half-second tick of the shared timer.
        m.frame.forward = {0, 0, -1};
        m.frame.right = {-1, 0, 0};
        m.frame.rotate(Vec3(0, 1, 0), c.offAxis);
        gameTimers[HALF_SECOND_TIMER].remaining = gameTimers[HALF_SECOND_TIMER].period;
        m.tryShoot();
        m.frame.active = 0; // only the bullet goes on
        ASSERT_EQ(world.bullets.size(), c.shots);
        if (c.shots) {
            EXPECT_EQ(world.bullets[0]->type, ENEMY_BULLET);
        }
        frames(100);
        EXPECT_TRUE(world.bullets.empty());
        EXPECT_EQ(world.lives, c.livesAfter);
    }
}

TEST_F(MonsterTest, GlueMonsterShootsGlue) {
    buildTestLevel(CORRIDOR);
    Monster& m = placeMonster(6, 1, 8);
    m.frame.turnToward(m.frame.forward, m.frame.position + Vec3(0, 0, -1));
    m.fire();
    ASSERT_EQ(world.bullets.size(), 1u);
    EXPECT_EQ(world.bullets[0]->type, GLUE_BULLET);
    EXPECT_NEAR(world.bullets[0]->frame.position.z, m.frame.position.z - 6, 1e-3f);
    EXPECT_EQ(world.bullets[0]->frame.position.y, 5);
}

TEST_F(MonsterTest, DiesAndComesBackAtItsSpawnPoint) {
    buildTestLevel({
        "#########", //
        "#.......#", //
        "#.......#", //
        "#H......#", //
        "#########", //
    });
    Monster& m = placeMonster(4, 1, 7);
    const Vec3 spawn = m.spawnPoint;
    frames(40); // it walks away from its cell
    ASSERT_NE(m.frame.position.z, spawn.z);
    m.hitPoints = 0;
    frame();
    EXPECT_FALSE(m.isActive());
    EXPECT_EQ(m.frame.position.x, spawn.x);
    EXPECT_EQ(m.frame.position.z, spawn.z);
    EXPECT_EQ(m.hitPoints, 3);
    ASSERT_EQ(world.monsterEffects.size(), 1u);

    int framesDead = 0;
    while (!m.isActive() && framesDead < 400) {
        frame();
        ++framesDead;
    }
    EXPECT_NEAR(framesDead * DT, 6.0f, 0.05f);
    // The explosion burns on for its last second, then leaves.
    frames(100);
    EXPECT_TRUE(world.monsterEffects.empty());
}
