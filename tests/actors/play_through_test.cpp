// A whole level played by the test driver: it reads the hero's cell and the
// dots, holds the arrow keys of the way to the nearest dot, eats them all,
// and the level completes.
#include <fstream>

#include "actor_test.h"
#include "tests/support/play_through.h"

namespace {

std::vector<std::string> readLevelText(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class PlayThroughTest : public ActorTest {};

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
        frame();
        ASSERT_TRUE(PlayThroughDriver::isWalkable(hero().row, hero().column));
    }
    driver.releaseKeys();
    EXPECT_EQ(world.dotsLeft, 0);
    EXPECT_TRUE(world.isLevelComplete());
    // About a third of a second per cell at 30 units per second.
    EXPECT_LT(frameCount * DT, dots * 1.0f);
}
