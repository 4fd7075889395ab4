// The text of "save.dat" (enciphered by TableFile): 14 groups of five
// TAB-ended fields, one field per player slot, written and read in the C
// locale. A slot with a field out of its range reads as empty.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// One saved game; level 0 is an empty slot.
struct SaveSlot {
    int32_t difficulty = 0;
    int32_t level = 0; // the level to play: the saved level + 1
    float score = 0;
    int32_t lives = 0;
    float doubleBullet = 0;
    float quadBullet = 0;
    float superShot = 0;
    float superSpeedTime = 0;
    float shieldTime = 0;
    float enemyGlueTime = 0; // kept in memory only
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    int32_t minute = 0;
    int32_t hour = 0;
};

constexpr int SAVE_SLOT_COUNT = 5; // the player's slots 0..4
constexpr int carryOverSlot = 5;   // the state carried into the next level

extern const char* const saveFileName; // "save.dat", in the user-file folder

// The highest level a slot can start: the last level.
constexpr int32_t SAVED_LEVEL_LIMIT = 32;

std::string saveFileText(const SaveSlot slots[SAVE_SLOT_COUNT]);
// Fields the text lacks read as the field reader's 0; enemyGlueTime is kept.
void readSaveFileText(const std::string& text, SaveSlot slots[SAVE_SLOT_COUNT]);
// Level 0 (empty), or level 1..32, difficulty 1..4, lives >= 0, score
// 0..999999, bullet counts >= 0, power-up times 0..559 s and a real date.
bool isUsableSaveSlot(const SaveSlot& slot);
// The local date and time of `now` into the slot.
void stampSaveSlot(SaveSlot& slot, std::time_t now);
