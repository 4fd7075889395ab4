#include <string>

#include "base/game_state.h"
#include "data/high_scores.h"
#include "gfx/bitmap_font.h"
#include "screens/screens.h"
#include "screens/world_link.h"

namespace {

constexpr int SHOWN_ROWS = 10;
// The table's text size, and the room of a name: from x 200 to 10 short of
// the right edge of its box.
constexpr float ROW_TEXT_SIZE = 25;
constexpr int32_t NAME_BOX_X = 150, NAME_BOX_WIDTH = 400;
constexpr float NAME_X = 200;
constexpr float NAME_ROOM = NAME_BOX_X + NAME_BOX_WIDTH - 10 - NAME_X;

void addRowLabel(UiScreen& screen, const std::string& text, float x, float y, int32_t alignment) {
    screen.addLabel(text, x, y, 0.f, ROW_TEXT_SIZE, ROW_TEXT_SIZE, 0.f, 235.f, 255.f, 255.f,
                    alignment, mainFont);
}

} // namespace

void showHighScores() {
    UiScreen& screen = highScoresScreen;
    beginMenuScreen(screen, SCREEN_HIGH_SCORES);
    addPicture(screen, "win_highscore.int", UI_BLEND_ALPHA, 0, 0, 1000, 750);
    UiScreen::giveFocus(addMenuButton(screen, 350, 680, 300, 70, "Main Menu", showMainMenu));

    for (int k = 0; k < SHOWN_ROWS; ++k) {
        UiElement& nameBox = screen.addElement();
        nameBox.loadInterface("edit.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
        nameBox.place({.x = NAME_BOX_X, .y = 170 + 50 * k, .width = NAME_BOX_WIDTH, .height = 50});
        UiElement& scoreBox = screen.addElement();
        scoreBox.loadInterface("edit2.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
        scoreBox.place({.x = 600, .y = 170 + 50 * k, .width = 200, .height = 50});
    }

    loadHighScores(highScoreTable);
    int row = 0;
    for (auto it = highScoreTable.records.rbegin();
         it != highScoreTable.records.rend() && row < SHOWN_ROWS; ++it, ++row) {
        const float y = static_cast<float>(180 + 50 * row);
        addRowLabel(screen, it->second.name, NAME_X, y, UI_ALIGN_LEFT);
        addRowLabel(screen, std::to_string(it->first), 700, y, UI_ALIGN_CENTRE);
    }
    screen.setFrameHandler(driftBackgroundPanels);
}

void showEnterName(int32_t /*reason*/) {
    showHighScores();
    beginScreen(enterNameScreen, SCREEN_ENTER_NAME);
    menuActive = 1;
    UiScreen& screen = enterNameScreen;
    addDialogWindow(screen, 275, 150, 450, 450);
    screen.addLabel("Enter your name:", 510.f, 280.f, 0.f, 30.f, 30.f, 0.f, 235.f, 255.f, 255.f,
                    UI_ALIGN_CENTRE, mainFont);
    UiTextBox& box = screen.addTextBox();
    box.loadInterface("edit.int", UI_BLEND_ALPHA, UI_KIND_TEXT_BOX, 1, 2, 1);
    box.place({.x = 300, .y = 375, .width = 400, .height = 50, .depth = 0.5f});
    box.focused = 1;
    // A name that can be typed fits the table's name column.
    box.limitTextSize = ROW_TEXT_SIZE;
    box.limitWidth = NAME_ROOM;
    UiScreen::giveFocus(addMenuButton(screen, 370, 500, 238, 57, "Continue", submitHighScoreName));
    screen.parentScreen = &highScoresScreen;

    if (!qualifiesForHighScores(worldScore())) showMainMenu();
}

void submitHighScoreName() {
    std::string name;
    // Without a text box the name stays empty, and the record is still added.
    if (!enterNameScreen.textBoxes.empty()) {
        UiTextBox& box = *enterNameScreen.textBoxes.front();
        box.copyText();
        name = box.textBuffer;
    }
    addHighScoreRecord(name, worldScore());
    showHighScores();
}
