// Bonuses: what each one gives, its life on the floor; effects: the respawn
// bursts, sparkles, stars and glows running out.
#include <functional>

#include "actor_test.h"

namespace {

// Bonus and effect tests in a closed room of two rows by five columns, with the hero in its top
// left cell (1, 1).
class BonusTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        // GTEST_SKIP in the base leaves the base SetUp alone, so without this check the level
        // would be built with no device or data tree.
        if (IsSkipped()) return;
        buildTestLevel({
            "#######", //
            "#H....#", //
            "#.....#", //
            "#######", //
        });
    }

    // Puts a bonus on a cell without taking it. The list owns the bonus, so the reference is dead
    // once a frame sweeps it out.
    static Bonus& dropBonus(int kind, int row, int column) {
        Bonus& bonus = *world.bonuses.emplace();
        bonus.show();
        bonus.create(row, column, kind);
        return bonus;
    }

    // Frames until the list is empty; -1 when it is not within `limit`.
    template <class T> int framesUntilEmpty(const ObjectList<T>& list, int limit, float dt) {
        // The list is looked at after the frame, so at least one frame runs and an already empty
        // list gives 1, not 0.
        for (int i = 1; i <= limit; ++i) {
            frame(dt);
            if (list.empty()) return i;
        }
        return -1;
    }
};

} // namespace

TEST_F(BonusTest, EachKindGivesItsPowerUp) {
    struct Case {
        int kind;
        std::function<void()> before;
        std::function<void()> check;
    };
    Hero& h = hero();
    const Case cases[] = {
        {1, [] {}, [&] { EXPECT_EQ(h.superSpeedTime, 10); }},
        // The timed ones add to what is left (the hero's update ran first).
        {1, [&] { h.superSpeedTime = 4; }, [&] { EXPECT_NEAR(h.superSpeedTime, 14 - DT, 1e-4f); }},
        {6, [&] { h.shieldTime = 4; }, [&] { EXPECT_NEAR(h.shieldTime, 14 - DT, 1e-4f); }},
        {7, [&] { h.enemyGlueTime = 4; }, [&] { EXPECT_NEAR(h.enemyGlueTime, 14 - DT, 1e-4f); }},
        {2, [&] { h.quadBullet = 1; },
         [&] {
             EXPECT_EQ(h.doubleBullet, 1);
             EXPECT_EQ(h.quadBullet, 0);
         }},
        {2, [&] { h.doubleBullet = 1; }, [&] { EXPECT_EQ(h.doubleBullet, 1); }},
        {3, [&] { h.doubleBullet = 1; },
         [&] {
             EXPECT_EQ(h.quadBullet, 1);
             EXPECT_EQ(h.doubleBullet, 0);
         }},
        {4, [] {}, [] { EXPECT_EQ(world.score, 300); }},
        {5, [] {}, [] { EXPECT_EQ(world.lives, 4); }},
        {5, [] { world.lives = 9; }, [] { EXPECT_EQ(world.lives, 9); }},
        {6, [] {}, [&] { EXPECT_EQ(h.shieldTime, 10); }},
        {7, [] {}, [&] { EXPECT_EQ(h.enemyGlueTime, 10); }},
        {8, [] {}, [] { EXPECT_EQ(world.timeLeft, 160); }},
        {10, [] {}, [&] { EXPECT_EQ(h.superShot, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        world.score = 0;
        world.lives = 3;
        world.timeLeft = 100;
        h.doubleBullet = h.quadBullet = h.superShot = 0;
        h.superSpeedTime = h.shieldTime = h.enemyGlueTime = 0;
        c.before();
        dropBonus(c.kind, h.row, h.column);
        frame();
        EXPECT_TRUE(world.bonuses.empty());
        EXPECT_EQ(world.bonusGrid[h.row][h.column], nullptr);
        c.check();
    }
    EXPECT_EQ(world.particles.size(), std::size(cases)); // a rising glow for each
}

TEST_F(BonusTest, LightningBurstsEveryMonsterButTheBoss) {
    Monster& awake = placeMonster(0, 2, 5);
    Monster& waiting = placeMonster(4, 2, 4);
    waiting.frame.active = 0; // waiting to come back
    MonsterBomb& bomb = placeBomb(5, 2, 3);
    Bomber& boss = placeBoss(2, 2);
    dropBonus(BONUS_LIGHTNING, hero().row, hero().column);
    // Taken by hand instead of through frame(), so the hit points can be read before the monsters'
    // own updates act on them.
    world.bonuses[0]->pickUp();
    // The grid points at the bonus too, so its slot is emptied before the list deletes it, in the
    // order updateAndSweep uses.
    world.bonusGrid[hero().row][hero().column] = nullptr;
    world.bonuses.clear(); // as the world does right after the bonus's update
    EXPECT_EQ(awake.hitPoints, 0);
    EXPECT_EQ(waiting.hitPoints, 0);
    EXPECT_EQ(bomb.hitPoints, 0); // and restored by its next update
    EXPECT_EQ(boss.hitPoints, 50);
    EXPECT_EQ(world.particles.size(), 1u + 3u); // the glow, three sparkles
    frame();
    EXPECT_FALSE(awake.isActive());
    EXPECT_EQ(bomb.hitPoints, 10000);
    EXPECT_EQ(world.score, 0); // no points for the lightning
}

TEST_F(BonusTest, UntakenBonusShrinksAwayAfterAMinuteButCanStillBeTaken) {
    Bonus& bonus = dropBonus(BONUS_POINTS, 2, 5);
    frames(50);
    EXPECT_NEAR(bonus.meshes.front().scale.x, 1.1f, 0.03f);
    // With the 50 frames above this makes 3000 frames of 0.02 s. The shrinking that follows must
    // take about 1 s, and a -1 from the count fails the lower bound.
    frames(2950); // 60 s
    int more = framesUntilEmpty(world.bonuses, 100, DT);
    EXPECT_GT(more * DT, 0.8f);
    EXPECT_LT(more * DT, 1.2f);
    EXPECT_EQ(world.bonusGrid[2][5], nullptr);

    Bonus& late = dropBonus(BONUS_POINTS, 2, 5);
    // 3010 frames are 60.2 s, so the bonus is 0.2 s into its shrinking and still in the list.
    frames(3010); // shrinking
    ASSERT_FALSE(world.bonuses.empty());
    hero().frame.position = late.frame.position;
    frame();
    // Exactly 300, so the first bonus gave nothing when it ran out.
    EXPECT_EQ(world.score, 300);
}

TEST_F(BonusTest, RespawnBurstsQuickenUntilTheMonsterReturns) {
    const float dt = 0.04f;
    RespawnExplosion& e = *world.monsterEffects.emplace<RespawnExplosion>();
    e.show();
    e.create(0, world.cellToWorld(2, 5), 7.0f);
    frames(50, dt); // 2 s: no burst yet
    EXPECT_TRUE(e.effectSprites.empty());
    float period = e.timers[RespawnExplosion::burstTimer].period;
    // A burst shows as a growing sprite count, and the timer's period must drop by 0.004 s with
    // it. The 15 frames cover 0.6 s.
    int bursts = 0;
    for (int i = 0; i < 15; ++i) {
        size_t before = e.effectSprites.size();
        frame(dt);
        if (e.effectSprites.size() > before) {
            ++bursts;
            float now = e.timers[RespawnExplosion::burstTimer].period;
            EXPECT_NEAR(period - now, 0.004f, 1e-5f);
            period = now;
        }
    }
    EXPECT_GE(bursts, 3);
    // Up to 8 s more are allowed; a -1 for an effect that stays fails the comparison.
    EXPECT_EQ(framesUntilEmpty(world.monsterEffects, 200, dt) > 0, true);
}

TEST_F(BonusTest, EffectsRunOut) {
    const Vec3 at = world.cellToWorld(2, 3);
    auto& star = *world.particles.emplace<StarEffect>();
    star.show();
    star.frame.position = at;
    star.createSprites();
    EXPECT_EQ(star.effectSprites.size(), 10u);
    auto& sparkle = *world.particles.emplace<SparkleEffect>();
    sparkle.show();
    sparkle.frame.position = at;
    sparkle.create(7);
    // An assert, since the next line indexes the first sprite.
    ASSERT_EQ(sparkle.effectSprites.size(), 20u);
    EXPECT_EQ(sparkle.effectSprites[0]->frameNames[0], "sparkle2_blue.tga");
    auto& glow = *world.particles.emplace<GlowEffect>();
    glow.show();
    glow.frame.position = at;
    glow.createSprites();
    showHitFlash("me_", at);
    hero().die(); // the death explosion
    // All the particles start together, so one count covers the longest of them. The limit is 4 s,
    // but they must be gone within 3 s, which is 150 frames.
    int count = framesUntilEmpty(world.particles, 200, DT);
    EXPECT_GT(count, 0);
    EXPECT_LE(count * DT, 3.0f);
    EXPECT_GT(framesUntilEmpty(world.effects, 100, DT), 0);
}
