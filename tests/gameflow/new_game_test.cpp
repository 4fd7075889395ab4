/*
 * Follows a new game from the main menu through the difficulty dialog and the comic pages to the
 * start of level 1. A radio button changes options.difficulty at once, but opening the dialog
 * reads options.dat again and starting play writes it, so a cancelled choice lasts just until the
 * next opening. The tests read the choice from the radio images and the start from the reloads
 * record, the world and the two flags menuActive and gameInProgress.
 */
#include "tests/gameflow/game_flow_test.h"

namespace {

constexpr int ENTER = 13;

class NewGameTest : public GameFlowTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, as the lines below need the folder and its int/panel.png.
        GameFlowTest::SetUp();
        // A full radio button shows its own image, so the first images can be told apart.
        std::filesystem::copy_file("int/panel.png", "int/full.png");
        // All three image lists name full.png, so fullRadios() recognises a full button by its
        // idle images.
        folder.writeInterface("radio_full.int",
                              interfaceFileText({"full.png"}, {"full.png"}, {"full.png"}));
    }
    // Leaves the value in options.dat alone: the options in memory are reset, so a test that sees
    // the difficulty again knows it was read from the file.
    static void storeDifficulty(int32_t difficulty) {
        options.difficulty = difficulty;
        ASSERT_TRUE(saveOptions("options.dat"));
        options = GameOptions{};
    }
    // The difficulties whose radio button shows full, from the images.
    static std::vector<int32_t> fullRadios() {
        std::vector<int32_t> full;
        const auto& radios = difficultyDialogScreen.radioGroups[0];
        // Index 0 is difficulty 1, hence i + 1. Returning a list makes two full buttons, or none,
        // show up as a failure.
        for (size_t i = 0; i < radios.size(); ++i)
            if (radios[i]->idleImages == std::vector<std::string>{"full.png"})
                full.push_back(int32_t(i + 1));
        return full;
    }
    static void pressEnter(HeldKeys& keys) {
        inputCooldown = 0;
        keys.press(ENTER);
        frame();
        keys.releaseAll();
    }
};

TEST_F(NewGameTest, TheDialogShowsTheStoredDifficultyAndForgetsOneNotPlayed) {
    storeDifficulty(3);
    showMainMenu();
    click(*button(mainMenuScreen, "New Game"));
    EXPECT_EQ(currentScreen, SCREEN_DIFFICULTY_DIALOG);
    EXPECT_EQ(difficultyDialogScreen.parentScreen, &mainMenuScreen);
    EXPECT_EQ(focusCaptions(difficultyDialogScreen), (std::vector<std::string>{"Start", "Cancel"}));
    EXPECT_EQ(focusedCaption(difficultyDialogScreen), "Start");
    EXPECT_EQ(options.difficulty, 3);
    EXPECT_EQ(fullRadios(), (std::vector<int32_t>{3}));

    // Index 3 is the fourth button, difficulty 4.
    click(*difficultyDialogScreen.radioGroups[0][3]);
    EXPECT_EQ(options.difficulty, 4) << "set at once";
    EXPECT_EQ(fullRadios(), (std::vector<int32_t>{4}));

    // Element 16 follows the backdrop's 1 + 15 elements. Finding the same address after "Cancel"
    // shows that the menu was shown again without being built anew.
    const UiElement* menuPicture = mainMenuScreen.elements[16].get();
    click(*button(difficultyDialogScreen, "Cancel"));
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    EXPECT_EQ(mainMenuScreen.elements[16].get(), menuPicture) << "not rebuilt";
    EXPECT_EQ(options.difficulty, 4) << "kept in memory";

    showDifficultyDialog();
    EXPECT_EQ(options.difficulty, 3) << "read again from options.dat";
    EXPECT_EQ(fullRadios(), (std::vector<int32_t>{3}));

    // 9 lies outside 1 to 4, so it reads back as 1.
    storeDifficulty(9);
    showDifficultyDialog();
    EXPECT_EQ(fullRadios(), (std::vector<int32_t>{1})) << "the options reader's default";
}

TEST_F(NewGameTest, StartLeadsThroughTheThreeComicPagesToLevelOne) {
    showDifficultyDialog();
    // Spends the dialog's skipped first update, so that Enter reaches the focused "Start".
    frame();
    pressEnter(keys);
    EXPECT_EQ(currentScreen, SCREEN_COMIC_PAGE1);
    EXPECT_EQ(focusCaptions(comicPage1Screen), (std::vector<std::string>{"Next", "Play"}));
    frame(); // the new page's skipped update
    pressEnter(keys);
    EXPECT_EQ(currentScreen, SCREEN_COMIC_PAGE2);
    click(*button(comicPage2Screen, "Next"));
    EXPECT_EQ(currentScreen, SCREEN_COMIC_PAGE3);
    EXPECT_EQ(focusCaptions(comicPage3Screen), (std::vector<std::string>{"Play"}));
    // Turning pages must not load a level; the one reload comes with "Play".
    EXPECT_EQ(reloads.calls, 0);
    frame();
    pressEnter(keys);
    EXPECT_EQ(reloads.calls, 1);
    EXPECT_EQ(reloads.level, 1);
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameInProgress, 1);
}

TEST_F(NewGameTest, PlayStartsLevelOneWithLivesByDifficulty) {
    // Difficulties 1 to 4 give 7 minus the difficulty: 1 gives 6 lives, 4 gives 3. Values outside
    // that range, here 0 and 7, get the 6 lives of difficulty 1.
    const std::pair<int32_t, int32_t> lives[] = {{1, 6}, {2, 5}, {3, 4}, {4, 3}, {0, 6}, {7, 6}};
    for (const auto& [difficulty, expected] : lives) {
        SCOPED_TRACE(difficulty);
        // An earlier game that reached level 5 with 20,000 points.
        world.currentLevel = 5;
        world.score = world.previousScore = 20000;
        world.saveSlots[carryOverSlot].score = 20000;
        world.lives = 1;
        // Cleared in each round, since the checks below expect exactly one reload per case.
        reloads = {};
        showComicPage1();
        // Set directly rather than through the dialog, whose buttons could not produce 0 or 7.
        options.difficulty = difficulty;
        click(*button(comicPage1Screen, "Play"));
        EXPECT_EQ(reloads.calls, 1) << "straight from page 1";
        EXPECT_EQ(reloads.level, 1);
        EXPECT_EQ(world.currentLevel, 1);
        EXPECT_EQ(world.lives, expected);
        EXPECT_EQ(world.score, 0);
        EXPECT_EQ(world.previousScore, 0);
        EXPECT_EQ(world.saveSlots[carryOverSlot].score, 0) << "a time over restarts with 0";
        EXPECT_EQ(world.tipCountdown, 5);
        EXPECT_EQ(menuActive, 0) << "play, though the reload rebuilt the main menu";
        EXPECT_EQ(gameInProgress, 1);
        // Resetting the options first makes loadOptions() show what the start of play wrote. 0 and
        // 7 come back as 1.
        options = GameOptions{};
        loadOptions("options.dat");
        EXPECT_EQ(options.difficulty, difficulty >= 1 && difficulty <= 4 ? difficulty : 1);
    }
}

} // namespace

namespace {

TEST_F(GameFlowTest, TheMainMenuOpensTheGameFlowScreens) {
    const std::pair<const char*, int32_t> buttons[] = {
        {"New Game", SCREEN_DIFFICULTY_DIALOG},
        {"Load Game", SCREEN_LOAD_GAME},
        {"Settings", SCREEN_SETTINGS},
    };
    for (const auto& [caption, screen] : buttons) {
        // Each click leaves the menu, so it is opened again for the next button.
        showMainMenu();
        click(*button(mainMenuScreen, caption));
        EXPECT_EQ(currentScreen, screen) << caption;
    }
}

} // namespace
