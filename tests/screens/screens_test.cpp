#include <cctype>
#include <cstdlib>

#include "data/high_scores.h"
#include "platform/os/web.h"
#include "tests/screens/screens_test.h"

namespace {

constexpr int ENTER = 13, ESC = 27, DOWN = 40, UP = 38;

using Captions = std::vector<std::string>;

} // namespace

TEST_F(ScreensTest, MainMenuButtonsWithAndWithoutAGameInProgress) {
    showMainMenu();
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(menuActive, 1);
    // The last entry is the picture button. It has no caption, so it shows as "" here and as
    // "(picture)" from focusedCaption.
    EXPECT_EQ(focusCaptions(mainMenuScreen),
              (Captions{"New Game", "Load Game", "Settings", "High Score", "Help", "Exit", ""}));
    EXPECT_EQ(focusedCaption(mainMenuScreen), "New Game");

    gameInProgress = 1;
    showMainMenu();
    EXPECT_EQ(focusCaptions(mainMenuScreen),
              (Captions{"Continue", "New Game", "Load Game", "Settings", "High Score", "Help",
                        "Exit", ""}));
    EXPECT_EQ(focusedCaption(mainMenuScreen), "Continue");
    // The 8 are the buttons listed above, with the picture button among them.
    EXPECT_EQ(mainMenuScreen.elements.size(), 18u + 8u);

    // Up from the first button goes round to the picture button.
    frame();
    // The frame before this one uses up the update that a newly built screen sits out.
    keys.press(UP);
    frame();
    EXPECT_EQ(focusedCaption(mainMenuScreen), "(picture)");
    keys.releaseAll();
    keys.press(DOWN);
    // Moving the focus starts the cooldown, and Down would be ignored until it ran out.
    inputCooldown = 0;
    frame();
    EXPECT_EQ(focusedCaption(mainMenuScreen), "Continue");
}

TEST_F(ScreensTest, ExitOpensTheQuitDialogAndTheSameClickDoesNotPressYes) {
    showMainMenu();
    // The dialog comes right after the main menu in the update chain, so it is reached within this
    // same frame. That turn is the one it sits out, which keeps the click from pressing Yes.
    click(*button(mainMenuScreen, "Exit"));
    EXPECT_EQ(currentScreen, SCREEN_QUIT_DIALOG);
    EXPECT_EQ(quitDialogScreen.parentScreen, &mainMenuScreen);
    EXPECT_FALSE(quitDialogScreen.skipFirstUpdate) << "reached in the same frame";
    EXPECT_EQ(focusedCaption(quitDialogScreen), "Yes");
    EXPECT_FALSE(quitRequested);

    keys.press(ENTER);
    frame();
    EXPECT_FALSE(quitRequested) << "Enter waits for the cooldown of the click";
    inputCooldown = 0;
    frame();
    EXPECT_TRUE(quitRequested);
}

TEST_F(ScreensTest, NoReturnsToTheMainMenuAsItWas) {
    showMainMenu();
    frame();
    // Element 1 is the first of the drifting panels. Its address and position are kept to show
    // that closing the dialog brings back the same menu.
    const UiElement* firstPanel = mainMenuScreen.elements[1].get();
    const float panelLeft = firstPanel->left;
    showQuitDialog();
    click(*button(quitDialogScreen, "No"));
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(mainMenuScreen.elements[1].get(), firstPanel) << "not rebuilt";
    EXPECT_EQ(firstPanel->left, panelLeft) << "the panels stood still under the dialog";
}

// Escape stays down through all the cases. Only the first, the main menu with a game in progress,
// may leave the menu.
TEST_F(ScreensTest, EscReturnsToPlayOnlyFromTheMainMenuOfAGameInProgress) {
    keys.press(ESC);
    struct Case {
        void (*open)();
        uint8_t inProgress;
        int32_t menuAfter;
    } cases[] = {
        {showMainMenu, 1, 0},  {showMainMenu, 0, 1},   {showHighScores, 1, 1},
        {showHelpStory, 1, 1}, {showQuitDialog, 1, 1},
    };
    for (const Case& c : cases) {
        c.open();
        // Set by hand together with the next two values, because the case before may have left the
        // menu and started the cooldown.
        menuActive = 1;
        gameInProgress = c.inProgress;
        inputCooldown = 0;
        frame();
        EXPECT_EQ(menuActive, c.menuAfter) << currentScreen;
        if (c.menuAfter == 0) {
            // Leaving starts a cooldown, so input is held back for a moment after the return to
            // play.
            EXPECT_FLOAT_EQ(inputCooldown, 0.3f);
        }
    }
}

TEST_F(ScreensTest, AScreenOpenedFromLaterInTheChainWaitsForTheNextFrame) {
    showHighScores();
    // The main menu's turn in this frame has already passed when the high score screen handles the
    // click, so its flag is still set and is used up by the next frame.
    click(*button(highScoresScreen, "Main Menu"));
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_TRUE(mainMenuScreen.skipFirstUpdate) << "1 comes before 23 in the chain";
    frame();
    EXPECT_FALSE(mainMenuScreen.skipFirstUpdate);
}

TEST_F(ScreensTest, BackdropPanelsStayInsideTheScreenFromTheirFirstStep) {
    showHelpStory();
    // One velocity for each panel, which are elements 1 to 15; element 0 is not a panel.
    ASSERT_EQ(menuPanelVelocities.size(), 15u);
    // The steps run from no time at all to 7 seconds. A long step could carry a panel far past an
    // edge, so the limits are checked after each one.
    for (float dt : {0.0f, 0.04f, 0.04f, 3.0f, 0.5f, 7.0f}) {
        gameApp.frameTime = dt;
        driftBackgroundPanels(&helpStoryScreen);
        for (int i = 1; i <= 15; ++i) {
            const UiElement& p = *helpStoryScreen.elements[i];
            EXPECT_GE(p.left, 0);
            EXPECT_GE(p.top, 0);
            EXPECT_LE(p.left + p.width, 1000);
            EXPECT_LE(p.top + p.height, 750);
            EXPECT_GE(p.width, 100);
            EXPECT_LT(p.width, 150);
        }
    }
}

TEST_F(ScreensTest, TheSlidingPictureWrapsAfterTwentySeconds) {
    showMainMenu();
    gameApp.frameTime = 0.04f;
    for (int i = 0; i < 510; ++i)
        scrollSlidePicture(); // 20.4 s
    // 510 steps of 0.04 s make 20.4 s. The picture starts again after 20 s, and the 0.4 s left
    // over at 0.1 a second gives 0.04. The tolerance allows for rounding over so many additions.
    EXPECT_NEAR(slideOffset, 0.04f, 1e-3f);
    const UiElement& slide = *mainMenuScreen.elements[17];
    EXPECT_EQ(slide.texCoords[0].v, slideOffset);
    EXPECT_EQ(slide.texCoords[1].v, slideOffset);
    // The picture shows a quarter of the texture's height, and both edges move together.
    EXPECT_EQ(slide.texCoords[3].v, slideOffset + 0.25f);
    EXPECT_EQ(slide.texCoords[1].u, 1.0f);
    showMainMenu();
    EXPECT_NEAR(slideOffset, 0.04f, 1e-3f) << "kept across rebuilds";
}

TEST_F(ScreensTest, HelpPagesFormARing) {
    const int32_t pages[] = {4, 5, 6, 7, 8, 9, 10};
    for (const char* direction : {"next", "prev"}) {
        showHelpStory();
        for (int step = 1; step <= 7; ++step) {
            // Looked up again at each step, because the arrow's action changes the current screen.
            UiScreen& page = *screenForNumber(currentScreen);
            EXPECT_EQ(focusedCaption(page), "Main Menu");
            // Focus order: Main Menu, previous, next.
            UiElement& arrow = *page.focusButton(std::string(direction) == "next" ? 2 : 1);
            arrow.clickAction();
            // Going forward, step 1 expects index 1 and step 7 comes back to index 0. Going back,
            // step 1 gives (7 - 1) % 7 = 6, the last page, and step 7 gives 0.
            const int expected = std::string(direction) == "next" ? step % 7 : (7 - step) % 7;
            EXPECT_EQ(currentScreen, pages[expected]) << direction << step;
        }
        EXPECT_EQ(currentScreen, SCREEN_HELP_STORY);
    }
}

TEST_F(ScreensTest, HelpTextKeepsItsBlanksAndCreditsAreSmaller) {
    showHelpHowToPlay();
    bool found = false;
    for (const auto& label : helpHowToPlayScreen.labels)
        found = found || label->text == "mortal  traps and automatic cannons will prevent";
    EXPECT_TRUE(found);
    EXPECT_EQ(helpHowToPlayScreen.labels.back()->size, 25);
    EXPECT_EQ(helpHowToPlayScreen.labels.back()->text, "life. Good luck!  ");
    showHelpCredits();
    EXPECT_EQ(helpCreditsScreen.labels.back()->size, 20);
    EXPECT_NE(helpCreditsScreen.labels.back()->text.find("zlib"), std::string::npos);
    // The lines stand 80 units apart: each is a sentence of its own.
    for (size_t i = 2; i < helpCreditsScreen.labels.size(); ++i) {
        const std::string& line = helpCreditsScreen.labels[i]->text;
        ASSERT_FALSE(line.empty());
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(line.front()))) << line;
        EXPECT_EQ(line.back(), '.') << line;
    }
}

TEST_F(ScreensTest, HighScoresShowTheTenBestWithTheirFullScores) {
    // With the one added below there are 13 records for ten places. "big" comes first, then p12
    // down to p4, so the tenth score is 400.
    for (int i = 1; i <= 12; ++i)
        addHighScoreRecord("p" + std::to_string(i), i * 100);
    addHighScoreRecord("big", 2000000000);
    showHighScores();
    // Each record makes two labels, name and then score, so label 19 is the score of the tenth.
    ASSERT_EQ(highScoresScreen.labels.size(), 20u);
    EXPECT_EQ(highScoresScreen.labels[0]->text, "big");
    EXPECT_EQ(highScoresScreen.labels[1]->text, "2000000000");
    EXPECT_EQ(highScoresScreen.labels[1]->alignment, UI_ALIGN_CENTRE);
    EXPECT_EQ(highScoresScreen.labels[2]->text, "p12");
    EXPECT_EQ(highScoresScreen.labels[19]->text, "400");
    EXPECT_EQ(highScoresScreen.labels[19]->position.y, 630);
    // The 20 labels are counted among the screen's elements as well.
    EXPECT_EQ(highScoresScreen.elements.size(), 16u + 2u + 20u);
    EXPECT_EQ(focusedCaption(highScoresScreen), "Main Menu");
}

TEST_F(ScreensTest, AFinalScoreThatDoesNotQualifyGoesToTheMainMenu) {
    showEnterName(1);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU) << "the world's score is 0 here";
    // The name dialog was built before the main menu took its place, so its parent is set all the
    // same.
    EXPECT_EQ(enterNameScreen.parentScreen, &highScoresScreen);
}

TEST_F(ScreensTest, NameEntryAddsAQualifyingScore) {
    // Must be set before the dialog opens, since showEnterName decides from this score whether to
    // ask for a name.
    world.score = 1234;
    showEnterName(1);
    ASSERT_EQ(currentScreen, SCREEN_ENTER_NAME);
    UiTextBox& box = *enterNameScreen.textBoxes.at(0);
    EXPECT_TRUE(box.focused);
    EXPECT_EQ(focusedCaption(enterNameScreen), "Continue");
    frame();
    // Without Shift the key types a small letter. The keys are let go after one frame so that it
    // is typed once.
    keys.press('T');
    frame();
    keys.releaseAll();
    EXPECT_EQ(box.typedText, "t");
    keys.press(ENTER);
    // Lets Enter through at once. It presses Continue, which has the focus while the text box
    // takes the typing.
    inputCooldown = 0;
    frame();
    keys.releaseAll();
    EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);
    ASSERT_EQ(highScoresScreen.labels.size(), 2u);
    EXPECT_EQ(highScoresScreen.labels[0]->text, "t");
    EXPECT_EQ(highScoresScreen.labels[1]->text, "1234");
    EXPECT_EQ(focusedCaption(highScoresScreen), "Main Menu");
}

TEST_F(ScreensTest, TheLongestNameThatCanBeTypedFitsTheTablesNameColumn) {
    world.score = 1234;
    showEnterName(1);
    frame();
    for (int i = 0; i < 60; ++i)
        os::injectKeyPress('W', true);
    frame();
    submitHighScoreName();
    ASSERT_EQ(highScoresScreen.labels.size(), 2u);
    const UiLabel& name = *highScoresScreen.labels[0];
    EXPECT_GT(name.text.size(), 20u);
    // The name box of the row spans x 150 to 550; the score box starts at 600.
    EXPECT_LE(name.position.x + mainFont.textWidth(name.text, name.size), 550.f);
}

TEST_F(ScreensTest, ContinueWithAnEmptyNameStoresAnEmptyName) {
    showEnterName(1); // the dialog is built even when the main menu replaces it
    // Called directly, as the button would do. It adds the record without asking again whether the
    // score qualifies, so one name and one score appear.
    submitHighScoreName();
    EXPECT_EQ(currentScreen, SCREEN_HIGH_SCORES);
    ASSERT_EQ(highScoresScreen.labels.size(), 2u);
    EXPECT_EQ(highScoresScreen.labels[0]->text, "");
}

TEST_F(ScreensTest, TheClosingScreenEndsTheGame) {
    gameInProgress = 1;
    showYouWin();
    // The game ends when the screen opens, not when OK is pressed. The main menu reached from it
    // therefore offers no "Continue".
    EXPECT_EQ(gameInProgress, 0);
    EXPECT_EQ(youWinScreen.parentScreen, nullptr);
    click(*button(youWinScreen, "OK"));
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(focusCaptions(mainMenuScreen).front(), "New Game");
    EXPECT_EQ(focusedCaption(mainMenuScreen), "New Game");
}

TEST_F(ScreensTest, TheTipWindowIsClosedByEnterOnceTheCooldownHasRunOut) {
    // Written before the tip opens, because showTip(1) takes its picture's name from this file.
    folder.writeInterface("tip1.int", "onFree tip_one.png");
    gameInProgress = 1;
    menuActive = 0;
    world.tipCountdown = 1;
    showTip(1);
    EXPECT_EQ(world.tipCountdown, 0) << "the tip does not open again";
    EXPECT_EQ(currentScreen, SCREEN_TIP);
    EXPECT_EQ(menuActive, 1);
    EXPECT_EQ(tipScreen.elements.at(2)->idleImages, std::vector<std::string>{"tip_one.png"});
    // Enter is held through all three frames. The first is skipped, the second is blocked by the
    // cooldown, and the third closes the window.
    keys.press(ENTER);
    inputCooldown = 0.3f;
    frame(); // skipped: the screen was just built
    frame();
    EXPECT_EQ(menuActive, 1);
    inputCooldown = 0;
    frame();
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameInProgress, 1);
}

TEST_F(ScreensTest, TheMoreGamesAddressComesFromTheRegistryFile) {
    // No registry file exists yet, so the built-in address is used. Once the file is written the
    // next call returns its value, so the address is not kept from the first call.
    EXPECT_EQ(moreGamesPageAddress(), MORE_GAMES_DEFAULT_ADDRESS);
    folder.write("config/tobrik/registry.ini",
                 "[HKEY_CURRENT_USER\\Software\\Quendal\\Tobrik]\nMoreGamesPage = "
                 "https://games.example.org/\n");
    EXPECT_EQ(moreGamesPageAddress(), "https://games.example.org/");
    EXPECT_TRUE(os::isOpenableWebAddress(MORE_GAMES_DEFAULT_ADDRESS));
}

TEST_F(ScreensTest, MoreGamesSaysSoWhenNoProgramCanOpenThePage) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.path() + "/nothing-here").c_str(), 1);
    testing::internal::CaptureStderr();
    openMoreGamesPage();
    const std::string said = testing::internal::GetCapturedStderr();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(said.find(MORE_GAMES_DEFAULT_ADDRESS), std::string::npos) << said;
    EXPECT_NE(said.find("could not be opened"), std::string::npos) << said;
}

TEST_F(ScreensTest, ScreenNumbersAndChain) {
    // Not every number has a screen, so callers can get null.
    EXPECT_EQ(screenForNumber(3), nullptr);
    EXPECT_EQ(screenForNumber(SCREEN_ENTER_NAME), &enterNameScreen);
    // The order matters: with the dialog right behind the main menu, it gets its turn in the frame
    // that opens it.
    EXPECT_EQ(SCREEN_UPDATE_CHAIN[0], SCREEN_MAIN_MENU);
    EXPECT_EQ(SCREEN_UPDATE_CHAIN[1], SCREEN_QUIT_DIALOG);
    EXPECT_EQ(SCREEN_UPDATE_CHAIN[22], SCREEN_COMIC_PAGE3);
}
