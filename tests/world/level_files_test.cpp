// The level files: grid token order and its refusals, the tuning table's
// swapped pairs and minimums, soft lights, and the placement record's axes.
#include "gfx/token_reader.h"
#include "tests/world/world_fixture.h"
#include "world/level_text.h"

namespace {

using LevelFilesTest = WorldTest;
using namespace level_format;

TEST_F(LevelFilesTest, GridCodesComeColumnByColumnFromTheLast) {
    // The header gives rows, then columns. Each line after it is one column, last column first,
    // with its codes in row order: "7 8" fills column 2 of rows 0 and 1, and "5 6" fills column 0.
    writeFile("cfg/level1.lev", "2 3\n7 8\n9 4\n5 6\n");
    world.readLevelGrid(levelFileName(GRID_FILE, 1));
    EXPECT_EQ(world.rows, 2);
    EXPECT_EQ(world.columns, 3);
    EXPECT_EQ(
        (std::vector<int>{world.cellCodes[0][0], world.cellCodes[0][1], world.cellCodes[0][2]}),
        (std::vector<int>{5, 9, 7}));
    EXPECT_EQ(
        (std::vector<int>{world.cellCodes[1][0], world.cellCodes[1][1], world.cellCodes[1][2]}),
        (std::vector<int>{6, 4, 8}));
}

TEST_F(LevelFilesTest, DamagedOrMissingGridIsRefusedAndNamed) {
    const char* texts[] = {"0 3", "61 1 1", "2 -1", "2 2 1 2 3", "2 2 1 x 3 4", "x", ""};
    for (const char* text : texts) {
        world.cellCodes[0][0] = 77; // a previous level's grid
        writeFile("cfg/level1.lev", text);
        try {
            world.readLevelGrid("cfg//level1.lev");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const FatalExit& e) {
            // The file named as a path, with one slash.
            EXPECT_EQ(e.text, "Error read level file   cfg/level1.lev");
            EXPECT_EQ(e.notice, FatalNotice::MessageBox);
        }
    }
    EXPECT_THROW(world.readLevelGrid("cfg//level9.lev"), FatalExit);

    // A good grid after a larger one keeps nothing of it.
    writeFile("cfg/level2.lev", "1 1 3");
    world.readLevelGrid("cfg//level2.lev");
    EXPECT_EQ(world.cellCodes[0][0], 3);
    EXPECT_EQ(world.cellCodes[0][1], 0);
}

TEST_F(LevelFilesTest, TuningPairsTwentyEightToThirtyFiveTradePlaces) {
    std::string text;
    // Each value is 100 plus its pair number, so an entry of the table tells which pair filled it.
    // The labels differ too, yet it is the position in the file that decides.
    for (int pair = 0; pair < TUNING_ENTRIES; ++pair)
        text +=
            std::string("label") + std::to_string(pair) + " " + std::to_string(100 + pair) + "\n";
    writeFile("cfg/speed.cfg", text);
    world.readSpeedConfig();
    // Pairs 28 to 31 go to entries 32 to 35, and pairs 32 to 35 to entries 28 to 31. Entries 27
    // and 36 on either side show that the swap ends there.
    EXPECT_EQ(world.speedTable[27], 127);
    EXPECT_EQ(world.speedTable[32], 128); // pair 28
    EXPECT_EQ(world.speedTable[35], 131);
    EXPECT_EQ(world.speedTable[28], 132); // pair 32
    EXPECT_EQ(world.speedTable[31], 135);
    EXPECT_EQ(world.speedTable[36], 136);
    EXPECT_EQ(world.speedTable[55], 155);
}

TEST_F(LevelFilesTest, TuningValuesTheGameDividesByKeepAMinimum) {
    // Stops after pair 10 (a word where a number belongs); pair 9 is -3.
    writeFile("cfg/speed.cfg", "a 0 b 0 c 0 d 0 e 0 f 0 g 0 h 0 i 0 shot -3 rarity 4 drop oops");
    world.readSpeedConfig();
    // Zero, negative and unread values are all raised to the minimum, 1 for speeds, rarities and
    // chances and 0.1 for periods. A value above it, like the rarity 4, is kept.
    EXPECT_EQ(world.speedTable[tuning::MONSTER_SPEED], 1.0f);
    EXPECT_EQ(world.speedTable[tuning::SHOT_PERIOD], 0.1f);
    EXPECT_EQ(world.speedTable[tuning::SHOT_RARITY], 4.0f);
    EXPECT_EQ(world.speedTable[tuning::SHOT_RARITY + 1], 1.0f);  // not read
    EXPECT_EQ(world.speedTable[tuning::SHOT_RARITY_DROP], 0.0f); // subtracted, used as read
    EXPECT_EQ(world.speedTable[tuning::CANNON_FIRE_CHANCE + 3], 1.0f);
    EXPECT_EQ(world.speedTable[tuning::THORNS_54_PERIOD], 0.1f);
    EXPECT_EQ(world.speedTable[tuning::ELECTRIC_TRAP_PERIOD + 3], 0.1f);
    // Not every entry has a minimum: this one stays at 0.
    EXPECT_EQ(world.speedTable[tuning::UNUSED_19], 0.0f);

    std::remove("cfg/speed.cfg"); // no file at all: the same minimums
    world.readSpeedConfig();
    EXPECT_EQ(world.speedTable[tuning::LIGHTNING_BALL_SPEED], 1.0f);
    EXPECT_EQ(world.speedTable[tuning::PROPELLER_PERIOD + 2], 0.1f);
}

TEST_F(LevelFilesTest, TuningValuesAndPlacementPositionsHaveAMaximum) {
    std::string text;
    for (int pair = 0; pair < TUNING_ENTRIES; ++pair)
        text +=
            std::string("label ") + (pair == tuning::SHOT_RARITY_DROP ? "-3e38" : "3e38") + "\n";
    writeFile("cfg/speed.cfg", text);
    world.readSpeedConfig();
    EXPECT_EQ(world.speedTable[tuning::MONSTER_SPEED], 1000.0f);
    EXPECT_EQ(world.speedTable[tuning::MONSTER_SPEED_FACTOR], 10.0f);
    EXPECT_EQ(world.speedTable[tuning::SHOT_PERIOD], 3600.0f);
    EXPECT_EQ(world.speedTable[tuning::SHOT_RARITY], 1e6f);
    EXPECT_EQ(world.speedTable[tuning::SHOT_RARITY_DROP], -1e6f);
    EXPECT_EQ(world.speedTable[tuning::CANNON_FIRE_CHANCE], 1e6f);
    EXPECT_EQ(world.speedTable[tuning::DOORS_PERIOD + 1], 3600.0f);
    EXPECT_EQ(world.speedTable[tuning::LIGHTNING_BALL_SPEED], 1000.0f);

    TokenReader reader("wall.x 3e38 -3e38 12.5 1 0 0 0 0 1 0 1 0 1 1 1 -\n");
    std::vector<Placement> records = parsePlacements(reader, false);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].position.x, PLACEMENT_POSITION_LIMIT);
    EXPECT_EQ(records[0].position.y, -PLACEMENT_POSITION_LIMIT);
    EXPECT_EQ(records[0].position.z, 12.5f);
}

TEST_F(LevelFilesTest, SoftLightsReadWholeRecordsOnly) {
    // This light must be gone after the read, since the list is replaced and not added to.
    world.softLights.emplace_back(0, 0, 0, 0, 0, 0, 0, 0);
    // A record is a name, a position, three colour parts that are multiplied by 255 (0.5 becomes
    // 127.5) and a range. The third one stops after four numbers and is dropped.
    writeFile("cfg/softlight1.lgt", "l1 1 2 3 0.5 1 0 40\n  l2 -1 0 1 1 1 1 25 \n\n l3 4 5 6 1\n");
    world.readLights(SOFT_LIGHTS_FILE);
    ASSERT_EQ(world.softLights.size(), 2u);
    EXPECT_EQ(world.softLights[0].position, Vec3(1, 2, 3));
    EXPECT_EQ(world.softLights[0].colour.r, 127.5f);
    EXPECT_EQ(world.softLights[0].colour.g, 255);
    EXPECT_EQ(world.softLights[0].colour.a, 255);
    EXPECT_EQ(world.softLights[0].range, 40);
    EXPECT_EQ(world.softLights[1].range, 25);

    // Blank space after the last record must not make another light.
    writeFile("cfg/softlight1.lgt", "l1 1 2 3 0.5 1 0 40 \n \t\n");
    world.readLights(SOFT_LIGHTS_FILE);
    EXPECT_EQ(world.softLights.size(), 1u);
    // A missing light file just leaves an empty list, whereas a missing grid file ends in
    // FatalExit.
    world.readLights("cfg/none.lgt");
    EXPECT_TRUE(world.softLights.empty());
}

TEST(PlacementRecord, AxesAreStoredWithYAndZSwapped) {
    // Three position numbers, three axes of three numbers each, then the scale. The scale 4, 5, 6
    // is stored as 4, 6, 5 for a plain model and stays in file order for a flip-book.
    const float f[PLACEMENT_NUMBERS] = {1, 2, 3, 1, 0, 0, 0, 0, 1, 0, 1, 0, 4, 5, 6};
    Placement p = placementFromNumbers("wall.x", f, false);
    EXPECT_EQ((std::vector<float>{p.right.x, p.right.y, p.right.z}), (std::vector<float>{1, 0, 0}));
    EXPECT_EQ((std::vector<float>{p.forward.x, p.forward.y, p.forward.z}),
              (std::vector<float>{0, 1, 0}));
    EXPECT_EQ((std::vector<float>{p.up.x, p.up.y, p.up.z}), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ((std::vector<float>{p.scale.x, p.scale.y, p.scale.z}), (std::vector<float>{4, 6, 5}));
    EXPECT_EQ(placementFromNumbers("a", f, true).scale.y, 5); // flip-book scales are not swapped

    // Writing must undo reading exactly, and that holds only when both calls get the same flipBook
    // flag.
    for (bool flipBook : {false, true}) {
        float back[PLACEMENT_NUMBERS];
        placementToNumbers(placementFromNumbers("a", f, flipBook), flipBook, back);
        EXPECT_EQ(std::vector<float>(back, back + PLACEMENT_NUMBERS),
                  std::vector<float>(f, f + PLACEMENT_NUMBERS));
    }
}

TEST(TuningLayout, PairsAndEntriesMapOneToOne) {
    // Counting the hits on each entry shows that no two pairs share one and none is left out,
    // which the check of the inverse alone would not show so directly.
    std::vector<int> seen(TUNING_ENTRIES, 0);
    for (int pair = 0; pair < TUNING_ENTRIES; ++pair) {
        ++seen[tuningEntryOfPair(pair)];
        EXPECT_EQ(tuningPairOfEntry(tuningEntryOfPair(pair)), pair);
    }
    EXPECT_EQ(seen, std::vector<int>(TUNING_ENTRIES, 1));
}

} // namespace
