/*
 * Turns the save slots into text and back, with one table driving both directions so that writer
 * and reader cannot drift apart. The fields go group by group, not slot by slot: the score of slot
 * 2 is field 2 * 5 + 2 = 12, counted from 0. Reordering GROUPS therefore changes the meaning of
 * existing files.
 */
#include "world/save_file.h"

#include "data/fields.h"

const char* const saveFileName = "save.dat";

namespace {

// The 14 groups of the file, each five fields (slots 0..4); enemyGlueTime is
// not in the file.
enum class Coding { Int, Float };
// Just one of the two member pointers is set, and coding tells which; using the null one would be
// undefined behaviour.
struct Group {
    Coding coding;
    int32_t SaveSlot::*intField;
    float SaveSlot::*floatField;
};
constexpr Group GROUPS[] = {
    {Coding::Int, &SaveSlot::difficulty, nullptr},
    {Coding::Int, &SaveSlot::level, nullptr},
    {Coding::Float, nullptr, &SaveSlot::score},
    {Coding::Int, &SaveSlot::lives, nullptr},
    {Coding::Float, nullptr, &SaveSlot::doubleBullet},
    {Coding::Float, nullptr, &SaveSlot::quadBullet},
    {Coding::Float, nullptr, &SaveSlot::superShot},
    {Coding::Float, nullptr, &SaveSlot::superSpeedTime},
    {Coding::Float, nullptr, &SaveSlot::shieldTime},
    {Coding::Int, &SaveSlot::day, nullptr},
    {Coding::Int, &SaveSlot::month, nullptr},
    {Coding::Int, &SaveSlot::year, nullptr},
    {Coding::Int, &SaveSlot::minute, nullptr},
    {Coding::Int, &SaveSlot::hour, nullptr},
};

bool within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
} // false for NaN
bool within(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

} // namespace

std::string saveFileText(const SaveSlot slots[SAVE_SLOT_COUNT]) {
    std::string text;
    for (const Group& group : GROUPS)
        for (int i = 0; i < SAVE_SLOT_COUNT; ++i) {
            if (group.coding == Coding::Int)
                appendIntField(text, slots[i].*group.intField);
            else
                appendFloatField(text, slots[i].*group.floatField);
        }
    return text;
}

void readSaveFileText(const std::string& text, SaveSlot slots[SAVE_SLOT_COUNT]) {
    size_t cursor = 0;
    for (const Group& group : GROUPS)
        for (int i = 0; i < SAVE_SLOT_COUNT; ++i) {
            if (group.coding == Coding::Int)
                slots[i].*group.intField = readIntField(cursor, text);
            else
                slots[i].*group.floatField = readFloatField(cursor, text);
        }
    // The check waits until all groups are read, because a slot's fields are spread over the whole
    // text. If the text ends after the levels, a slot with level 7 has day 0, fails the check and
    // becomes empty.
    for (int i = 0; i < SAVE_SLOT_COUNT; ++i)
        if (!isUsableSaveSlot(slots[i])) {
            const float glue = slots[i].enemyGlueTime;
            slots[i] = SaveSlot{};
            slots[i].enemyGlueTime = glue;
        }
}

bool isUsableSaveSlot(const SaveSlot& s) {
    // The remaining fields of an empty slot are not checked and stay as read.
    if (s.level == 0) return true; // an empty slot
    return within(s.level, 1, SAVED_LEVEL_LIMIT) && within(s.difficulty, 1, 4) && s.lives >= 0 &&
           within(s.score, 0.0f, 999999.0f) && within(s.doubleBullet, 0.0f, 1e9f) &&
           within(s.quadBullet, 0.0f, 1e9f) && within(s.superShot, 0.0f, 1e9f) &&
           within(s.superSpeedTime, 0.0f, 559.0f) && within(s.shieldTime, 0.0f, 559.0f) &&
           within(s.day, 1, 31) && within(s.month, 1, 12) && s.year >= 0 &&
           within(s.minute, 0, 59) && within(s.hour, 0, 23);
}

void stampSaveSlot(SaveSlot& slot, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    slot.day = local.tm_mday;
    // The library counts months from 0 and years from 1900, so month 11 is stored as 12 and year
    // 100 as 2000.
    slot.month = local.tm_mon + 1;
    slot.year = local.tm_year + 1900;
    slot.minute = local.tm_min;
    slot.hour = local.tm_hour;
}
