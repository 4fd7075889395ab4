#include "base/app_context.h"
#include "base/game_state.h"
#include "base/helpers.h"
#include "gfx/bitmap_font.h"
#include "platform/os/keys.h"
#include "screens/screens.h"

// constinit makes these constant-initialised, so they exist before any dynamic initialiser in the
// program runs.
constinit UiScreen mainMenuScreen, settingsScreen;
constinit UiScreen helpStoryScreen, helpBonuses1Screen, helpBonuses2Screen, helpEnemiesScreen,
    helpHowToPlayScreen, helpControlsScreen, helpCreditsScreen;
constinit UiScreen tipScreen, youWinScreen;
constinit UiScreen comicPage1Screen, comicPage2Screen, comicPage3Screen;
constinit UiScreen gameSavedDialogScreen, difficultyDialogScreen, highScoresScreen,
    overwriteDialogScreen, loadGameScreen, saveGameScreen, quitDialogScreen, enterNameScreen,
    levelCompleteScreen;

constinit std::vector<Vec3> menuPanelVelocities;

// Each number here must have a case in screenForNumber, because the loops over the chain use its
// result without a null test. A new screen needs both entries, or it is not updated, reloaded or
// cleared.
const int32_t SCREEN_UPDATE_CHAIN[23] = {
    SCREEN_MAIN_MENU,
    SCREEN_QUIT_DIALOG,
    SCREEN_HELP_STORY,
    SCREEN_HELP_BONUSES1,
    SCREEN_HELP_BONUSES2,
    SCREEN_HELP_ENEMIES,
    SCREEN_HELP_HOW_TO_PLAY,
    SCREEN_HELP_CONTROLS,
    SCREEN_HELP_CREDITS,
    SCREEN_HIGH_SCORES,
    SCREEN_SETTINGS,
    SCREEN_LOAD_GAME,
    SCREEN_SAVE_GAME,
    SCREEN_OVERWRITE_DIALOG,
    SCREEN_GAME_SAVED_DIALOG,
    SCREEN_ENTER_NAME,
    SCREEN_LEVEL_COMPLETE,
    SCREEN_DIFFICULTY_DIALOG,
    SCREEN_TIP,
    SCREEN_YOU_WIN,
    SCREEN_COMIC_PAGE1,
    SCREEN_COMIC_PAGE2,
    SCREEN_COMIC_PAGE3,
};

namespace {

// The main menu's SLIDING_PICTURE index counts on this number: 2 + 15 = 17.
constexpr int MENU_PANEL_COUNT = 15;

} // namespace

UiScreen* screenForNumber(int32_t number) {
    switch (number) {
    case SCREEN_MAIN_MENU:
        return &mainMenuScreen;
    case SCREEN_SETTINGS:
        return &settingsScreen;
    case SCREEN_HELP_STORY:
        return &helpStoryScreen;
    case SCREEN_HELP_BONUSES1:
        return &helpBonuses1Screen;
    case SCREEN_HELP_BONUSES2:
        return &helpBonuses2Screen;
    case SCREEN_HELP_ENEMIES:
        return &helpEnemiesScreen;
    case SCREEN_HELP_HOW_TO_PLAY:
        return &helpHowToPlayScreen;
    case SCREEN_HELP_CONTROLS:
        return &helpControlsScreen;
    case SCREEN_HELP_CREDITS:
        return &helpCreditsScreen;
    case SCREEN_TIP:
        return &tipScreen;
    case SCREEN_YOU_WIN:
        return &youWinScreen;
    case SCREEN_COMIC_PAGE1:
        return &comicPage1Screen;
    case SCREEN_COMIC_PAGE2:
        return &comicPage2Screen;
    case SCREEN_COMIC_PAGE3:
        return &comicPage3Screen;
    case SCREEN_GAME_SAVED_DIALOG:
        return &gameSavedDialogScreen;
    case SCREEN_DIFFICULTY_DIALOG:
        return &difficultyDialogScreen;
    case SCREEN_HIGH_SCORES:
        return &highScoresScreen;
    case SCREEN_OVERWRITE_DIALOG:
        return &overwriteDialogScreen;
    case SCREEN_LOAD_GAME:
        return &loadGameScreen;
    case SCREEN_SAVE_GAME:
        return &saveGameScreen;
    case SCREEN_QUIT_DIALOG:
        return &quitDialogScreen;
    case SCREEN_ENTER_NAME:
        return &enterNameScreen;
    case SCREEN_LEVEL_COMPLETE:
        return &levelCompleteScreen;
    default:
        return nullptr;
    }
}

void updateInterfaceScreens(int32_t x, int32_t y, float dt, bool held, bool released) {
    for (int32_t number : SCREEN_UPDATE_CHAIN)
        if (currentScreen == number) screenForNumber(number)->update(x, y, dt, held, released);
    if (gameInProgress && isKeyDown(os::VK_ESCAPE) && inputCooldown <= 0 &&
        currentScreen == SCREEN_MAIN_MENU) {
        menuActive = 0;
        inputCooldown = 0.3f;
    }
}

void drawCurrentScreen(IDirect3DDevice8* device) {
    if (renderSuspended) return;
    // Unlike the chain loops, this accepts a number without a screen and draws nothing.
    if (UiScreen* screen = screenForNumber(currentScreen)) screen->draw(device);
}

void reloadScreenImages() {
    for (int32_t number : SCREEN_UPDATE_CHAIN)
        screenForNumber(number)->reloadImages();
}

void clearScreens() {
    // Only the contents go; the screen objects and the panel velocities remain, so a builder can
    // fill a screen again.
    for (int32_t number : SCREEN_UPDATE_CHAIN)
        screenForNumber(number)->clear();
}

void makeMenuPanelVelocities() {
    menuPanelVelocities.clear();
    for (int i = 0; i < MENU_PANEL_COUNT; ++i) {
        // The two draws are separate statements because C++ does not fix the order in which
        // constructor arguments are evaluated; this way y is drawn first on every compiler.
        const float y0 = static_cast<float>(randomInt(0, 200) - 100);
        const float x0 = static_cast<float>(randomInt(0, 200) - 100);
        Vec3 v(x0, y0, 0);
        v.normalize();
        // The axes are scaled separately, by about 50 to 150 each, so the direction changes too:
        // (0.6, 0.8) with factors 100 and 50 becomes (60, 40).
        v.x *= static_cast<float>(randomInt(0, 100) + 50);
        v.y *= static_cast<float>(randomInt(0, 100) + 50);
        menuPanelVelocities.push_back(v);
    }
}

void beginScreen(UiScreen& screen, int32_t number) {
    currentScreen = number;
    screen.skipFirstUpdate = 1;
    // Only the screen being opened is emptied. A dialog's parent keeps its elements and can still
    // be drawn beneath it.
    screen.clear();
}

void beginMenuScreen(UiScreen& screen, int32_t number) {
    beginScreen(screen, number);
    menuActive = 1;
    // The backdrop has to be the first content, because the drift step and the slot captions count
    // element positions from it.
    addMenuBackdrop(screen);
}

UiElement& addPicture(UiScreen& screen, const std::string& fileName, int32_t blendMode, int32_t x,
                      int32_t y, int32_t width, int32_t height) {
    UiElement& picture = screen.addElement();
    picture.loadInterface(fileName, blendMode, UI_KIND_PICTURE, 2, 2, 2);
    picture.place({.x = x, .y = y, .width = width, .height = height});
    return picture;
}

void addMenuBackdrop(UiScreen& screen) {
    addPicture(screen, "win_mainmenu1.int", UI_BLEND_OPAQUE, 0, 0, 1000, 750);
    for (size_t i = 0; i < menuPanelVelocities.size(); ++i) {
        // Panels are 100 to about 150 wide and may start up to 200 units outside the left or top
        // edge; the first drift step pulls those back to the edge. Positions are drawn anew for
        // each build.
        const int side = 100 + randomInt(0, 50);
        const int y = randomInt(0, 950) - 200;
        const int x = randomInt(0, 1200) - 200;
        addPicture(screen, "win_mainmenu2.int", UI_BLEND_ALPHA, x, y, side, side);
    }
}

void driftBackgroundPanels(UiScreen* screen) {
    const float dt = appContext().frameTime;
    for (size_t i = 0; i < menuPanelVelocities.size() && i + 1 < screen->elements.size(); ++i) {
        UiElement& e = *screen->elements[i + 1];
        Vec3& v = menuPanelVelocities[i];
        e.left += dt * v.x;
        e.top += dt * v.y;
        if (e.left < 0) {
            v.x = -v.x;
            e.left = 0;
        }
        if (e.top < 0) {
            v.y = -v.y;
            e.top = 0;
        }
        if (e.left > 1000 - e.width) {
            v.x = -v.x;
            e.left = 1000 - e.width;
        }
        if (e.top > 750 - e.height) {
            v.y = -v.y;
            e.top = 750 - e.height;
        }
    }
}

UiButton& addMenuButton(UiScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& caption, UiAction handler, float captionX,
                        float captionY) {
    UiButton& button = screen.addElement<UiButton>();
    button.loadInterface("button_blank.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
    button.place({.x = x, .y = y, .width = width, .height = height});
    button.captionLabel = std::make_unique<UiLabel>(caption, captionX, captionY, 0, 30, 30, 120,
                                                    255, 255, 255, UI_ALIGN_CENTRE, mainFont);
    button.setClickHandler(handler);
    screen.addToFocusOrder(button);
    return button;
}

UiButton& addMenuButton(UiScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height,
                        const std::string& caption, UiAction handler) {
    // Only the exact size 238 x 57 gets the small caption position. Every other size gets (150,
    // 15), which is centred for a width of 300; buttons of other widths should use the longer
    // overload.
    const bool small = width == 238 && height == 57;
    return addMenuButton(screen, x, y, width, height, caption, handler, small ? 132 : 150,
                         small ? 7 : 15);
}

void addDialogWindow(UiScreen& screen, int32_t x, int32_t y, int32_t width, int32_t height) {
    UiElement& shadow = screen.addElement();
    shadow.loadInterface("win_small.int", UI_BLEND_ALPHA, UI_KIND_PICTURE, 2, 2, 2);
    shadow.place(
        {.x = x + 10, .y = y + 10, .width = width, .height = height, .colour = {0, 0, 0, 180}});
    addPicture(screen, "win_small.int", UI_BLEND_ALPHA, x, y, width, height);
}

void returnToMainMenu() {
    currentScreen = SCREEN_MAIN_MENU;
}

void returnToSaveGame() {
    currentScreen = SCREEN_SAVE_GAME;
}

void backToLevelComplete() {
    currentScreen = SCREEN_LEVEL_COMPLETE;
}
