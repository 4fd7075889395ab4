// The hero: keys, the centre-line pull, walls, shots, death, protection and
// the power-ups that change his speed.
#include <cmath>
#include <cstring>

#include "actor_test.h"
#include "audio/sound_bank.h"
#include "platform/os/keys.h"

namespace {

// The free cells are rows and columns 1 to 5, with the hero at row 3, column 3; tests that place a
// monster on his cell rely on that pair.
const std::vector<std::string> ROOM = {
    "#######", //
    "#.....#", //
    "#.....#", //
    "#..H..#", //
    "#.....#", //
    "#.....#", //
    "#######", //
};

bool near(const Vec3& a, const Vec3& b, float tolerance) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

class HeroTest : public ActorTest {
  protected:
    // The base set-up may skip the test, but that does not end this method, so without the check
    // the level would still be built.
    void SetUp() override {
        ActorTest::SetUp();
        if (IsSkipped()) return;
        buildTestLevel(ROOM);
        hero().timers[Hero::RELOAD_TIMER].set(0, 0);
        start = hero().frame.position;
    }
    // The zero point for measuring movement, valid after a rebuild as long as the same ROOM is
    // used.
    Vec3 start;
};

} // namespace

TEST_F(HeroTest, KeysMoveAndTurnInTheirOrders) {
    struct Case {
        std::vector<int> keys;
        Vec3 step;   // sign of the movement
        Vec3 facing; // forward afterwards
    };
    const int L = os::VK_LEFT, R = os::VK_RIGHT, U = os::VK_UP, D = os::VK_DOWN;
    const Case cases[] = {
        {{L}, {-1, 0, 0}, {-1, 0, 0}},    {{R}, {1, 0, 0}, {1, 0, 0}},
        {{D}, {0, 0, -1}, {0, 0, -1}},    {{U}, {0, 0, 1}, {0, 0, 1}},
        {{L, U}, {-1, 0, 0}, {-1, 0, 0}}, // Left wins both
        {{U, D}, {0, 0, -1}, {0, 0, 1}},  // moves down, faces up
        {{R, D}, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size() * 100 + c.keys[0]);
        hero().frame.position = start;
        frame(); // offsets of this position
        for (int key : c.keys)
            hold(key);
        frames(5);
        for (int key : c.keys)
            hold(key, false);
        Vec3 moved = hero().frame.position - start;
        EXPECT_NEAR(moved.x, c.step.x * 30 * 5 * DT, 1e-3f);
        EXPECT_NEAR(moved.z, c.step.z * 30 * 5 * DT, 1e-3f);
        EXPECT_TRUE(near(hero().frame.forward, c.facing, 0.01f))
            << hero().frame.forward.x << " " << hero().frame.forward.z;
    }
}

TEST_F(HeroTest, PullTowardTheCentreLineByWholeUnitsOfOffset) {
    struct Case {
        float columnOffset;
        float zChange; // in one 0.1 s step along the rows
    };
    const Case cases[] = {{0.9f, 0}, {-0.9f, 0}, {2.5f, -1.0f}, {-2.5f, 1.0f}, {4.2f, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columnOffset);
        hero().frame.position = start + Vec3(0, 0, c.columnOffset);
        frame(); // the offsets of the previous update
        hold(os::VK_RIGHT);
        float z = hero().frame.position.z;
        frame(0.1f);
        hold(os::VK_RIGHT, false);
        EXPECT_NEAR(hero().frame.position.z - z, c.zChange, 1e-4f);
    }
}

TEST_F(HeroTest, StopsAtTheCentreBeforeABlockedCell) {
    // Three cells right of the start is the wall; start past the centre of row 5's cell.
    Vec3 centre = world.cellToWorld(5, 3);
    hero().frame.position = centre - Vec3(4, 0, 0);
    frame();
    hold(os::VK_RIGHT);
    frames(100);
    EXPECT_EQ(hero().row, 5);
    EXPECT_GE(hero().frame.position.x, centre.x);
    EXPECT_LT(hero().frame.position.x, centre.x + 30 * DT);
    // From beyond the centre it cannot step on toward the wall at all.
    float x = hero().frame.position.x;
    frames(10);
    EXPECT_EQ(hero().frame.position.x, x);
}

TEST_F(HeroTest, ShotPatternsByPowerUp) {
    struct Case {
        float doubleBullet, quadBullet;
        size_t bullets;
    };
    // Double and quad together give five bullets, not six, and 0.5 still gives the single shot, so
    // a value merely above zero is not enough.
    const Case cases[] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 4}, {1, 1, 5}, {0.5f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubleBullet * 10 + c.quadBullet);
        world.bullets.clear();
        hero().doubleBullet = c.doubleBullet;
        hero().quadBullet = c.quadBullet;
        hero().timers[Hero::RELOAD_TIMER].set(0, 0);
        hero().fire();
        ASSERT_EQ(world.bullets.size(), c.bullets);
        const Vec3 p = hero().frame.position, f = hero().frame.forward;
        EXPECT_TRUE(near(world.bullets[0]->frame.position, p + f * 3, 1e-4f));
        for (Bullet* b : world.bullets)
            EXPECT_EQ(b->type, HERO_BULLET);
    }
}

TEST_F(HeroTest, ReloadTimeAndSuperShot) {
    for (float superShot : {0.0f, 1.0f}) {
        SCOPED_TRACE(superShot);
        hero().superShot = superShot;
        hero().timers[Hero::RELOAD_TIMER].set(0, 0);
        hold(os::VK_SPACE);
        std::vector<int> shotFrames;
        float previous = 0;
        for (int i = 0; i < 100; ++i) {
            frame();
            float now = hero().timers[Hero::RELOAD_TIMER].remaining;
            if (now > previous) shotFrames.push_back(i);
            previous = now;
        }
        hold(os::VK_SPACE, false);
        ASSERT_GE(shotFrames.size(), 3u);
        float period = (shotFrames[2] - shotFrames[1]) * DT;
        EXPECT_NEAR(period, superShot != 0 ? 0.4f : 0.6f, DT + 1e-4f);
    }
}

TEST_F(HeroTest, DeathTimelineHiddenForThreeSecondsThenBlinkingAndProtectedUpToSix) {
    hero().superSpeedTime = 5;
    hero().doubleBullet = 1;
    hero().die();
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(hero().doubleBullet, 0);
    EXPECT_EQ(hero().superSpeedTime, 0);
    EXPECT_EQ(world.effects.size(), 1u); // the explosion

    // Dead and hidden while more than 3 s are left: no step, no shot.
    hold(os::VK_LEFT);
    hold(os::VK_SPACE);
    int t = 0; // frames since the death
    int shownOrActive = 0;
    for (; t < 148; ++t) {
        frame();
        shownOrActive +=
            hero().frame.visible || hero().frame.position.x != start.x || !world.bullets.empty();
    }
    EXPECT_EQ(shownOrActive, 0);
    while (hero().frame.position.x == start.x && t < 400) {
        frame();
        ++t;
    }
    EXPECT_NEAR(t * DT, 3.0f, 2 * DT) << "he walks again";
    hold(os::VK_LEFT, false);
    hold(os::VK_SPACE, false);

    // Blinking: hidden in the first eighth of a second of every half second.
    int hidden = 0;
    for (int i = 0; i < 100; ++i, ++t) {
        frame();
        hidden += hero().frame.visible == 0;
    }
    EXPECT_NEAR(hidden, 25, 3) << "of 100 frames";

    // Protected from a monster on his cell until the 6 s are over.
    Monster& monster = placeMonster(0, 3, 3);
    monster.frame.position = hero().frame.position;
    monster.timers[Monster::STUN_TIMER].set(10, 0); // it stays there
    while (world.lives == 2 && t < 400) {
        frame();
        ++t;
    }
    EXPECT_NEAR(t * DT, 6.0f, 2 * DT) << "the monster kills him";
    EXPECT_EQ(world.lives, 1);
}

TEST_F(HeroTest, TheFirstShotOfALevelComesHalfASecondIn) {
    restartWorld();
    buildTestLevel(ROOM);
    hold(os::VK_SPACE);
    int t = 0;
    while (world.bullets.empty() && t < 100) {
        frame();
        ++t;
    }
    hold(os::VK_SPACE, false);
    EXPECT_NEAR(t * DT, 0.5f, 2 * DT);
}

TEST_F(HeroTest, PowerUpWarningInTheLastQuarterOfEachBlinkOfItsLastThreeSeconds) {
    restartSoundBank(nullptr);
    struct Case {
        float shieldTime, blinkLeft; // of the 0.3 s blink timer
        bool sounds;
    };
    const Case cases[] = {
        {2, 0.07f, true}, {2, 0.1f, false}, {2, 0.2f, false}, {4, 0.07f, false}, {0, 0.07f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shieldTime * 10 + c.blinkLeft);
        stopPlayingChannels();
        hero().shieldTime = c.shieldTime;
        gameTimers[BLINK_TIMER].remaining = c.blinkLeft;
        hero().warnPowerUpEnding();
        EXPECT_EQ(soundBank.isPlaying("finishbonus.wav"), c.sounds);
    }
    stopPlayingChannels();
    soundBank.shutdown();
}

TEST_F(HeroTest, TwoMonstersTouchingInOneFrameCostOneLife) {
    placeMonster(0, 3, 3);
    placeMonster(0, 3, 3);
    // The first touch kills him and starts his protection, which must already hold when the second
    // monster is handled in the same frame.
    frame();
    EXPECT_EQ(world.lives, 2);
}

TEST_F(HeroTest, ShieldProtectsFromMonsters) {
    hero().shieldTime = 1;
    placeMonster(0, 3, 3);
    frame();
    EXPECT_EQ(world.lives, 3);
}

TEST_F(HeroTest, GlueSlowsHimEvenUnderSuperSpeed) {
    hero().superSpeedTime = 15;
    hero().timers[Hero::GLUED_TIMER].set(10, 0);
    frame();
    EXPECT_EQ(hero().currentSpeed, 10);
    EXPECT_EQ(hero().models.front()->skinFamily, 1) << "the glued skin";
    frames(510); // the glue is over, super speed is left
    EXPECT_EQ(hero().currentSpeed, 50);
    EXPECT_EQ(hero().models.front()->skinFamily, 0);
    frames(250);
    EXPECT_EQ(hero().currentSpeed, 30);
}

TEST_F(HeroTest, NothingHappensOnceTheLevelStops) {
    enum Stop { COMPLETE, TIME_OVER, NO_LIVES };
    for (Stop stop : {COMPLETE, TIME_OVER, NO_LIVES}) {
        SCOPED_TRACE(stop);
        restartWorld();
        buildTestLevel(ROOM);
        hero().timers[Hero::RELOAD_TIMER].set(0, 0);
        if (stop == COMPLETE) {
            std::memset(world.dotGrid, 0, sizeof world.dotGrid);
            world.countDots();
        }
        if (stop == TIME_OVER) world.timeLeft = 0;
        if (stop == NO_LIVES) world.lives = 0;
        int32_t lives = world.lives;
        placeMonster(0, 3, 3);
        hold(os::VK_LEFT);
        hold(os::VK_SPACE);
        frame();
        frame();
        hold(os::VK_LEFT, false);
        hold(os::VK_SPACE, false);
        EXPECT_EQ(hero().frame.position.x, start.x);
        EXPECT_TRUE(world.bullets.empty());
        EXPECT_EQ(world.lives, lives);
    }
}
