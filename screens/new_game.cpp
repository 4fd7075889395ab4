// A new game: the difficulty dialog over the main menu, the three comic
// pages, and the start of level 1.
#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "screens/game_flow_screens.h"
#include "screens/screens.h"
#include "world/game_flow.h"
#include "world/world.h"

namespace {

struct DifficultyChoice {
    int32_t value;
    const char* label;
    int32_t y; // of the radio button; its label stands 5 units lower
    UiAction handler;
};
// Each value must equal what its handler stores in options.difficulty, because the dialog compares
// the two to choose the filled button. Rows are 65 units apart.
const DifficultyChoice DIFFICULTIES[4] = {
    {1, "baby", 255, setDifficultyBaby},
    {2, "novice", 320, setDifficultyNovice},
    {3, "expert", 385, setDifficultyExpert},
    {4, "master", 450, setDifficultyMaster},
};

// A full-screen comic picture with its buttons: "Next" (focused, when the
// page has a next one) and "Play".
void buildComicPage(UiScreen& screen, int32_t number, const char* picture, UiAction next) {
    // beginMenuScreen is not used because the picture covers the full 1000 x 750 area and needs no
    // backdrop; interface mode is therefore switched on by hand.
    beginScreen(screen, number);
    menuActive = 1;
    addPicture(screen, picture, UI_BLEND_ALPHA, 0, 0, 1000, 750);
    // A null handler marks the last page, where "Play" takes the focus instead. "Play" stands in
    // the same place on every page.
    if (next) {
        UiScreen::giveFocus(addMenuButton(screen, 450, 670, 238, 57, "Next", next, 125, 7));
        addMenuButton(screen, 700, 670, 238, 57, "Play", startNewGame, 125, 7);
    } else {
        UiScreen::giveFocus(addMenuButton(screen, 700, 670, 238, 57, "Play", startNewGame, 125, 7));
    }
}

} // namespace

void showDifficultyDialog() {
    UiScreen& screen = difficultyDialogScreen;
    beginScreen(screen, SCREEN_DIFFICULTY_DIALOG);
    // A difficulty picked earlier and not played is forgotten.
    loadOptions(optionsFilePath());

    addDialogWindow(screen, 225, 75, 550, 600);
    UiScreen::giveFocus(addMenuButton(screen, 320, 530, 238, 57, "Start", confirmDifficulty));
    addMenuButton(screen, 440, 590, 238, 57, "Cancel", returnToMainMenu);
    screen.addLabel("SELECT HARD LEVEL", 520.f, 190.f, 0.f, 34.f, 34.f, 0.f, 235.f, 255.f, 255.f,
                    UI_ALIGN_CENTRE, mainFont);
    for (const DifficultyChoice& choice : DIFFICULTIES) {
        UiElement& radio = screen.addRadioButton(0);
        radio.loadInterface(
            options.difficulty == choice.value ? "radio_full.int" : "radio_free.int",
            UI_BLEND_ALPHA, UI_KIND_RADIO, D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_POINT);
        radio.place({.x = 390, .y = choice.y, .width = 40, .height = 40, .depth = 0.5f});
        radio.setClickHandler(choice.handler);
        screen.addLabel(choice.label, 460.f, static_cast<float>(choice.y + 5), 0.f, 30.f, 30.f,
                        255.f, 255.f, 0.f, 255.f, UI_ALIGN_LEFT, mainFont);
    }
    screen.parentScreen = &mainMenuScreen;
}

// This setter and the three below change the option in memory only; startNewGame writes it to the
// file. After "Cancel" the pick stays in memory until the dialog opens again and reloads the
// options.
void setDifficultyBaby() {
    options.difficulty = 1;
}
void setDifficultyNovice() {
    options.difficulty = 2;
}
void setDifficultyExpert() {
    options.difficulty = 3;
}
void setDifficultyMaster() {
    options.difficulty = 4;
}

void confirmDifficulty() {
    // There is nothing to store here, as the radio handlers have already set the difficulty.
    showComicPage1();
}

void showComicPage1() {
    buildComicPage(comicPage1Screen, SCREEN_COMIC_PAGE1, "win_comix1.int", comicPage1Next);
}

void showComicPage2() {
    buildComicPage(comicPage2Screen, SCREEN_COMIC_PAGE2, "win_comix2.int", comicPage2Next);
}

void showComicPage3() {
    buildComicPage(comicPage3Screen, SCREEN_COMIC_PAGE3, "win_comix3.int", nullptr);
}

void comicPage1Next() {
    showComicPage2();
}

void comicPage2Next() {
    showComicPage3();
}

int32_t startingLives(int32_t difficulty) {
    switch (difficulty) {
    case 2:
        return 5;
    case 3:
        return 4;
    case 4:
        return 3;
    // Difficulty 1 and any unknown value give 6 lives; each step from 2 to 4 takes one away.
    default:
        return 6;
    }
}

void startNewGame() {
    saveUserOptions();
    menuActive = 0;
    gameInProgress = 1;
    world.currentLevel = 1;
    gameFlow.reload();
    world.lives = startingLives(options.difficulty);
    world.score = 0;
    world.previousScore = 0;
    world.saveSlots[carryOverSlot].score = 0;
    menuActive = 0;
    world.tipCountdown = 5;
}
