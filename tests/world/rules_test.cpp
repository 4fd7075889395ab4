// The rules of the world update that decide a game: extra lives, level end,
// time over, game over, the caps, the tip and the dot glow.
#include "tests/world/world_fixture.h"
#include "world/game_flow.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/hero.h"

namespace {

struct FlowCalls {
    int levelComplete = 0, youWin = 0, tip = 0, enterName = 0, reload = 0;
};
FlowCalls calls;

class RulesTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls = {};
        gameFlow.showLevelComplete = [] { ++calls.levelComplete; };
        gameFlow.showYouWin = [] { ++calls.youWin; };
        gameFlow.showTip = [](int32_t) { ++calls.tip; };
        gameFlow.showEnterName = [](int32_t) { ++calls.enterName; };
        gameFlow.reloadAll = [] { ++calls.reload; };
        armLevelTimers();
        // One dot left, and no free cell for a bonus (those are the device tests').
        setGrid({{3, 1}, {1, 1}});
        world.dotGrid[0][0] = 1;
        world.lives = 3;
        world.timeLeft = 100;
    }
    void TearDown() override {
        gameFlow = GameFlow{};
        WorldTest::TearDown();
    }
    // One play frame as the application runs it: the timers, then the world.
    static void frame(float dt = 0.02f) {
        tickGameTimers(dt);
        world.update(dt);
    }
    static void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    // Frames until `happened` holds (at most `limit`); the number run.
    template <class F> static int framesUntil(F happened, int limit = 1000) {
        int n = 0;
        while (!happened() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

TEST_F(RulesTest, ExtraLifeAtEachTenThousandPointStepAtMostOncePerFrame) {
    struct Case {
        float before, after;
        int gained;
    };
    const Case cases[] = {{9990, 10000, 1},  {9990, 9999.99f, 0}, {9990, 30010, 1},
                          {19999, 20000, 1}, {10000, 19999, 0},   {0, 0, 0},
                          {69999, 70000, 1}, {999990, 999999, 0}};
    for (const Case& c : cases) {
        world.lives = 3;
        world.previousScore = c.before;
        world.score = c.after;
        frame();
        EXPECT_EQ(world.lives, 3 + c.gained) << c.before << " -> " << c.after;
        EXPECT_EQ(world.previousScore, c.after);
    }
}

TEST_F(RulesTest, LevelEndsFiveSecondsAfterTheLastDotWithTheClockFrozen) {
    world.timeLeft = 3.5f;
    frames(10);
    EXPECT_EQ(gameTimers[LEVEL_END_TIMER].remaining, 5.0f); // re-armed while dots remain
    world.dotGrid[0][0] = 0;
    const float clock = world.timeLeft;
    const int waited = framesUntil([] { return calls.levelComplete > 0; });
    EXPECT_NEAR(waited, 250, 1); // 5 s at 0.02 s a frame
    EXPECT_EQ(world.timeLeft, clock);
    EXPECT_EQ(calls.youWin, 0);
    EXPECT_EQ(calls.enterName, 0);
}

TEST_F(RulesTest, FinalLevelWaitsForTheBossAndThenOpensBothScreens) {
    world.currentLevel = 32;
    world.dotGrid[0][0] = 0;
    // No boss on this level: complete once the dots are gone.
    EXPECT_NEAR(framesUntil([] { return calls.youWin > 0; }), 250, 1);
    EXPECT_EQ(calls.levelComplete, 1);
    world.score = world.previousScore = 2000000;
    frame(); // the update ends at the screens: the score cap below is not reached
    EXPECT_EQ(world.score, 2000000);
}

TEST_F(RulesTest, TimeOverWithLivesLeftRestartsTheLevelWithItsStartingScore) {
    world.timeLeft = 0.05f;
    world.score = 15000;
    world.previousScore = 15000;
    world.saveSlots[carryOverSlot].score = 12000;
    frames(3);
    EXPECT_EQ(world.timeLeft, 0);
    EXPECT_NEAR(framesUntil([] { return calls.reload > 0; }), 250, 1);
    EXPECT_EQ(calls.reload, 1);
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(world.score, 12000);
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameInProgress, 1);
    EXPECT_EQ(calls.enterName, 0);
}

TEST_F(RulesTest, TimeOverOnTheLastLifeGoesStraightToTheNameEntry) {
    world.lives = 1;
    world.timeLeft = 0.05f;
    gameInProgress = 1;
    EXPECT_NEAR(framesUntil([] { return calls.enterName > 0; }), 252, 1);
    EXPECT_EQ(world.lives, 0);
    EXPECT_GE(calls.enterName, 1);
    EXPECT_EQ(calls.reload, 0);
    EXPECT_EQ(gameInProgress, 0);
    // The game-over wait never started: no "GAME OVER" banner.
    EXPECT_GT(gameTimers[GAME_OVER_TIMER].remaining, 10);
}

TEST_F(RulesTest, NoLivesWhileTheClockRunsIsGameOverFiveSecondsLater) {
    world.lives = 0;
    gameInProgress = 1;
    frame();
    EXPECT_EQ(gameTimers[GAME_OVER_TIMER].remaining, 5.0f);
    EXPECT_NEAR(framesUntil([] { return calls.enterName > 0; }), 250, 1);
    EXPECT_EQ(calls.reload, 0);
    EXPECT_EQ(gameInProgress, 0);
}

TEST_F(RulesTest, HeroIsHeldInHisRespawnStateWithoutLives) {
    Hero* hero = world.heroes.emplace();
    hero->timers.resize(3);
    hero->row = hero->column = -1; // outside: eats nothing
    world.lives = 0;
    world.update(0.02f);
    EXPECT_EQ(hero->timers[Hero::RESPAWN_TIMER].remaining, 5.0f);
}

TEST_F(RulesTest, ScoreAndClockAreCapped) {
    world.score = 2000000;
    world.previousScore = 2000000;
    world.timeLeft = 600;
    frame(0.5f);
    EXPECT_EQ(world.score, 999999);
    EXPECT_EQ(world.timeLeft, 558.5f);
}

TEST_F(RulesTest, TipOpensInTheFourthFrameOfANewGame) {
    world.tipCountdown = 5;
    frames(3);
    EXPECT_EQ(calls.tip, 0);
    frame();
    EXPECT_EQ(calls.tip, 1);
    frames(5);
    EXPECT_EQ(calls.tip, 1);
}

TEST(BonusChance, KindByRollAndRarityByBonusesAndDifficulty) {
    // Kind 1 for rolls 0..10, then one kind per ten, kind 10 for 91..99.
    const std::pair<int32_t, int32_t> kinds[] = {{0, 1},  {10, 1}, {11, 2},  {20, 2}, {21, 3},
                                                 {50, 5}, {90, 9}, {91, 10}, {99, 10}};
    for (auto [roll, kind] : kinds)
        EXPECT_EQ(World::bonusKind(roll), kind) << roll;
    // One chance in h: 2 at difficulty 1 whatever lies on the floor, rising
    // by one per two bonuses for every two steps of difficulty.
    struct Case {
        size_t bonuses;
        int32_t difficulty, h;
    };
    const Case cases[] = {{0, 4, 2}, {5, 1, 2}, {1, 4, 2}, {2, 2, 3},
                          {3, 3, 3}, {2, 4, 4}, {5, 4, 6}, {9, 2, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(World::bonusRarity(c.bonuses, c.difficulty), c.h)
            << c.bonuses << " bonuses, difficulty " << c.difficulty;
}

// The cells of the glows made by a run of reloads of the dot-glow timer.
std::vector<std::pair<int, int>> glowCells(int reloads) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < reloads; ++i) {
        gameTimers[DOT_GLOW_TIMER].remaining = gameTimers[DOT_GLOW_TIMER].period;
        const size_t before = world.effects.size();
        world.spawnDotGlow();
        if (world.effects.size() == before) {
            cells.emplace_back(-1, -1);
            continue;
        }
        const Vec3 at = world.effects.back()->effectSprites.front()->frame.position;
        int32_t r, c;
        float ro, co;
        world.worldToCell(at, r, c, ro, co);
        EXPECT_EQ(at.y, 5);
        cells.emplace_back(r, c);
    }
    return cells;
}

TEST_F(RulesTest, DotGlowWalksTheDotsInOrderUpToFifty) {
    world.rows = 7;
    world.columns = 7;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            world.dotGrid[r][c] = 1;
    world.countDots();
    ASSERT_EQ(world.dotsLeft, 49);
    const auto cells = glowCells(50);
    EXPECT_EQ(cells[0], std::make_pair(0, 1)); // the index starts at 0 and rises first
    EXPECT_EQ(cells[5], std::make_pair(0, 6));
    EXPECT_EQ(cells[6], std::make_pair(1, 0));
    EXPECT_EQ(cells[47], std::make_pair(6, 6));
    EXPECT_EQ(cells[48], std::make_pair(0, 0)); // wraps
    EXPECT_EQ(cells[49], std::make_pair(0, 1));

    gameTimers[DOT_GLOW_TIMER].remaining = 0.5f; // not reloaded this frame
    const size_t before = world.effects.size();
    world.spawnDotGlow();
    EXPECT_EQ(world.effects.size(), before);
}

TEST_F(RulesTest, DotGlowJumpsAtRandomOverFiftyDots) {
    world.rows = 8;
    world.columns = 8;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            world.dotGrid[r][c] = 1;
    world.countDots();
    std::srand(7);
    const auto cells = glowCells(40);
    int inOrder = 0;
    for (size_t i = 1; i < cells.size(); ++i)
        inOrder += cells[i].first * 8 + cells[i].second ==
                   cells[i - 1].first * 8 + cells[i - 1].second + 1;
    EXPECT_LT(inOrder, 10);
    for (const auto& cell : cells)
        EXPECT_NE(cell.first, -1);
}

} // namespace
