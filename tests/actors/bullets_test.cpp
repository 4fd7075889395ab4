// Bullets: bursting monsters for their points, blocks, boxes and cannons,
// killing and gluing the hero, gluing monsters, stopping at walls.
#include "actor_test.h"

namespace {

// Bullet tests in a closed room of two rows by nine columns, with the hero at (1, 1). Tests place
// the bullets and targets by hand, so hits do not depend on aiming.
class BulletTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        if (IsSkipped()) return;
        buildTestLevel({
            "###########", //
            "#H........#", //
            "#.........#", //
            "###########", //
        });
    }

    // A bullet of `type` at a point, flying along +z.
    static Bullet& shoot(int32_t type, const Vec3& at, Vec3 forward = {0, 0, 1}) {
        // Position and direction are written after create(), so they replace whatever it sets. The
        // reference holds until a frame sweeps the spent bullet out of the list.
        Bullet& b = *world.bullets.emplace();
        b.show();
        b.create(type);
        b.frame.position = at;
        b.frame.forward = forward;
        return b;
    }

    // A monster that stands still on a cell.
    static Monster& standingMonster(int kind, int row, int column) {
        // Monsters update before bullets in a frame, so a moving one would leave the point the
        // bullet was aimed at.
        Monster& m = placeMonster(kind, row, column);
        m.frame.cruiseSpeed = 0;
        return m;
    }
};

} // namespace

TEST_F(BulletTest, HeroBulletBurstsAMonsterForItsPoints) {
    Monster& m = standingMonster(2, 1, 6);
    shoot(HERO_BULLET, m.frame.position);
    frame();
    EXPECT_EQ(m.hitPoints, 1);
    EXPECT_FLOAT_EQ(m.timers[Monster::STUN_TIMER].remaining, 0.1f) << "stunned for 0.1 s";
    EXPECT_EQ(world.score, 0);
    EXPECT_TRUE(world.bullets.empty());
    EXPECT_EQ(world.effects.size(), 1u); // the hit flash
    frames(10);                          // past the stun
    shoot(HERO_BULLET, m.frame.position);
    frame();
    EXPECT_EQ(world.score, 20);
    EXPECT_EQ(world.killCounts[2], 1);
    EXPECT_EQ(world.particles.size(), 1u); // sparkles
    frame();
    EXPECT_FALSE(m.isActive()); // it dies in its own next update
}

// Kind 0 bursts at one hit. The second bullet meets a monster already at zero points: it is used
// up too, but adds neither score nor kill.
TEST_F(BulletTest, TwoBulletsBurstingOneMonsterInOneFrameScoreOnce) {
    Monster& m = standingMonster(0, 1, 6);
    shoot(HERO_BULLET, m.frame.position);
    shoot(HERO_BULLET, m.frame.position);
    frame();
    EXPECT_EQ(world.score, 20);
    EXPECT_EQ(world.killCounts[0], 1);
    EXPECT_TRUE(world.bullets.empty());
    // After coming back it scores again.
    frames(400);
    ASSERT_TRUE(m.isActive());
    // The monster comes back with its own place and speed, so both are set again before the shot.
    // The second burst makes 20 + 20 = 40.
    m.frame.position = world.cellToWorld(1, 6);
    m.frame.cruiseSpeed = 0;
    shoot(HERO_BULLET, m.frame.position);
    frame();
    EXPECT_EQ(world.score, 40);
}

// Two monsters share a cell. Kind 2 survives one hit, so the loss of one point can be read from
// both.
TEST_F(BulletTest, OneBulletHitsEveryMonsterWithinReach) {
    Monster& a = standingMonster(2, 1, 6);
    Monster& b = standingMonster(2, 1, 6);
    shoot(HERO_BULLET, a.frame.position + Vec3(0, 0, -2));
    frame();
    EXPECT_EQ(a.hitPoints, 1);
    EXPECT_EQ(b.hitPoints, 1);
}

TEST_F(BulletTest, RollingBombAbsorbsHits) {
    MonsterBomb& bomb = placeBomb(5, 2, 8);
    shoot(HERO_BULLET, bomb.frame.position);
    frame();
    EXPECT_TRUE(world.bullets.empty());
    EXPECT_EQ(world.effects.size(), 1u);
    // The bomb restores its points in its own update, which comes before the bullets in a frame,
    // so a second frame is needed.
    frame();
    EXPECT_EQ(bomb.hitPoints, 10000);
    EXPECT_EQ(world.score, 0);
}

TEST_F(BulletTest, BlocksBoxesAndCannonsBurstAfterTheirLife) {
    struct Case {
        int code;
        int kind;   // of the level object; 0: a block model only
        float life; // 2 by default, 3 for a cannon, 5 for a glue cannon
        bool alsoBlock;
        int hits;
        float points;
    };
    const Case cases[] = {
        {2, 0, 2, true, 2, 0},     // block
        {4, 4, 2, false, 2, 0},    // explosive box
        {56, 9, 3, false, 3, 100}, // cannon
        {71, 9, 5, false, 5, 100}, // glue cannon
        {4, 4, 2, true, 2, 0},     // a box and a block on one cell: both go
    };
    for (const Case& c : cases) {
        // The last digit tells apart the two cases with code 4: 40 without a block, 41 with one.
        SCOPED_TRACE(c.code * 10 + c.alsoBlock);
        world.score = 0;
        const int row = 2, column = 5;
        // The cell code and the objects on the cell are set separately, and a burst must clear
        // both.
        world.cellCodes[row][column] = c.code;
        if (c.kind) {
            LevelObject& object = *world.levelObjects.emplace();
            object.show();
            object.kind = c.kind;
            object.row = row;
            object.column = column;
            object.life = c.life;
            object.frame.position = world.cellToWorld(row, column);
        }
        if (c.alsoBlock) {
            LevelObject& block = *world.blockModels.emplace();
            block.show();
            block.kind = 2;
            block.row = row;
            block.column = column;
            block.life = 2;
            block.frame.position = world.cellToWorld(row, column);
        }
        int hits = 0;
        // One bullet a frame, fired at the cell's centre, until the code turns to floor. The cap
        // of 10 ends the loop for a target that does not burst. A cannon with life 3 goes at the
        // third hit; a box and a block with life 2 both go at the second.
        while (world.cellCodes[row][column] != 0 && hits < 10) {
            shoot(HERO_BULLET, world.cellToWorld(row, column));
            frame();
            ++hits;
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_TRUE(world.levelObjects.empty());
        EXPECT_TRUE(world.blockModels.empty());
        EXPECT_EQ(world.score, c.points);
        // Flashes left by the hits are dropped so they do not carry over into the next case.
        world.effects.clear();
    }
}

TEST_F(BulletTest, EveryBulletStopsAtWallsButNotOnFloor) {
    struct Case {
        int code;
        bool flies;
    };
    const Case cases[] = {{0, true}, {3, true}, {1, false}, {51, false}, {2, false}};
    for (int32_t type : {HERO_BULLET, ENEMY_BULLET, GLUE_BULLET}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(type * 100 + c.code);
            // A bullet that flew on in the case before would still be in the list and spoil the
            // count.
            world.bullets.clear();
            world.cellCodes[2][5] = c.code;
            // The bullet starts on the tested cell itself, so a blocking code stops it in the
            // first frame.
            shoot(type, world.cellToWorld(2, 5));
            frame();
            EXPECT_EQ(world.bullets.size(), c.flies ? 1u : 0u);
        }
    }
    // Past the grid's edge counts as a wall.
    world.bullets.clear();
    // Column 10 is the last of the grid. With its wall opened, a bullet from column 9 can leave
    // the grid, and the 0.6 s below must be enough to end it.
    world.cellCodes[2][10] = 0;
    shoot(ENEMY_BULLET, world.cellToWorld(2, 9));
    frames(30);
    EXPECT_TRUE(world.bullets.empty());
}

TEST_F(BulletTest, EnemyBulletKillsTheHeroUnlessProtected) {
    struct Case {
        float shield, respawn;
        bool dies;
    };
    const Case cases[] = {{0, 0, true}, {5, 0, false}, {0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shield * 10 + c.respawn);
        // The first case costs a life and the protected ones leave a bullet flying, so both are
        // reset, and both protections are set anew for each case.
        world.lives = 3;
        world.bullets.clear();
        hero().shieldTime = c.shield;
        hero().timers[Hero::RESPAWN_TIMER].set(c.respawn, 0);
        // Fired from 2 units away toward the hero, so it reaches him within the one frame.
        shoot(ENEMY_BULLET, hero().frame.position + Vec3(0, 0, 2), {0, 0, -1});
        frame();
        EXPECT_EQ(world.lives, c.dies ? 2 : 3);
        EXPECT_EQ(world.bullets.size(), c.dies ? 0u : 1u); // flies on through him
    }
}

TEST_F(BulletTest, GlueBulletGluesTheHeroAndEveryMonsterNearIt) {
    shoot(GLUE_BULLET, hero().frame.position + Vec3(0, 0, 2), {0, 0, -1});
    frame();
    EXPECT_EQ(world.lives, 3);
    // The hero's glue lasts 10 s, and the bullet is spent on him without taking a life.
    EXPECT_NEAR(hero().timers[Hero::GLUED_TIMER].remaining, 10, 0.05f);
    EXPECT_TRUE(world.bullets.empty());

    Monster& a = standingMonster(0, 1, 6);
    Monster& b = standingMonster(0, 1, 6);
    // Two columns and one row from the others, out of the bullet's reach. Its timer must read
    // exactly 0, as it was not set at all.
    Monster& far = standingMonster(0, 2, 8);
    shoot(GLUE_BULLET, a.frame.position + Vec3(0, 0, -1));
    frame();
    // The bullet acts after the monsters' update, so nearly the full 10 s is left on both monsters
    // in the cell.
    EXPECT_GT(a.timers[Monster::GLUED_TIMER].remaining, 9.9f);
    EXPECT_GT(b.timers[Monster::GLUED_TIMER].remaining, 9.9f);
    EXPECT_EQ(far.timers[Monster::GLUED_TIMER].remaining, 0);
}
