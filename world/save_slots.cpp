// The five player save slots in "save.dat" and the carry-over slot.
#include <ctime>

#include "base/game_state.h"
#include "data/options.h"
#include "data/table_file.h"
#include "data/user_files.h"
#include "world/game_flow.h"
#include "world/objects/hero.h"
#include "world/save_file.h"
#include "world/world.h"

// Moves the game's state between play, the slots in memory and the save file. A store fills one
// slot and rewrites the whole file, while a restore takes its values from memory alone. The
// carry-over slot, index 5, lies past the five that go to the file.
bool World::writeSaveFile() {
    TableFile file;
    return file.writeFile(userFilePathForWriting(saveFileName), saveFileText(saveSlots));
}

void World::readSaveFile() {
    std::string text;
    // Without a readable file that holds text, the slots in memory stay as they are.
    if (!readUserFile(saveFileName, text) || text.empty()) return;
    readSaveFileText(text, saveSlots);
}

namespace {
// The six power-up values, in the slot's order, between hero and slot (both
// name them alike).
template <class From, class To> void copyPowerUps(const From& from, To& to) {
    to.doubleBullet = from.doubleBullet;
    to.quadBullet = from.quadBullet;
    to.superShot = from.superShot;
    to.superSpeedTime = from.superSpeedTime;
    to.shieldTime = from.shieldTime;
    to.enemyGlueTime = from.enemyGlueTime;
}
} // namespace

bool World::storeSaveSlot(int32_t i) {
    if (i < 0 || i >= SAVE_SLOT_COUNT) return false;
    SaveSlot& slot = saveSlots[i];
    slot.difficulty = options.difficulty;
    // Storing while currentLevel is 4 writes 5, and a restore uses that number unchanged.
    slot.level = currentLevel + 1;
    slot.score = score;
    slot.lives = lives;
    if (!heroes.empty()) copyPowerUps(*heroes.front(), slot);
    stampSaveSlot(slot, std::time(nullptr));
    return writeSaveFile();
}

void World::restoreSaveSlot(int32_t i) {
    if (i < 0 || i >= SAVE_SLOT_COUNT) return;
    // A copy, so the lines after the reload use the values as saved even if it changes saveSlots.
    const SaveSlot slot = saveSlots[i];
    options.difficulty = slot.difficulty;
    saveUserOptions();
    currentLevel = slot.level;
    menuActive = 0;
    gameInProgress = 1;
    gameFlow.reload();
    menuActive = 0;
    // Set after the reload, so that the saved values are the ones that stand.
    lives = slot.lives;
    score = slot.score;
    if (!heroes.empty()) copyPowerUps(slot, *heroes.front());
    previousScore = score;
    saveSlots[carryOverSlot].score = score;
    menuActive = 0;
}
