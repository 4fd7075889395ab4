// The interface as a player meets it: the main menu at start, Esc between
// play and the menu, the high-score table and back, Exit and Yes.
#include <gtest/gtest.h>

#include <fstream>

#include "data/high_scores.h"
#include "platform/os/keys.h"
#include "screens/screens.h"
#include "tests/support/game_session.h"
#include "world/world.h"

namespace {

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

    game.keyDown(os::VK_ESCAPE);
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
    game.keyUp(os::VK_ESCAPE);
    ASSERT_TRUE(game.run(2));
    EXPECT_EQ(menuActive, 0);
}

TEST_F(Menus, TheHighScoreTableAndBack) {
    ASSERT_TRUE(game.clickAt(680, 455)); // "High Score"
    EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);
    ASSERT_TRUE(game.clickAt(500, 715)); // "Main Menu"
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
}

// With a tablet the pointer goes where it points, through the picture's place
// in the window, and clicks there; off the picture it stays on the screen;
// a mouse then moves it on by its counts.
TEST_F(Menus, ATabletPointsAndClicksAndAMouseMovesOn) {
    os::PicturePlace place = os::picturePlace();
    ASSERT_GT(place.width, 0) << "the picture's place is told";
    EXPECT_EQ(place.pictureWidth, 800);
    game.pointAt(680, 455); // "High Score"
    ASSERT_TRUE(game.run(2));
    EXPECT_NEAR(mouseCursor.left, 680, 1.5);
    EXPECT_NEAR(mouseCursor.top, 455, 1.5);
    game.mouseButton(true);
    ASSERT_TRUE(game.run(3));
    game.mouseButton(false);
    ASSERT_TRUE(game.run(3));
    EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);

    game.pointAt(-200, 900);
    ASSERT_TRUE(game.run(1));
    EXPECT_EQ(mouseCursor.left, 10);
    EXPECT_EQ(mouseCursor.top, 740);
    game.moveMouse(40, -30);
    ASSERT_TRUE(game.run(1));
    EXPECT_EQ(mouseCursor.left, 50);
    EXPECT_EQ(mouseCursor.top, 710);
}

TEST_F(Menus, ANameThatCannotBeKeptIsToldOnceAndTheGameGoesOn) {
    // A file where the user's folder should be: nobody can write there, root
    // included.
    const std::string taken = game.userFolder + "/taken";
    std::ofstream(taken) << "x";
    setUserFileFolder(taken);
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        world.score = 5000;
        showEnterName(1);
        ASSERT_TRUE(game.run(30));
        ASSERT_EQ(currentScreen, SCREEN_ENTER_NAME);
        ASSERT_TRUE(game.tap('A'));
        ASSERT_TRUE(game.tap(os::VK_RETURN));
        EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);
        EXPECT_TRUE(highScoresScreen.labels.empty()) << "the table shown is the one kept";
    }
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string lost = "The high-score table could not be kept: " + taken;
    EXPECT_NE(told.find(lost), std::string::npos) << told;
    EXPECT_EQ(told.find(lost), told.rfind(lost)) << "told once: " << told;
}

TEST_F(Menus, ExitAndYesEndTheGameWithZero) {
    ASSERT_TRUE(game.clickAt(690, 595)); // "Exit"
    ASSERT_EQ(currentScreen, SCREEN_QUIT_DIALOG);
    EXPECT_FALSE(game.clickAt(439, 458)) << "Yes ends the loop";
    EXPECT_EQ(gameApp.exitCode(), 0);
    EXPECT_EQ(gameApp.window, nullptr);
}

TEST_F(Menus, ANameTypedAtANormalPaceIsKeptWholeAndAQuickEnterStoresIt) {
    world.score = 5000;
    showEnterName(1);
    ASSERT_TRUE(game.run(30));
    ASSERT_EQ(currentScreen, SCREEN_ENTER_NAME);
    UiTextBox& box = *enterNameScreen.textBoxes.at(0);
    // A key every 70 ms (four frames), each held for two frames; the capital
    // with Shift; the last one pressed and let go within a single frame.
    for (int key : {'A', 'B', 'C', 'D', 'E', 'F'}) {
        if (key == 'D') game.keyDown(os::VK_SHIFT);
        game.keyDown(key);
        ASSERT_TRUE(game.run(2));
        game.keyUp(key);
        if (key == 'D') game.keyUp(os::VK_SHIFT);
        ASSERT_TRUE(game.run(2));
    }
    game.keyDown('G');
    game.keyUp('G');
    ASSERT_TRUE(game.run(3));
    EXPECT_EQ(box.typedText, "abcDefg");

    // Enter tapped between two frames clicks "Continue".
    game.keyDown(os::VK_RETURN);
    game.keyUp(os::VK_RETURN);
    ASSERT_TRUE(game.run(3));
    EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);
    loadHighScores(highScoreTable);
    ASSERT_FALSE(highScoreTable.records.empty());
    EXPECT_EQ(highScoreTable.records.rbegin()->second.name, "abcDefg");
}
