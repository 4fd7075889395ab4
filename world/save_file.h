// The text of "save.dat" (enciphered by TableFile): 14 groups of five
// TAB-ended fields, one field per player slot, written and read in the C
// locale. A slot with a field out of its range reads as empty.
#pragma once

#include <ctime>
#include <string>

#include "world/world.h"

extern const char* const saveFileName; // "save.dat", in the working folder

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
