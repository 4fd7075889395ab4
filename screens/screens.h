// The screen registry: every menu screen and dialog with its number, the
// update and draw chains of the interface frame, the shared backdrop, and the
// builders of the screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/types.h"
#include "ui/ui_screen.h"

extern UiScreen mainMenuScreen, settingsScreen;
extern UiScreen helpStoryScreen, helpBonuses1Screen, helpBonuses2Screen, helpEnemiesScreen,
    helpHowToPlayScreen, helpControlsScreen, helpCreditsScreen;
extern UiScreen tipScreen, youWinScreen;
extern UiScreen comicPage1Screen, comicPage2Screen, comicPage3Screen;
extern UiScreen gameSavedDialogScreen, difficultyDialogScreen, highScoresScreen,
    overwriteDialogScreen, loadGameScreen, saveGameScreen, quitDialogScreen, enterNameScreen,
    levelCompleteScreen;

// The screen of a number; null for a number that is not used.
UiScreen* screenForNumber(int32_t number);
// Screen numbers in the order the interface frame offers them their update.
extern const int32_t SCREEN_UPDATE_CHAIN[23];

// The interface frame's screen step: every screen of the chain whose number
// equals currentScreen at that moment is updated (so one opened by an earlier
// screen is reached in the same frame); then Esc on the main menu with a game
// in progress returns to play. Mouse position in virtual units.
void updateInterfaceScreens(int32_t mouseX, int32_t mouseY, float dt, bool held, bool released);
// Draws the current screen (its parents first); nothing while renderSuspended.
void drawCurrentScreen(IDirect3DDevice8* device);
// After a device reset: every screen's images again.
void reloadScreenImages();
// Frees the contents of every screen (device resources destroyed).
void clearScreens();

// The drifting backdrop panels' velocities, shared by every backdrop screen.
extern std::vector<Vec3> menuPanelVelocities;
// Fills menuPanelVelocities with its 15 random velocities (one-time set-up).
void makeMenuPanelVelocities();

// Builder helpers.
void addMenuBackdrop(UiScreen& screen);
void driftBackgroundPanels(UiScreen* screen);
// A text button of 300 x 70 (caption at 150, 15) or 238 x 57 (caption at 132, 7),
// appended to elements and to focusOrder.
UiButton& addMenuButton(UiScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& caption, UiAction handler, float captionX,
                        float captionY);
UiButton& addMenuButton(UiScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& caption, UiAction handler);
// A dialog window and its shadow.
void addDialogWindow(UiScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height);
// The first steps of every builder: current screen, skipFirstUpdate, clear.
void beginScreen(UiScreen& screen, int32_t number);
// The same for a full menu screen: then interface mode and the backdrop.
void beginMenuScreen(UiScreen& screen, int32_t number);
// A plain picture element (kind 6, linear filters, depth 0.9, white).
UiElement& addPicture(UiScreen& screen, const std::string& fileName, int32_t blendMode, int32_t x,
                      int32_t y, int32_t width, int32_t height);

// Back to a screen that is still built.
void returnToMainMenu();
void returnToSaveGame();
void backToLevelComplete();

// Main menu and quit dialog.
extern float slideOffset; // v of the top of the sliding picture's visible part
void showMainMenu();
void mainMenuFrame(UiScreen* screen);
void scrollSlidePicture();
void continueGame();
void openMoreGamesPage();
void showQuitDialog();
void quitGame();

// Set by "Yes" in the quit dialog: the application ends its frame loop, runs
// its shut-down and leaves with exit code 0. Nothing clears it.
extern bool quitRequested;

// The more-games page: the registry value "MoreGamesPage" of the current
// user's key "Software\Quendal\Tobrik"; a placeholder address otherwise.
extern const char* const MORE_GAMES_REGISTRY_KEY;
extern const char* const MORE_GAMES_REGISTRY_VALUE;
extern const char* const MORE_GAMES_DEFAULT_ADDRESS;
std::string moreGamesPageAddress();

// Help pages.
void showHelpStory();
void showHelpBonuses1();
void showHelpBonuses2();
void showHelpEnemies();
void showHelpHowToPlay();
void showHelpControls();
void showHelpCredits();

// High scores and name entry. The world update calls showEnterName(1) at game
// over; the argument is not used.
void showHighScores();
void showEnterName(int32_t reason);
void submitHighScoreName();

// The closing screen and the tip window.
void showYouWin();
void showTip(int32_t tipNumber);

// The game-flow screens, built with their own files.
void showSettings();
void showDifficultyDialog();
void showLoadGame();
void showSaveGame();
void showLevelComplete();
