// Cannons: when they fire and where, how the rotating ones turn, their life
// bar and their end under the hero's bullets; the glue cannon's hit.
#include <cmath>

#include "level_object_test.h"

namespace {

class CannonsTest : public LevelObjectTest {
  protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        world.speedTable[9] = 1.0f; // reload time
        for (int i = 20; i <= 23; ++i)
            world.speedTable[i] = 1.0f; // fires at every chance
    }

    // A shot was fired in the frame when the reload timer went up.
    struct ShotLog {
        std::vector<int> frames;
        std::vector<bool> onFireTick;
    };
    ShotLog run(Gun& gun, int count) {
        ShotLog log;
        for (int i = 1; i <= count; ++i) {
            const float before = gun.timers.front().remaining;
            step();
            if (gun.timers.front().remaining > before) {
                log.frames.push_back(i);
                log.onFireTick.push_back(reloadedThisFrame(BLINK_TIMER));
            }
        }
        return log;
    }
};

TEST_F(CannonsTest, AFixedGunFiresDownItsCorridorOnTheSharedTicksAfterItsFirstSecond) {
    build({"#####", "#.g.#", "#...#", "#...#", "#...#", "#...#", "#####"}, {{'g', 57}});
    hero().frame.position.set(1000, 0, 1000);
    Gun& gun = *first<Gun>();
    EXPECT_EQ(gun.kind, KIND_GUN);
    EXPECT_EQ(gun.cellCode, 57);
    EXPECT_EQ(world.cellCodes[1][2], 57); // the cell stays a cannon's
    EXPECT_EQ(gun.facing, Vec3(-1, 0, 0));

    const ShotLog log = run(gun, 250); // 5 s
    ASSERT_GE(log.frames.size(), 3u);
    EXPECT_GT(log.frames.front(), 50); // none in the first second
    for (size_t i = 0; i < log.frames.size(); ++i) {
        EXPECT_TRUE(log.onFireTick[i]) << i;
        if (i > 0) {
            EXPECT_GE(log.frames[i] - log.frames[i - 1], 50) << i; // the reload time
        }
    }
    // Shots leave along -facing, from 6 units before the cannon and 6 up.
    gun.timers.front().set(0, 0);
    while (!reloadedThisFrame(BLINK_TIMER))
        tickGameTimers(DT);
    const size_t before = world.bullets.size();
    gun.update(DT);
    ASSERT_EQ(world.bullets.size(), before + 1);
    const Bullet& shot = *world.bullets.back();
    EXPECT_EQ(shot.type, ENEMY_BULLET);
    EXPECT_NEAR(distance(shot.frame.position, gun.frame.position + Vec3(6, 6, 0)), 0, 1e-3f);
    EXPECT_NEAR(shot.frame.forward.dot(Vec3(1, 0, 0)), 1, 1e-4f);
}

TEST_F(CannonsTest, AFireChanceBelowOneNeverFires) {
    world.speedTable[20] = 0;
    build({"#####", "#.g.#", "#...#", "#####"}, {{'g', 57}});
    EXPECT_TRUE(run(*first<Gun>(), 250).frames.empty());
}

TEST_F(CannonsTest, ARotatingGunTurnsTheShorterWayAndNeverFiresWhileTurning) {
    // Open to the row before and the column after; walls on the other sides.
    build({"#######", "###.###", "###g..#", "#######", "#######"}, {{'g', 56}});
    hero().frame.position.set(1000, 0, 1000);
    Gun& gun = *first<Gun>();
    EXPECT_EQ(gun.rotating, 1);
    int turningFrames = 0, turns = 0;
    Vec3 lastFacing = gun.facing;
    for (int i = 0; i < 1500; ++i) { // 30 s
        const float before = gun.timers.front().remaining;
        const Vec3 forwardBefore = gun.frame.forward;
        step();
        if (gun.turning) {
            ++turningFrames;
            EXPECT_NEAR(angleBetween(forwardBefore, gun.frame.forward), 2 * DT, 1e-3f);
        }
        if (gun.turning) {
            EXPECT_LE(gun.timers.front().remaining, before) << i; // no shot
        }
        if (!(gun.facing == lastFacing)) {
            ++turns;
            EXPECT_NEAR(gun.frame.forward.dot(gun.facing), 1, 1e-4f);
            // It fires down an open corridor: the cell along -facing is floor.
            EXPECT_EQ(world.codeAt(gun.row - int(gun.facing.x), gun.column - int(gun.facing.z)), 0);
            lastFacing = gun.facing;
        }
    }
    EXPECT_GT(turns, 0);
    // A quarter turn takes pi/4 s at 2 radians a second; half a turn pi/2 s.
    EXPECT_GE(turningFrames, turns * 35);
}

TEST_F(CannonsTest, ARotatingGunWhoseOnlyOpenNeighbourIsAheadNeverTurns) {
    // Row after open only; the corner cannon's other neighbours lie beyond the grid.
    for (auto lines : {std::vector<std::string>{"###", "#g#", "#.#", "#.#", "###"},
                       std::vector<std::string>{"g#", "..", ".."}}) {
        restartWorld();
        world.speedTable[9] = 1.0f;
        world.speedTable[20] = 1.0f;
        build(lines, {{'g', 56}});
        hero().frame.position.set(1000, 0, 1000);
        Gun& gun = *first<Gun>();
        EXPECT_EQ(gun.facing, Vec3(-1, 0, 0)); // toward the row after
        const ShotLog log = run(gun, 500);
        EXPECT_EQ(gun.facing, Vec3(-1, 0, 0));
        EXPECT_EQ(gun.turning, 0);
        EXPECT_FALSE(log.frames.empty());
    }
}

TEST_F(CannonsTest, HeroBulletsWearAGunDownItsBarShowsTheHitsAndItsCellIsFreed) {
    build({"#######", "#.....#", "#..g..#", "#.....#", "#######"}, {{'g', 58}});
    hero().frame.position.set(1000, 0, 1000);
    Gun& gun = *first<Gun>();
    step();
    EXPECT_EQ(gun.barAlpha, 2); // hidden until a hit
    // Another sprite ahead of the bar does not mislead it.
    gun.overlaySprites.insert(gun.overlaySprites.begin(),
                              std::make_unique<Billboard>(BillboardDesc{.image = "star"}));

    const Vec3 at = gun.frame.position;
    heroBullet(at + Vec3(0, 5, -12), {0, 0, 1});
    steps(25); // 0.5 s: the bullet arrives, the bar fades in and shrinks within 0.2 s
    EXPECT_EQ(gun.life, 2);
    EXPECT_EQ(gun.shownLife, 2);
    EXPECT_NEAR(gun.bar()->width, 3.2f, 1e-4f);
    EXPECT_NEAR(gun.bar()->uRight, 2.0f / 3, 1e-4f);
    EXPECT_GT(gun.barAlpha, 100);
    EXPECT_EQ(gun.barFrame()->colour.a, gun.barAlpha);
    steps(150); // 2 s shown, then the fade
    EXPECT_EQ(gun.barAlpha, 2);

    const float score = world.score;
    for (int hit = 0; hit < 2; ++hit) {
        heroBullet(at + Vec3(0, 5, -12), {0, 0, 1});
        steps(15);
    }
    EXPECT_EQ(first<Gun>(), nullptr);
    EXPECT_EQ(world.cellCodes[2][3], 0);
    EXPECT_EQ(world.objectGrid[2][3], nullptr);
    EXPECT_EQ(world.score, score + 100);
}

TEST_F(CannonsTest, AGlueGunGluesTheHeroInItsCorridorAndTakesFiveHits) {
    options.difficulty = 4;
    build({"#####", "#.g.#", "#...#", "#...#", "#.H.#", "#####"}, {{'g', 72}});
    GlueGun& glue = *first<GlueGun>();
    EXPECT_EQ(glue.life, 5);
    EXPECT_EQ(glue.maxLife, 5);
    putHeroOnCell(4, 2);
    steps(250);
    EXPECT_GT(hero().timers[Hero::GLUED_TIMER].remaining, 0);
    EXPECT_EQ(world.lives, 3); // glue, not death

    hero().frame.position.set(1000, 0, 1000);
    for (int hit = 0; hit < 5; ++hit) {
        EXPECT_NE(first<GlueGun>(), nullptr) << hit;
        heroBullet(glue.frame.position + Vec3(0, 5, -12), {0, 0, 1});
        steps(15);
    }
    EXPECT_EQ(first<GlueGun>(), nullptr);
}

} // namespace
