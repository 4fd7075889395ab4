// The interface as a player meets it: the main menu at start, Esc between
// play and the menu, the high-score table and back, Exit and Yes.
#include <gtest/gtest.h>

#include "screens/screens.h"
#include "tests/support/game_session.h"
#include "world/world.h"

namespace {

constexpr int VK_ESCAPE_KEY = 27;

class Menus : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.focus();
        ASSERT_TRUE(game.run(30));
    }
    GameSession game;
};

} // namespace

TEST_F(Menus, TheGameStartsOnItsDrawnMainMenu) {
    EXPECT_EQ(menuActive, 1);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(mouseCursor.left, 480);
    EXPECT_EQ(mouseCursor.top, 480);
    UINT width = 0, height = 0;
    std::vector<uint32_t> picture = game.picture(width, height);
    EXPECT_EQ(width, 800u);
    EXPECT_GE(GameSession::colourCount(picture), 64u) << "a picture, not a blank screen";
}

TEST_F(Menus, EscOpensTheMenuDuringPlayAndTakesThePlayerBack) {
    world.currentLevel = 1;
    gameApp.reloadAll();
    world.lives = 6;
    menuActive = 0;
    ASSERT_TRUE(game.run(30));
    ASSERT_EQ(menuActive, 0);

    game.keyDown(VK_ESCAPE_KEY);
    ASSERT_TRUE(game.run(1));
    EXPECT_EQ(menuActive, 1);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(gameInProgress, 1);

    // Held, the key takes the player back once 0.3 s have passed, and does
    // not open the menu again for another 0.3 s.
    int frames = 0;
    while (menuActive == 1 && frames < 60) {
        ASSERT_TRUE(game.run(1));
        ++frames;
    }
    EXPECT_EQ(menuActive, 0);
    EXPECT_NEAR(frames, 18, 2);
    ASSERT_TRUE(game.run(15));
    EXPECT_EQ(menuActive, 0);
    game.keyUp(VK_ESCAPE_KEY);
    ASSERT_TRUE(game.run(2));
    EXPECT_EQ(menuActive, 0);
}

TEST_F(Menus, TheHighScoreTableAndBack) {
    ASSERT_TRUE(game.clickAt(680, 455)); // "High Score"
    EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);
    ASSERT_TRUE(game.clickAt(500, 715)); // "Main Menu"
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
}

TEST_F(Menus, ExitAndYesEndTheGameWithZero) {
    ASSERT_TRUE(game.clickAt(690, 595)); // "Exit"
    ASSERT_EQ(currentScreen, SCREEN_QUIT_DIALOG);
    EXPECT_FALSE(game.clickAt(439, 458)) << "Yes ends the loop";
    EXPECT_EQ(gameApp.exitCode(), 0);
    EXPECT_EQ(gameApp.window, nullptr);
}
