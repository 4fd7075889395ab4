// One game from the main menu to the quit, clicked through as a player
// would: a new game over the difficulty dialog and the comic pages, Esc and
// Continue, level 1 eaten to its level-complete screen, a save, the next
// level, loading the save from the main menu, a new resolution in the
// settings, the high-score table, and Exit with Yes.
#include <gtest/gtest.h>

#include "platform/os/keys.h"
#include "screens/screens.h"
#include "tests/support/game_session.h"
#include "tests/support/play_through.h"
#include "world/world.h"

namespace {

// Centres of the buttons the player clicks, in the virtual 1000 x 750 screen.
struct Point {
    int x, y;
};
constexpr Point CONTINUE = {650, 175}, NEW_GAME = {650, 245}, LOAD_GAME = {660, 315},
                SETTINGS = {670, 385}, HIGH_SCORE = {680, 455}, EXIT = {690, 595};
constexpr Point DIFFICULTY_START = {439, 558}, COMIC_NEXT = {569, 698}, COMIC_PLAY = {819, 698};
constexpr Point SAVE_GAME = {300, 685}, NEXT_LEVEL = {650, 685};
constexpr Point FIRST_SLOT = {500, 220}, SLOTS_BACK = {500, 685}, SAVED_CONTINUE = {489, 528};
constexpr Point NEXT_RESOLUTION = {457, 575}, SETTINGS_SAVE = {670, 685};
constexpr Point TABLE_MAIN_MENU = {500, 715}, QUIT_YES = {439, 458}, TIP_OK = {499, 578};

class GameFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.launch());
        game.focus();
        ASSERT_TRUE(game.run(30));
        ASSERT_EQ(currentScreen, SCREEN_MAIN_MENU);
    }
    bool click(Point p) { return game.clickAt(p.x, p.y); }
    bool escape() { return game.tap(os::VK_ESCAPE, 2, 20); }

    GameSession game;
};

} // namespace

TEST_F(GameFlow, FromTheMainMenuThroughALevelToTheQuit) {
    // A new game.
    ASSERT_TRUE(click(NEW_GAME));
    ASSERT_EQ(currentScreen, SCREEN_DIFFICULTY_DIALOG);
    ASSERT_TRUE(click(DIFFICULTY_START));
    ASSERT_EQ(currentScreen, SCREEN_COMIC_PAGE1);
    ASSERT_TRUE(click(COMIC_NEXT));
    ASSERT_EQ(currentScreen, SCREEN_COMIC_PAGE2);
    ASSERT_TRUE(click(COMIC_NEXT));
    ASSERT_EQ(currentScreen, SCREEN_COMIC_PAGE3);
    ASSERT_TRUE(click(COMIC_PLAY));
    ASSERT_EQ(menuActive, 0);
    EXPECT_EQ(world.currentLevel, 1);
    EXPECT_EQ(world.lives, 6) << "difficulty 1";

    // The tip window of a new game, over the level; OK goes on.
    ASSERT_TRUE(game.run(10));
    ASSERT_EQ(currentScreen, SCREEN_TIP);
    ASSERT_TRUE(click(TIP_OK));
    ASSERT_EQ(menuActive, 0);

    // Esc to the main menu, Continue back to the game.
    ASSERT_TRUE(game.run(30));
    ASSERT_TRUE(escape());
    ASSERT_EQ(menuActive, 1);
    ASSERT_EQ(currentScreen, SCREEN_MAIN_MENU);
    ASSERT_TRUE(click(CONTINUE));
    ASSERT_EQ(menuActive, 0);

    // Every dot of level 1, then the level-complete screen.
    PlayThroughDriver driver;
    for (int frame = 0; world.dotsLeft > 0 && menuActive == 0 && frame < 60 * 600; ++frame) {
        driver.steer();
        ASSERT_TRUE(game.run(1));
    }
    driver.releaseKeys();
    ASSERT_EQ(world.dotsLeft, 0);
    for (int frame = 0; currentScreen != SCREEN_LEVEL_COMPLETE && frame < 60 * 10; ++frame)
        ASSERT_TRUE(game.run(1));
    ASSERT_EQ(currentScreen, SCREEN_LEVEL_COMPLETE);
    ASSERT_EQ(menuActive, 1);

    // Saved into the first slot, then the next level.
    ASSERT_TRUE(game.run(60));
    ASSERT_TRUE(click(SAVE_GAME));
    ASSERT_EQ(currentScreen, SCREEN_SAVE_GAME);
    ASSERT_TRUE(click(FIRST_SLOT));
    ASSERT_EQ(currentScreen, SCREEN_GAME_SAVED_DIALOG);
    ASSERT_TRUE(click(SAVED_CONTINUE));
    ASSERT_EQ(currentScreen, SCREEN_SAVE_GAME);
    ASSERT_TRUE(click(SLOTS_BACK));
    ASSERT_EQ(currentScreen, SCREEN_LEVEL_COMPLETE);
    ASSERT_TRUE(click(NEXT_LEVEL));
    ASSERT_EQ(menuActive, 0);
    EXPECT_EQ(world.currentLevel, 2);

    // The save loaded from the main menu resumes at level 2.
    ASSERT_TRUE(game.run(30));
    world.currentLevel = 7; // somewhere else, so that the load shows
    ASSERT_TRUE(escape());
    ASSERT_EQ(currentScreen, SCREEN_MAIN_MENU);
    ASSERT_TRUE(click(LOAD_GAME));
    ASSERT_EQ(currentScreen, SCREEN_LOAD_GAME);
    ASSERT_TRUE(click(FIRST_SLOT));
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(world.currentLevel, 2);
    EXPECT_EQ(gameInProgress, 1);

    // A new resolution: the device resets and the game goes on.
    ASSERT_TRUE(game.run(30));
    ASSERT_TRUE(escape());
    ASSERT_TRUE(click(SETTINGS));
    ASSERT_EQ(currentScreen, SCREEN_SETTINGS);
    ASSERT_TRUE(click(NEXT_RESOLUTION));
    ASSERT_TRUE(click(SETTINGS_SAVE));
    EXPECT_EQ(gameApp.backBufferDesc.Width, 1024u);
    EXPECT_EQ(gameApp.backBufferDesc.Height, 768u);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    ASSERT_TRUE(game.run(10));
    UINT width = 0, height = 0;
    EXPECT_GE(GameSession::colourCount(game.picture(width, height)), 64u);
    EXPECT_EQ(width, 1024u);

    // The high-score table and back.
    ASSERT_TRUE(click(HIGH_SCORE));
    ASSERT_EQ(currentScreen, SCREEN_HIGH_SCORES);
    ASSERT_TRUE(click(TABLE_MAIN_MENU));
    ASSERT_EQ(currentScreen, SCREEN_MAIN_MENU);

    // Exit, Yes: the loop ends with exit code 0.
    ASSERT_TRUE(click(EXIT));
    ASSERT_EQ(currentScreen, SCREEN_QUIT_DIALOG);
    EXPECT_FALSE(click(QUIT_YES));
    EXPECT_EQ(gameApp.exitCode(), 0);
}
