#include "base/app_context.h"
#include "base/game_state.h"
#include "platform/os/message_box.h"
#include "platform/os/registry.h"
#include "platform/os/web.h"
#include "screens/screens.h"

constinit float slideOffset = 0;
constinit bool quitRequested = false;

const char* const MORE_GAMES_REGISTRY_KEY = "Software\\Quendal\\Tobrik";
const char* const MORE_GAMES_REGISTRY_VALUE = "MoreGamesPage";
const char* const MORE_GAMES_DEFAULT_ADDRESS = "https://www.example.com/games/";

namespace {

// Elements 0 to 15 are the backdrop with its 15 panels and 16 is the menu picture, so the slide is
// 17. A change to the panel count or the build order must be matched here.
constexpr size_t SLIDING_PICTURE = 17; // position of the sliding picture in the menu

} // namespace

void showMainMenu() {
    UiScreen& screen = mainMenuScreen;
    beginMenuScreen(screen, SCREEN_MAIN_MENU);
    addPicture(screen, "win_mainmenu3.int", UI_BLEND_ALPHA, 0, 0, 1000, 750);

    UiElement& slide = screen.addElement();
    slide.loadInterface("pic_slide.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
    slide.place({.x = 180, .y = 210, .width = 230, .height = 450});
    slide.texCoords[2].v = slide.texCoords[3].v = 0.3f;

    UiButton* first = nullptr;
    if (gameInProgress) first = &addMenuButton(screen, 500, 140, 300, 70, "Continue", continueGame);
    UiButton& newGame = addMenuButton(screen, 500, 210, 300, 70, "New Game", showDifficultyDialog);
    if (!first) first = &newGame;
    addMenuButton(screen, 510, 280, 300, 70, "Load Game", showLoadGame);
    addMenuButton(screen, 520, 350, 300, 70, "Settings", showSettings);
    addMenuButton(screen, 530, 420, 300, 70, "High Score", showHighScores);
    addMenuButton(screen, 535, 490, 300, 70, "Help", showHelpStory);
    addMenuButton(screen, 540, 560, 300, 70, "Exit", showQuitDialog);

    UiButton& moreGames = screen.addElement<UiButton>();
    moreGames.loadInterface("button_moregames.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
    moreGames.place({.x = 850, .y = 610, .width = 130, .height = 130});
    moreGames.setClickHandler(openMoreGamesPage);
    screen.addToFocusOrder(moreGames);

    UiScreen::giveFocus(*first);
    screen.setFrameHandler(mainMenuFrame);
}

void mainMenuFrame(UiScreen* screen) {
    scrollSlidePicture();
    driftBackgroundPanels(screen);
}

void scrollSlidePicture() {
    slideOffset += appContext().frameTime * 0.1f;
    if (slideOffset > 2) slideOffset -= 2;
    if (mainMenuScreen.elements.size() <= SLIDING_PICTURE) return;
    UiElement& slide = *mainMenuScreen.elements[SLIDING_PICTURE];
    slide.texCoords[0].v = slide.texCoords[1].v = slideOffset;
    slide.texCoords[2].v = slide.texCoords[3].v = slideOffset + 0.25f;
}

void continueGame() {
    // Only interface mode ends; the menu's contents and currentScreen stay as they are.
    menuActive = 0;
}

std::string moreGamesPageAddress() {
    std::string address;
    // A value that was read is returned as it stands; openMoreGamesPage tests it before opening
    // it.
    if (!os::readRegistryValue(os::RegistryRoot::CurrentUser, MORE_GAMES_REGISTRY_KEY,
                               MORE_GAMES_REGISTRY_VALUE, address))
        address = MORE_GAMES_DEFAULT_ADDRESS;
    return address;
}

void openMoreGamesPage() {
    // The game keeps drawing while the browser starts; only http and https
    // addresses are opened, without a shell.
    const std::string address = moreGamesPageAddress();
    if (os::openWebAddress(address)) return;
    const std::string message = "The page " + address + " could not be opened.";
    os::showMessageBox(appContext().windowTitle, message.c_str(), os::MessageIcon::Warning);
}

void showQuitDialog() {
    beginScreen(quitDialogScreen, SCREEN_QUIT_DIALOG);
    UiScreen& screen = quitDialogScreen;
    addDialogWindow(screen, 275, 150, 450, 450);
    UiScreen::giveFocus(addMenuButton(screen, 320, 430, 238, 57, "Yes", quitGame));
    addMenuButton(screen, 440, 500, 238, 57, "No", returnToMainMenu);
    screen.addLabel("Do you really want", 510.f, 270.f, 0.f, 30.f, 30.f, 0.f, 235.f, 255.f, 255.f,
                    UI_ALIGN_CENTRE, mainFont);
    screen.addLabel("to quit the game ?", 510.f, 320.f, 0.f, 30.f, 30.f, 0.f, 235.f, 255.f, 255.f,
                    UI_ALIGN_CENTRE, mainFont);
    // The main menu is not cleared: it is drawn beneath the dialog, and "No" returns to it without
    // a rebuild.
    screen.parentScreen = &mainMenuScreen;
}

void quitGame() {
    quitRequested = true;
}
