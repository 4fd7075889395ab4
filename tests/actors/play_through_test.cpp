// A whole level played by the test driver: it reads the hero's cell and the
// dots, holds the arrow keys of the way to the nearest dot, eats them all,
// and the level completes.
#include <fstream>

#include "actor_test.h"
#include "tests/support/play_through.h"
#include "world/game_flow.h"

namespace {

std::vector<std::string> readLevelText(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

int levelCompleteCalls = 0;

// The game's own frame: the shared timers, then the world update with its rules.
class PlayThroughTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        levelCompleteCalls = 0;
        gameFlow = GameFlow{};
        gameFlow.showLevelComplete = [] { ++levelCompleteCalls; };
        gameTimers[TIME_OVER_TIMER].set(5000, 0);
        gameTimers[GAME_OVER_TIMER].set(5000, 0);
        gameTimers[BONUS_SPAWN_TIMER].set(2.0f, 10000);
    }
    void TearDown() override {
        gameFlow = GameFlow{};
        ActorTest::TearDown();
    }
    static void playFrame() {
        for (Timer& t : gameTimers)
            t.tick(DT);
        world.update(DT);
    }
};

} // namespace

TEST_F(PlayThroughTest, DriverEatsEveryDotAndTheLevelCompletes) {
    std::vector<std::string> lines =
        readLevelText(std::string(TOBRIK_FIXTURES_DIR) + "/actors/play_through.txt");
    ASSERT_FALSE(lines.empty());
    buildTestLevel(lines);
    const int32_t dots = world.dotsLeft;
    ASSERT_GT(dots, 20);
    EXPECT_FALSE(world.isLevelComplete());

    PlayThroughDriver driver;
    int frameCount = 0;
    while (world.dotsLeft > 0 && frameCount++ < 20000) {
        ASSERT_TRUE(driver.steer()) << "stuck with " << world.dotsLeft << " dots left";
        playFrame();
        ASSERT_TRUE(PlayThroughDriver::isWalkable(hero().row, hero().column));
    }
    driver.releaseKeys();
    EXPECT_EQ(world.dotsLeft, 0);
    EXPECT_TRUE(world.isLevelComplete());
    // About a third of a second per cell at 30 units per second.
    EXPECT_LT(frameCount * DT, dots * 1.0f);
    // The clock stops; five seconds later the level-complete screen is asked for.
    const float timeLeft = world.timeLeft;
    for (int i = 0; i < 240; ++i)
        playFrame();
    EXPECT_EQ(levelCompleteCalls, 0);
    for (int i = 0; i < 20 && levelCompleteCalls == 0; ++i)
        playFrame();
    EXPECT_EQ(levelCompleteCalls, 1);
    EXPECT_EQ(world.timeLeft, timeLeft);
}
