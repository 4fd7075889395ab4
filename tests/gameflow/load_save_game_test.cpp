/*
 * Drives the save and load screens with simulated clicks and Enter presses, then checks the screen
 * shown, the slot captions, the world and the bytes of save.dat. The slots are filled in three
 * ways: by saving through the screen, by writing a file with saveFileText(), or by setting
 * world.saveSlots directly. A save takes its level, score and power-ups from the world and the
 * options, so playing() has to run before a slot is clicked on the save screen. Loading is
 * observed through the reloads record and the restored world.
 */
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "data/table_file.h"
#include "tests/gameflow/game_flow_test.h"
#include "world/save_file.h"

namespace {

constexpr int ENTER = 13;
// Slot k is element 17 + k. An element added before the slots would shift every caption read and
// every click in these tests.
constexpr size_t FIRST_SLOT = 17; // after the backdrop (1 + 15 panels) and the picture

using Captions = std::vector<std::string>;

class LoadSaveGameTest : public GameFlowTest {
  protected:
    // The captions come back in slot order, so a test can compare the whole screen at once. at()
    // throws if the screen has fewer elements than expected.
    static Captions slotCaptions(const UiScreen& screen) {
        Captions captions;
        for (size_t k = 0; k < SAVE_SLOT_COUNT; ++k)
            captions.push_back(screen.elements.at(FIRST_SLOT + k)->captionLabel->text);
        return captions;
    }
    static UiElement& slotButton(const UiScreen& screen, size_t k) {
        return *screen.elements.at(FIRST_SLOT + k);
    }
    static std::vector<std::string> labelTexts(const UiScreen& screen) {
        std::vector<std::string> texts;
        for (const auto& label : screen.labels)
            texts.push_back(label->text);
        return texts;
    }
    // A file that cannot be opened gives an empty string rather than an error.
    static std::string fileBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Releasing the keys after the frame keeps Enter from counting as held later. A screen that
    // was just shown needs one frame() before this call, because its first update is skipped.
    void pressEnter() {
        inputCooldown = 0;
        keys.press(ENTER);
        frame();
        keys.releaseAll();
    }
    // The running game: level 7 of difficulty 2 with a hero holding power-ups.
    static Hero& playing(float score) {
        // The three power-up counts differ (3, 1 and 2), so a save that mixed them up would fail
        // the later checks. The hero belongs to world.heroes; callers merely borrow the reference.
        options.difficulty = 2;
        world.currentLevel = 7;
        world.score = score;
        world.lives = 4;
        Hero& hero = *world.heroes.emplace();
        hero.doubleBullet = 3;
        hero.quadBullet = 1;
        hero.superShot = 2;
        hero.superSpeedTime = 4.5f;
        hero.shieldTime = 4.5f;
        return hero;
    }
    // Since 5 cannot become a string, the braces pick the count constructor: five copies of the
    // caption, one for each slot.
    const Captions empty{5, "--empty--"};
};

TEST_F(LoadSaveGameTest, WithoutASaveFileEverySlotIsEmptyAndEnterGoesBack) {
    showLoadGame();
    EXPECT_EQ(currentScreen, SCREEN_LOAD_GAME);
    EXPECT_EQ(slotCaptions(loadGameScreen), empty);
    EXPECT_EQ(focusedCaption(loadGameScreen), "Main Menu");
    // Uses up the skipped first update; without it the Enter press would be lost.
    frame();
    pressEnter();
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
    showLoadGame();
    // Clicking an empty slot must neither leave the screen nor start a reload.
    click(slotButton(loadGameScreen, 2));
    EXPECT_EQ(currentScreen, SCREEN_LOAD_GAME);
    EXPECT_EQ(reloads.calls, 0);

    showSaveGame();
    EXPECT_EQ(slotCaptions(saveGameScreen), empty);
    frame();
    pressEnter();
    EXPECT_EQ(currentScreen, SCREEN_LEVEL_COMPLETE) << "Back";
    EXPECT_FALSE(exists("save.dat"));
}

TEST_F(LoadSaveGameTest, SavingIntoEmptyAndUsedSlotsAndLoadingBack) {
    playing(12345);
    showSaveGame();
    click(slotButton(saveGameScreen, 0));
    EXPECT_EQ(currentScreen, SCREEN_GAME_SAVED_DIALOG) << "an empty slot is stored at once";
    EXPECT_EQ(gameSavedDialogScreen.parentScreen, &saveGameScreen);
    EXPECT_EQ(labelTexts(gameSavedDialogScreen), (std::vector<std::string>{"Game saved."}));
    // rfind() with position 0 tests for a prefix. The rest of the caption is the time of saving,
    // which differs from run to run. Level 7 was being played and the slot names 8, the level to
    // resume with.
    EXPECT_EQ(slotCaptions(saveGameScreen)[0].rfind("Level:8, ", 0), 0u)
        << slotCaptions(saveGameScreen)[0];
    frame();
    pressEnter();
    EXPECT_EQ(currentScreen, SCREEN_GAME_SAVED_DIALOG) << "Enter waits for a focused button";
    click(*button(gameSavedDialogScreen, "Continue"));
    EXPECT_EQ(currentScreen, SCREEN_SAVE_GAME);

    // A used slot asks first; "No" changes nothing.
    const std::string firstSave = fileBytes("save.dat");
    click(slotButton(saveGameScreen, 0));
    EXPECT_EQ(currentScreen, SCREEN_OVERWRITE_DIALOG);
    EXPECT_EQ(overwriteDialogScreen.parentScreen, &saveGameScreen);
    EXPECT_EQ(labelTexts(overwriteDialogScreen),
              (std::vector<std::string>{"Do you really want", "to rewrite", "this game ?"}));
    EXPECT_EQ(focusedCaption(overwriteDialogScreen), "Yes");
    click(*button(overwriteDialogScreen, "No"));
    EXPECT_EQ(currentScreen, SCREEN_SAVE_GAME);
    // Comparing the whole file shows a change in any slot, not just in the one clicked.
    EXPECT_EQ(fileBytes("save.dat"), firstSave);

    // Another slot, then "Yes" over the first: that slot alone changes.
    click(slotButton(saveGameScreen, 3));
    click(*button(gameSavedDialogScreen, "Continue"));
    // A second score tells the two saves apart: slot 3 keeps 12345 while slot 0 gets 500.
    world.score = 500;
    click(slotButton(saveGameScreen, 0));
    frame();
    pressEnter();
    EXPECT_EQ(currentScreen, SCREEN_GAME_SAVED_DIALOG);
    EXPECT_EQ(world.saveSlots[0].score, 500);
    EXPECT_EQ(world.saveSlots[3].score, 12345);
    const Captions saved = slotCaptions(saveGameScreen);

    // Back in a later run: the load screen reads save.dat and resumes slot 0.
    world.resetToStart();
    // Clearing the options means the difficulty of 2 expected below has to be restored by the load
    // and is not left over from playing().
    options = GameOptions{};
    showLoadGame();
    EXPECT_EQ(slotCaptions(loadGameScreen), saved);
    click(slotButton(loadGameScreen, 0));
    EXPECT_EQ(reloads.calls, 1);
    EXPECT_EQ(reloads.level, 8);
    EXPECT_EQ(world.currentLevel, 8);
    EXPECT_EQ(world.score, 500);
    EXPECT_EQ(world.lives, 4);
    EXPECT_EQ(options.difficulty, 2);
    // Fatal on purpose: front() on an empty container would be undefined.
    ASSERT_FALSE(world.heroes.empty());
    const Hero& hero = *world.heroes.front();
    EXPECT_EQ(hero.doubleBullet, 3);
    EXPECT_EQ(hero.quadBullet, 1);
    EXPECT_EQ(hero.superShot, 2);
    EXPECT_FLOAT_EQ(hero.superSpeedTime, 4.5f);
    EXPECT_FLOAT_EQ(hero.shieldTime, 4.5f);
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameInProgress, 1);
}

TEST_F(LoadSaveGameTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheOldFile) {
    playing(12345);
    showSaveGame();
    click(slotButton(saveGameScreen, 0));
    click(*button(gameSavedDialogScreen, "Continue"));
    const std::string oldFile = fileBytes("save.dat");
    // Every temporary name the writer would try is taken.
    for (int attempt = 0; attempt < 100; ++attempt)
        std::filesystem::create_directory("save.dat.tmp" + std::to_string(::getpid()) + "-" +
                                          std::to_string(attempt));

    // Slot 2 is empty, so no overwrite question comes first and the click goes straight to the
    // write, which finds the names ending in -0 to -99 taken by directories.
    click(slotButton(saveGameScreen, 2));
    EXPECT_EQ(currentScreen, SCREEN_GAME_SAVED_DIALOG);
    const std::vector<std::string> texts = labelTexts(gameSavedDialogScreen);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Game saved."), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"The game could not", "be saved."}));
    EXPECT_EQ(fileBytes("save.dat"), oldFile);
    EXPECT_EQ(slotCaptions(saveGameScreen)[2], "--empty--") << "the slot shows what the file holds";
    // Level 0 marks an empty slot, so the failed save must not leave its data in memory either.
    EXPECT_EQ(world.saveSlots[2].level, 0);
}

TEST_F(LoadSaveGameTest, SlotCaptionsAndSlotsTheReaderRefuses) {
    SaveSlot slots[SAVE_SLOT_COUNT] = {};
    // The last five values are day, month, year, minute and hour: 14, 3, 2008, 7, 9 appears as
    // "09:07, 03/14/2008".
    slots[0] = {1, 5, 900, 3, 0, 0, 0, 0, 0, 0, 14, 3, 2008, 7, 9};
    slots[1] = slots[0];
    slots[1].level = 40; // beyond the last level
    // Level 32 is still accepted, and a five-digit year is shown in full.
    slots[4] = {4, 32, 0, 0, 0, 0, 0, 0, 0, 0, 31, 12, 12345, 59, 23};
    ASSERT_TRUE(TableFile().writeFile("save.dat", saveFileText(slots)));
    showLoadGame();
    EXPECT_EQ(slotCaptions(loadGameScreen),
              (Captions{"Level:5, 09:07, 03/14/2008", "--empty--", "--empty--", "--empty--",
                        "Level:32, 23:59, 12/31/12345"}));
    click(slotButton(loadGameScreen, 1));
    EXPECT_EQ(reloads.calls, 0) << "a refused slot loads nothing";

    // A slot in memory with a month the reader would refuse shows as empty too.
    std::filesystem::remove("save.dat");
    // With the file gone, the screen shows what memory holds, so the bad month has to be caught
    // there and not while reading.
    world.saveSlots[2] = slots[0];
    world.saveSlots[2].month = 13;
    showLoadGame();
    EXPECT_EQ(slotCaptions(loadGameScreen)[2], "--empty--");
    click(slotButton(loadGameScreen, 2));
    EXPECT_EQ(reloads.calls, 0);
}

} // namespace
