/*
 * Sets up the world's kill counts, time left and score, builds the level-complete screen from
 * them, and checks the bonus it adds and where its buttons lead. Building the screen is the step
 * that changes the score, so the tests set the world first and then compare score, labels and save
 * slot. The later tests go on from that screen to saving, to the next level through the fixture's
 * counted reload, and to the closing screen.
 */
#include <algorithm>
#include <array>

#include "tests/gameflow/game_flow_test.h"

namespace {

// Both lie among the last four labels, 36 to 39, which start hidden.
constexpr size_t TIME_LABEL = 37, TOTAL_LABEL = 39;

// The tally shows the data tree's monster models.
class LevelCompleteTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        const std::string models = std::string(TOBRIK_GAME_DIR) + "/model";
        if (!std::filesystem::exists(models + "/monster1.mdl"))
            GTEST_SKIP() << "no generated data tree";
        // The link is made in the current folder, and the call throws if the name "model" is
        // already taken there.
        std::filesystem::create_directory_symlink(models, "model");
    }
    static std::string label(size_t index) { return levelCompleteScreen.labels.at(index)->text; }
};

// A kill in row r pays (r + 1) x 10 points and a whole second pays 5. For "rows 0 and 6" that is 3
// x 10 + 1 x 70 + 10 x 5 = 150; 125.9 seconds count as 125.
TEST_F(LevelCompleteTest, TheBonusIsAddedOnceWhenTheScreenIsBuilt) {
    struct Case {
        const char* name;
        std::array<int32_t, TALLY_ROWS> kills;
        float timeLeft;
        int32_t total;
        const char* timeText;
        int32_t firstRowStored;
    } cases[] = {
        {"nothing burst", {0, 0, 0, 0, 0, 0, 0}, 125.9f, 625, "125 sec X 5 = 625", 0},
        {"rows 0 and 6", {3, 0, 0, 0, 0, 0, 1}, 10.0f, 150, "10 sec X 5 = 50", 3},
        {"capped at 99", {150, 0, 0, 0, 0, 0, 0}, 0.0f, 990, "0 sec X 5 = 0", 99},
        {"every row full", {99, 99, 99, 99, 99, 99, 99}, 0.5f, 27720, "0 sec X 5 = 0", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::copy(c.kills.begin(), c.kills.end(), world.killCounts);
        world.timeLeft = c.timeLeft;
        world.score = 1000;
        world.lives = 2;
        world.tallyModels.clear();
        showLevelComplete();
        EXPECT_EQ(currentScreen, SCREEN_LEVEL_COMPLETE);
        EXPECT_EQ(menuActive, 1);
        EXPECT_EQ(world.score, 1000 + c.total);
        // The cap of 99 is written back to the world, so 150 kills are stored as 99 and pay 990.
        EXPECT_EQ(world.killCounts[0], c.firstRowStored);
        EXPECT_EQ(label(TIME_LABEL), c.timeText);
        EXPECT_EQ(label(TOTAL_LABEL), std::to_string(c.total));
        // The slot must hold the score with the bonus already in it.
        EXPECT_EQ(world.saveSlots[carryOverSlot].score, world.score);
        EXPECT_EQ(world.saveSlots[carryOverSlot].lives, 2);
    }
}

TEST_F(LevelCompleteTest, LabelsInTheTallyOrderWithOneTimesSign) {
    showLevelComplete();
    const auto& labels = levelCompleteScreen.labels;
    ASSERT_EQ(labels.size(), 40u);
    EXPECT_EQ(label(0), "Burst monsters bonus");
    for (size_t i = 0; i < 40; ++i)
        EXPECT_EQ(labels[i]->visible, i < 36 ? 1 : 0) << i;
    EXPECT_EQ(focusCaptions(levelCompleteScreen),
              (std::vector<std::string>{"Save Game", "Next Level"}));
    EXPECT_EQ(focusedCaption(levelCompleteScreen), "Next Level");

    // The count-up rewrites the rows; the times sign stays the one it was built with.
    for (size_t row = 0; row < TALLY_ROWS; ++row)
        EXPECT_EQ(label(22 + row), TALLY_TIMES_SIGN) << row;
    frame();
    // 400 steps of 0.02 make 8 seconds of counting up.
    for (int i = 0; i < 400; ++i)
        world.updateTally(0.02f);
    for (size_t row = 0; row < TALLY_ROWS; ++row)
        EXPECT_EQ(label(22 + row), TALLY_TIMES_SIGN) << row;
    EXPECT_EQ(labels[36]->visible, 1) << "shown once every row has counted up";
}

TEST_F(LevelCompleteTest, SaveGameAndBackAddsNoSecondBonus) {
    world.timeLeft = 20;
    showLevelComplete();
    // The 20 seconds left are worth 100 points, which a second build would add again.
    const float withBonus = world.score;
    click(*button(levelCompleteScreen, "Save Game"));
    EXPECT_EQ(currentScreen, SCREEN_SAVE_GAME);
    click(*button(saveGameScreen, "Back"));
    EXPECT_EQ(currentScreen, SCREEN_LEVEL_COMPLETE);
    EXPECT_EQ(world.score, withBonus);
    EXPECT_EQ(levelCompleteScreen.labels.size(), 40u) << "not rebuilt";
}

TEST_F(LevelCompleteTest, NextLevelCarriesScoreLivesAndPowerUpsIntoLevelNPlusOne) {
    world.currentLevel = 4;
    world.score = 9900;
    world.previousScore = 9900;
    world.lives = 3;
    world.timeLeft = 30; // 150 points
    world.killCounts[2] = 5;
    Hero& hero = *world.heroes.emplace();
    hero.shieldTime = 4.5f;
    hero.quadBullet = 7;
    hero.enemyGlueTime = 1.5f;
    showLevelComplete();
    frame();
    // Clears the input delay so that the key press counts in the very next frame; it acts on the
    // focused "Next Level".
    inputCooldown = 0;
    keys.press(13);
    frame();
    keys.releaseAll();
    EXPECT_EQ(reloads.calls, 1);
    EXPECT_EQ(reloads.level, 5);
    EXPECT_EQ(world.currentLevel, 5);
    // 30 seconds x 5, then 5 kills in the third row x 30.
    EXPECT_EQ(world.score, 9900 + 150 + 150);
    EXPECT_EQ(world.previousScore, 9900) << "the extra-life rule sees the step in play";
    EXPECT_EQ(world.lives, 3);
    // The reload replaces the hero with a fresh one, so these values have to be put back after it.
    const Hero& next = *world.heroes.front();
    EXPECT_FLOAT_EQ(next.shieldTime, 4.5f);
    EXPECT_EQ(next.quadBullet, 7);
    EXPECT_FLOAT_EQ(next.enemyGlueTime, 1.5f);
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameInProgress, 1);
}

TEST_F(LevelCompleteTest, TheLastLevelLeadsToTheClosingScreenWithTheBonusAdded) {
    gameFlow.showLevelComplete = showLevelComplete;
    gameFlow.showYouWin = showYouWin;
    world.currentLevel = world.lastLevel;
    world.timeLeft = 10;
    world.score = 100;
    world.rows = world.columns = 1;
    // Already run out, so a single update ends the level.
    gameTimers[LEVEL_END_TIMER].remaining = -0.01f;
    world.update(0.02f);
    EXPECT_EQ(currentScreen, SCREEN_YOU_WIN);
    EXPECT_EQ(world.score, 150);
    EXPECT_EQ(gameInProgress, 0);
}

} // namespace
