// "save.dat": the five slots written and read back, and what a damaged file
// or a field out of range does.
#include <algorithm>

#include "data/table_file.h"
#include "tests/world/world_fixture.h"
#include "world/save_file.h"

namespace {

using SaveSlotsTest = WorldTest;

// The fractions 12.5 and 3.25 are exact in binary and short in decimal, so they survive the trip
// through text and can be compared with ==. The glue time is nonzero so that its loss shows.
SaveSlot sampleSlot() {
    SaveSlot s;
    s.difficulty = 3;
    s.level = 8;
    s.score = 12000;
    s.lives = 2;
    s.doubleBullet = 1;
    s.quadBullet = 0;
    s.superShot = 1;
    s.superSpeedTime = 12.5f;
    s.shieldTime = 3.25f;
    s.enemyGlueTime = 7;
    s.day = 21;
    s.month = 2;
    s.year = 2007;
    s.minute = 5;
    s.hour = 9;
    return s;
}

// Compares the 14 fields that the file holds and leaves out enemyGlueTime. A field added to the
// file belongs here too, or its loss goes unnoticed.
bool sameInFile(const SaveSlot& a, const SaveSlot& b) {
    return a.difficulty == b.difficulty && a.level == b.level && a.score == b.score &&
           a.lives == b.lives && a.doubleBullet == b.doubleBullet && a.quadBullet == b.quadBullet &&
           a.superShot == b.superShot && a.superSpeedTime == b.superSpeedTime &&
           a.shieldTime == b.shieldTime && a.day == b.day && a.month == b.month &&
           a.year == b.year && a.minute == b.minute && a.hour == b.hour;
}

TEST_F(SaveSlotsTest, SlotsComeBackFromTheFileWithoutTheGlueTime) {
    world.saveSlots[3] = sampleSlot();
    world.saveSlots[carryOverSlot].score = 555;
    ASSERT_TRUE(world.writeSaveFile());

    // Cleared so that what is compared below can only come from the file. This also zeroes the
    // glue time, which reading does not bring back.
    world.saveSlots[3] = SaveSlot{};
    world.saveSlots[0].level = 4; // overwritten by the file's empty slot 0
    world.readSaveFile();
    EXPECT_TRUE(sameInFile(world.saveSlots[3], sampleSlot()));
    EXPECT_EQ(world.saveSlots[3].enemyGlueTime, 0);
    EXPECT_EQ(world.saveSlots[0].level, 0);
    EXPECT_EQ(world.saveSlots[carryOverSlot].score, 555);
}

TEST_F(SaveSlotsTest, TextHoldsFourteenGroupsOfFiveFields) {
    SaveSlot slots[SAVE_SLOT_COUNT] = {};
    slots[1] = sampleSlot();
    const std::string text = saveFileText(slots);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 70);
    // Each group holds one field of slots 0..4, in the file's order of fields.
    const char* const slot1[] = {
        "3",         "8",        "12000.000000", "2", "1.000000", "0.000000", "1.000000",
        "12.500000", "3.250000", "21",           "2", "2007",     "5",        "9"};
    std::string expected;
    for (size_t group = 0; group < std::size(slot1); ++group) {
        const bool decimal = std::string(slot1[group]).find('.') != std::string::npos;
        const std::string empty = decimal ? "0.000000\t" : "0\t";
        expected += empty + slot1[group] + "\t" + empty + empty + empty;
    }
    EXPECT_EQ(text, expected);
    SaveSlot read[SAVE_SLOT_COUNT];
    readSaveFileText(expected, read);
    EXPECT_TRUE(sameInFile(read[1], sampleSlot()));
}

TEST_F(SaveSlotsTest, ASlotWithAFieldOutOfRangeReadsAsEmpty) {
    struct Case {
        const char* what;
        void (*spoil)(SaveSlot&);
    };
    // Each entry spoils one field. Level 33 is one past the final level, 32, and a score of
    // 1000000 is one past the cap of 999999.
    const Case cases[] = {
        {"level 33", [](SaveSlot& s) { s.level = 33; }},
        {"level -1", [](SaveSlot& s) { s.level = -1; }},
        {"difficulty 0", [](SaveSlot& s) { s.difficulty = 0; }},
        {"difficulty 5", [](SaveSlot& s) { s.difficulty = 5; }},
        {"lives -1", [](SaveSlot& s) { s.lives = -1; }},
        {"score -1", [](SaveSlot& s) { s.score = -1; }},
        {"score 1000000", [](SaveSlot& s) { s.score = 1000000; }},
        {"shield 560", [](SaveSlot& s) { s.shieldTime = 560; }},
        {"speed -1", [](SaveSlot& s) { s.superSpeedTime = -1; }},
        {"bullets -1", [](SaveSlot& s) { s.quadBullet = -1; }},
        {"month 13", [](SaveSlot& s) { s.month = 13; }},
        {"hour 24", [](SaveSlot& s) { s.hour = 24; }},
    };
    for (const Case& c : cases) {
        // The good slot 0 beside the spoiled slot 1 shows that a bad field empties its own slot
        // and not its neighbour.
        SaveSlot written[SAVE_SLOT_COUNT] = {sampleSlot(), sampleSlot()};
        c.spoil(written[1]);
        SaveSlot read[SAVE_SLOT_COUNT] = {};
        // Set beforehand to show that emptying a slot leaves the glue time alone, as it is not
        // part of the file.
        read[1].enemyGlueTime = 4;
        readSaveFileText(saveFileText(written), read);
        EXPECT_TRUE(sameInFile(read[0], sampleSlot())) << c.what;
        EXPECT_EQ(read[1].level, 0) << c.what;
        EXPECT_EQ(read[1].score, 0) << c.what;
        EXPECT_EQ(read[1].enemyGlueTime, 4) << c.what;
    }
    SaveSlot read[SAVE_SLOT_COUNT] = {};
    // A text cut short: slot 0 has level 40, slot 1 a level that is no number.
    readSaveFileText("1\t2\t3\t4\t4\t40\tnonsense", read);
    EXPECT_EQ(read[0].level, 0);
    // The text gives slot 0 a valid difficulty of 1, but level 40 is out of range, so the whole
    // slot is emptied and not just the level.
    EXPECT_EQ(read[0].difficulty, 0);
    EXPECT_EQ(read[1].level, 0);
}

TEST_F(SaveSlotsTest, DamagedFileChangesNothing) {
    world.saveSlots[2] = sampleSlot();
    for (std::string bytes : {std::string("not a save file at all"), std::string()}) {
        writeFile("save.dat", bytes);
        world.readSaveFile();
        EXPECT_TRUE(sameInFile(world.saveSlots[2], sampleSlot()));
    }
    TableFile file; // well enciphered but empty text
    ASSERT_TRUE(file.writeFile("save.dat", ""));
    world.readSaveFile();
    // Still the sample's level: an empty text is ignored, not read as five empty slots.
    EXPECT_EQ(world.saveSlots[2].level, 8);
}

TEST_F(SaveSlotsTest, ASaveFileThatDoesNotReadIsKeptBeforeANewOneIsWritten) {
    for (int i = 0; i < SAVE_SLOT_COUNT; ++i)
        world.saveSlots[i] = sampleSlot();
    ASSERT_TRUE(world.writeSaveFile());
    std::vector<uint8_t> bytes = readBytes("save.dat");
    bytes[bytes.size() / 2] ^= 0x10; // one bit: the checksum fails
    writeFile("save.dat", std::string(bytes.begin(), bytes.end()));
    for (SaveSlot& slot : world.saveSlots)
        slot = SaveSlot{};

    testing::internal::CaptureStderr();
    world.readSaveFile();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("save.dat.damaged"), std::string::npos) << told;
    EXPECT_EQ(readBytes("save.dat.damaged"), bytes);
    EXPECT_FALSE(std::filesystem::exists("save.dat"));

    EXPECT_TRUE(world.storeSaveSlot(1));
    EXPECT_EQ(readBytes("save.dat.damaged"), bytes) << "the new file goes beside it";
    testing::internal::CaptureStderr();
    world.readSaveFile();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(world.saveSlots[1].level, world.currentLevel + 1);
}

// Writing save.dat/keep makes save.dat a folder with something in it. The save must then return
// false and leave the content in place.
TEST_F(SaveSlotsTest, AFailedWriteIsReported) {
    // A folder in the file's place cannot be replaced, whoever runs the test.
    writeFile("save.dat/keep", "x");
    world.saveSlots[0] = sampleSlot();
    EXPECT_FALSE(world.writeSaveFile());
    EXPECT_TRUE(std::filesystem::exists("save.dat/keep"));
}

TEST(SaveStamp, LocalDateAndTimeFillTheSlot) {
    // The stamp uses local time, so without a fixed zone the expected hour, and even the day,
    // would depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    SaveSlot slot;
    stampSaveSlot(slot, 1172048700); // 2007-02-21 09:05 UTC
    EXPECT_EQ(slot.day, 21);
    // Months count from 1 and the year is stored in full, unlike the fields of the C library's tm.
    EXPECT_EQ(slot.month, 2);
    EXPECT_EQ(slot.year, 2007);
    EXPECT_EQ(slot.hour, 9);
    EXPECT_EQ(slot.minute, 5);
}

} // namespace
