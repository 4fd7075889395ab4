#include <string>

#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "screens/screens.h"
#include "screens/world_link.h"

void showYouWin() {
    beginScreen(youWinScreen, SCREEN_YOU_WIN);
    menuActive = 1;
    gameInProgress = 0;
    UiScreen& screen = youWinScreen;

    addPicture(screen, "win_youwin.int", UI_BLEND_OPAQUE, 0, 0, 1000, 750);

    UiButton& ok = screen.addElement<UiButton>();
    ok.loadInterface("button_lsgame.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
    ok.place({.x = 250, .y = 650, .width = 500, .height = 80});
    ok.captionLabel = std::make_unique<UiLabel>("OK", 230.f, 22.f, 0.f, 30.f, 30.f, 120.f, 255.f,
                                                255.f, 255.f, UI_ALIGN_CENTRE, mainFont);
    ok.setClickHandler(showMainMenu);
    screen.addToFocusOrder(ok);
    UiScreen::giveFocus(ok);
}

void showTip(int32_t tipNumber) {
    beginScreen(tipScreen, SCREEN_TIP);
    menuActive = 1;
    stopTipCountdown();
    // The options are not read again here: every screen that changes them
    // writes options.dat itself, so the file holds nothing newer, and a
    // failed write would otherwise lose the change.
    UiScreen& screen = tipScreen;
    addDialogWindow(screen, 225, 100, 550, 550);

    addPicture(screen, "tip" + std::to_string(tipNumber) + ".int", UI_BLEND_ALPHA, 330, 150, 400,
               370);
    UiScreen::giveFocus(addMenuButton(screen, 380, 550, 238, 57, "OK", continueGame, 120, 7));
}
