// The screens that move a game along: settings, the new game's difficulty
// dialog and comic pages, loading and saving, and the level-complete screen.
// Their builders are declared with the registry (screens/screens.h).
#pragma once

#include <cstdint>
#include <string>

#include "data/options.h"
#include "platform/gpu/d3d8.h"
#include "world/world.h"

// ---- Settings ------------------------------------------------------------

// The options as they were at the last build of the settings screen.
extern GameOptions optionsSnapshot;
// The resolution on the screen (1..4), and the one in effect at the last build.
extern int32_t resolutionChoice;
extern int32_t appliedResolution;

struct Resolution {
    const char* caption;
    int32_t width, height;
};
// Resolutions 1..4 by index - 1.
extern const Resolution RESOLUTIONS[4];
// The resolution index of a stored width: 2, 3, 4 for 800, 1024, 1280, else 1.
int32_t resolutionIndexOfWidth(int32_t width);

void toggleMusic();
void toggleSound();
void onMusicVolumeSlider();
void onSoundVolumeSlider();
void onBrightnessSlider();
void prevResolution();
void nextResolution();
// Applies a changed resolution (back to the old one when the device cannot
// take it), writes the options and shows the main menu; true when
// options.dat was written.
bool saveSettings();
void cancelSettings();

// The path of options.dat among the user's files.
std::string optionsFilePath();

// ---- New game --------------------------------------------------------------

void setDifficultyBaby();
void setDifficultyNovice();
void setDifficultyExpert();
void setDifficultyMaster();
void confirmDifficulty();
void showComicPage1();
void showComicPage2();
void showComicPage3();
void comicPage1Next();
void comicPage2Next();
void startNewGame();
// The lives a game starts with: 6, 5, 4, 3 for difficulty 1..4, else 6.
int32_t startingLives(int32_t difficulty);

// ---- Load and save -------------------------------------------------------

// The slot that the overwrite question is about.
extern int32_t pendingSaveSlot;

// "Level:%d, %.2d:%.2d, %.2d/%.2d/%d" of a used slot; "--empty--" for an
// empty one or one the save-slot reader would refuse.
std::string slotCaption(const SaveSlot& slot);
bool isSlotUsed(const SaveSlot& slot);
void fillLoadSlotCaptions();
void fillSaveSlotCaptions();
void loadFromSlot(int32_t slot);
void saveToSlot(int32_t slot);
void loadFromSlot0();
void loadFromSlot1();
void loadFromSlot2();
void loadFromSlot3();
void loadFromSlot4();
void saveToSlot0();
void saveToSlot1();
void saveToSlot2();
void saveToSlot3();
void saveToSlot4();
void askOverwrite();
void confirmOverwrite();
// "Game saved." over the save screen, or that the game was not saved.
void showGameSaved(bool saved = true);

// ---- Level complete --------------------------------------------------------

// The times sign of the tally rows; the tally writes the same one.
extern const char* const TALLY_TIMES_SIGN;
// B = sum over the rows of (row + 1) x 10 x kills, with kills capped at 99
// and stored back; rows up to `rows`.
int32_t monsterBonus(int32_t killCounts[TALLY_ROWS], size_t rows);
void nextLevel();
void openSaveGame();
