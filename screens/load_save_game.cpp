// The load-game and save-game screens over the five save slots, the
// overwrite question and the "Game saved." window.
#include <cstdio>
#include <string>

#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "screens/game_flow_screens.h"
#include "screens/screens.h"
#include "world/save_file.h"
#include "world/world.h"

// Carries the slot number from saveToSlot across the overwrite question to confirmOverwrite. "No"
// leaves the old number behind, which does no harm because saveToSlot sets it again before each
// question.
constinit int32_t pendingSaveSlot = 0;

namespace {

constexpr const char* EMPTY_SLOT = "--empty--";

// Entry k must act on slot k: button k gets the handler at index k, and fillSlotCaptions puts the
// caption of slot k on that same button.
const UiAction LOAD_HANDLERS[SAVE_SLOT_COUNT] = {loadFromSlot0, loadFromSlot1, loadFromSlot2,
                                                 loadFromSlot3, loadFromSlot4};
const UiAction SAVE_HANDLERS[SAVE_SLOT_COUNT] = {saveToSlot0, saveToSlot1, saveToSlot2, saveToSlot3,
                                                 saveToSlot4};

void buildSlotScreen(UiScreen& screen, int32_t number, const char* picture,
                     const UiAction (&slotHandlers)[SAVE_SLOT_COUNT], const char* backCaption,
                     UiAction back) {
    beginMenuScreen(screen, number);
    addPicture(screen, picture, UI_BLEND_ALPHA, 0, 0, 1000, 750);
    for (int k = 0; k < SAVE_SLOT_COUNT; ++k) {
        UiButton& slot = screen.addElement<UiButton>();
        slot.loadInterface("button_lsgame.int", UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
        slot.place({.x = 250, .y = 180 + 90 * k, .width = 500, .height = 80});
        slot.captionLabel =
            std::make_unique<UiLabel>(EMPTY_SLOT, 230.f, 22.f, 0.f, 22.f, 22.f, 120.f, 255.f, 255.f,
                                      255.f, UI_ALIGN_CENTRE, mainFont);
        slot.setClickHandler(slotHandlers[k]);
        screen.addToFocusOrder(slot);
    }
    UiScreen::giveFocus(addMenuButton(screen, 350, 650, 300, 70, backCaption, back));
}

// The five slot buttons follow the backdrop and the picture; the backdrop
// has one panel per velocity.
void fillSlotCaptions(UiScreen& screen) {
    // With 15 velocities the backdrop takes elements 0 to 15 (one full picture and 15 panels) and
    // the screen's picture takes 16, so slot 0 is element 2 + 15 = 17.
    const size_t first = 2 + menuPanelVelocities.size();
    for (int k = 0; k < SAVE_SLOT_COUNT; ++k) {
        const size_t index = first + static_cast<size_t>(k);
        // A screen that is not built yet has too few elements and is left alone.
        if (index >= screen.elements.size() || !screen.elements[index]->captionLabel) continue;
        screen.elements[index]->captionLabel->text = slotCaption(world.saveSlots[k]);
    }
}

void addDialogLabel(UiScreen& screen, const char* text, float y) {
    screen.addLabel(text, 510.f, y, 0.f, 30.f, 30.f, 0.f, 235.f, 255.f, 255.f, UI_ALIGN_CENTRE,
                    mainFont);
}

// Stores the running game in the slot and says how that went. When save.dat
// cannot be written the slot keeps what the file still holds.
void storeAndReport(int32_t slot) {
    // The copy has to be taken before the store, because a failed write puts it back.
    const SaveSlot before = world.saveSlots[slot];
    const bool saved = world.storeSaveSlot(slot);
    if (!saved) world.saveSlots[slot] = before;
    // Captions are refreshed after a possible rollback, so they show the slot as it ended up. This
    // is needed because returnToSaveGame shows the save screen again without rebuilding it.
    fillSaveSlotCaptions();
    showGameSaved(saved);
}

} // namespace

bool isSlotUsed(const SaveSlot& slot) {
    // Level 0 means empty whatever the other fields hold; other levels must also pass
    // isUsableSaveSlot.
    return slot.level != 0 && isUsableSaveSlot(slot);
}

std::string slotCaption(const SaveSlot& slot) {
    if (!isSlotUsed(slot)) return EMPTY_SLOT;
    char text[80];
    // The precision .2 pads with zeros: level 3 at hour 9, minute 5 starts "Level:3, 09:05". The
    // month comes before the day, and text beyond 79 characters is cut.
    std::snprintf(text, sizeof text, "Level:%d, %.2d:%.2d, %.2d/%.2d/%d", slot.level, slot.hour,
                  slot.minute, slot.month, slot.day, slot.year);
    return text;
}

void showLoadGame() {
    buildSlotScreen(loadGameScreen, SCREEN_LOAD_GAME, "win_loadgame.int", LOAD_HANDLERS,
                    "Main Menu", showMainMenu);
    // The file is read before the captions are filled, since they come from world.saveSlots. Until
    // then each button shows the empty caption it was built with.
    world.readSaveFile();
    fillLoadSlotCaptions();
    loadGameScreen.setFrameHandler(driftBackgroundPanels);
}

void showSaveGame() {
    buildSlotScreen(saveGameScreen, SCREEN_SAVE_GAME, "win_savegame.int", SAVE_HANDLERS, "Back",
                    backToLevelComplete);
    world.readSaveFile();
    fillSaveSlotCaptions();
    saveGameScreen.setFrameHandler(driftBackgroundPanels);
}

void fillLoadSlotCaptions() {
    fillSlotCaptions(loadGameScreen);
}

void fillSaveSlotCaptions() {
    fillSlotCaptions(saveGameScreen);
}

void loadFromSlot(int32_t slot) {
    // The range test comes first so that the array is not indexed with a bad number. A click on an
    // empty slot does nothing.
    if (slot < 0 || slot >= SAVE_SLOT_COUNT || !isSlotUsed(world.saveSlots[slot])) return;
    world.restoreSaveSlot(slot);
}

void saveToSlot(int32_t slot) {
    if (slot < 0 || slot >= SAVE_SLOT_COUNT) return;
    if (isSlotUsed(world.saveSlots[slot])) {
        // The slot is noted before the question opens because the "Yes" handler takes no argument.
        pendingSaveSlot = slot;
        askOverwrite();
        return;
    }
    storeAndReport(slot);
}

void loadFromSlot0() {
    loadFromSlot(0);
}
void loadFromSlot1() {
    loadFromSlot(1);
}
void loadFromSlot2() {
    loadFromSlot(2);
}
void loadFromSlot3() {
    loadFromSlot(3);
}
void loadFromSlot4() {
    loadFromSlot(4);
}
void saveToSlot0() {
    saveToSlot(0);
}
void saveToSlot1() {
    saveToSlot(1);
}
void saveToSlot2() {
    saveToSlot(2);
}
void saveToSlot3() {
    saveToSlot(3);
}
void saveToSlot4() {
    saveToSlot(4);
}

void askOverwrite() {
    UiScreen& screen = overwriteDialogScreen;
    beginScreen(screen, SCREEN_OVERWRITE_DIALOG);
    addDialogWindow(screen, 275, 150, 450, 450);
    UiScreen::giveFocus(addMenuButton(screen, 320, 430, 238, 57, "Yes", confirmOverwrite));
    addMenuButton(screen, 440, 500, 238, 57, "No", returnToSaveGame);
    addDialogLabel(screen, "Do you really want", 250);
    addDialogLabel(screen, "to rewrite", 300);
    addDialogLabel(screen, "this game ?", 350);
    // The save screen stays built and is drawn under the dialog, so "No" only has to switch the
    // screen number back.
    screen.parentScreen = &saveGameScreen;
}

void confirmOverwrite() {
    currentScreen = SCREEN_SAVE_GAME;
    // This ends by opening the result window, which replaces the screen number set just above.
    storeAndReport(pendingSaveSlot);
}

void showGameSaved(bool saved) {
    UiScreen& screen = gameSavedDialogScreen;
    beginScreen(screen, SCREEN_GAME_SAVED_DIALOG);
    addDialogWindow(screen, 275, 150, 450, 450);
    addMenuButton(screen, 370, 500, 238, 57, "Continue", returnToSaveGame);
    if (saved) {
        addDialogLabel(screen, "Game saved.", 300);
    } else {
        // save.dat could not be written; the file on disk is the old one.
        addDialogLabel(screen, "The game could not", 280);
        addDialogLabel(screen, "be saved.", 330);
    }
    screen.parentScreen = &saveGameScreen;
}
