/*
 * Checks the tab-separated number fields and the game options built on them. The append functions
 * add a number and a tab to a text, and the read functions take fields back while moving a cursor.
 * saveOptions and loadOptions carry the global options to and from an enciphered file. The tests
 * set that global to something else before a load, so that a value left over from before shows up.
 * Whatever the file lacks or holds out of range has to come back as its default.
 */
#include "data/fields.h"
#include "data/options.h"
#include "data/table_file.h"
#include "tests/data/data_folder_test.h"

namespace {

using OptionsTest = DataFolderTest;

// Fields run in the order brightness, difficulty, reserved1, sound volume, sound on, music volume,
// music on, width, height and four more, each closed by a tab, the last one too.
const char* const DEFAULT_TEXT = "255\t1\t1\t100\t1\t100\t1\t800\t600\t1\t1\t0\t0\t";

GameOptions loadedFromText(const std::string& text) {
    EXPECT_TRUE(TableFile().writeFile("options.dat", text));
    // No valid file yields 99, so a load that left the old value in place would fail the
    // comparison.
    options.difficulty = 99;
    loadOptions("options.dat");
    return options;
}

} // namespace

TEST(FieldCodec, WritesAndReadsNumbers) {
    std::string text;
    appendIntField(text, -5);
    appendFloatField(text, 2.5f);
    appendIntField(text, 2147483647);
    EXPECT_EQ(text, "-5\t2.500000\t2147483647\t");

    // Each read leaves the cursor behind the field's tab. At the end of the text a read gives 0
    // and the cursor stays put.
    size_t cursor = 0;
    EXPECT_EQ(readIntField(cursor, text), -5);
    EXPECT_EQ(readFloatField(cursor, text), 2.5f);
    EXPECT_EQ(readIntField(cursor, text), 2147483647);
    EXPECT_EQ(cursor, text.size());
    EXPECT_EQ(readIntField(cursor, text), 0) << "past the end";
    EXPECT_EQ(cursor, text.size());
}

TEST(FieldCodec, ConvertsLikeTheCLibrary) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading white space and a plus sign are skipped, reading stops at the first character that
    // does not fit, and no digits give 0. Values too large for 32 bits stop at the nearest limit:
    // 99999999999 becomes 2147483647.
    const Case cases[] = {{"12x", 12},
                          {"x", 0},
                          {"", 0},
                          {" \n+7", 7},
                          {"3.7", 3},
                          {"-0", 0},
                          {"99999999999", 2147483647},
                          {"-2147483648", -2147483648},
                          {"-99999999999", -2147483648}};
    for (const Case& c : cases)
        EXPECT_EQ(textToInt(c.text), c.value) << c.text;

    EXPECT_EQ(textToFloat(" -1.25e2z"), -125.0f);
    EXPECT_EQ(textToFloat("abc"), 0.0f);
    size_t cursor = 0;
    EXPECT_EQ(readFloatField(cursor, "0.1\t"), 0.1f);
}

TEST_F(OptionsTest, DefaultsAndTheirText) {
    EXPECT_EQ(optionsText(GameOptions()), DEFAULT_TEXT);

    options.brightness = 100;
    loadOptions("options.dat"); // no file
    EXPECT_EQ(options, GameOptions());

    // Twelve bytes is the length of an enciphered empty text, so the length alone does not give
    // this file away; the content does.
    writeBytes("options.dat", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    options.brightness = 100;
    loadOptions("options.dat");
    EXPECT_EQ(options, GameOptions());
}

TEST_F(OptionsTest, SaveAndLoadKeepEveryField) {
    // Every value has to lie in its allowed range, or the load would replace it and the comparison
    // would fail.
    GameOptions saved{0, 0, 4, -7, 100, 50, 0, 1280, 1024, 11, -12, 13, -2147483647};
    options = saved;
    ASSERT_TRUE(saveOptions("options.dat"));
    options = GameOptions();
    loadOptions("options.dat");
    EXPECT_EQ(options, saved);
}

TEST_F(OptionsTest, ShortTextKeepsTheDefaultsOfMissingFields) {
    // The fourth field has no closing tab and is still read as 60.
    GameOptions loaded = loadedFromText("150\t3\t-5\t60");
    EXPECT_EQ(loaded.brightness, 150);
    EXPECT_EQ(loaded.difficulty, 3);
    EXPECT_EQ(loaded.reserved1, -5);
    EXPECT_EQ(loaded.soundVolume, 60);
    // With the four fields that were read set back to their defaults, equality shows that all the
    // others kept theirs.
    GameOptions rest = loaded;
    rest.brightness = 255, rest.difficulty = 1, rest.reserved1 = 1, rest.soundVolume = 100;
    EXPECT_EQ(rest, GameOptions());

    EXPECT_EQ(loadedFromText(""), GameOptions());
    EXPECT_EQ(loadedFromText("200\t2.9\t").difficulty, 2);
}

TEST_F(OptionsTest, ValuesOutOfRangeReadAsDefaults) {
    struct Case {
        const char* text;
        GameOptions expected;
    };
    auto with = [](auto change) {
        GameOptions o;
        change(o);
        return o;
    };
    // Brightness starts at 100 and sound volume at 50, while music volume may be 0; both volumes
    // end at 100. Width and height are judged as a pair: 800 x 768 and a lone 640 both fall back
    // to 800 x 600. The on switches keep values such as -3 and 7.
    const Case cases[] = {
        {"99\t0\t", GameOptions()},
        {"256\t5\t", GameOptions()},
        {"100\t4\t", with([](GameOptions& o) { o.brightness = 100, o.difficulty = 4; })},
        {"255\t1\t1\t49\t1\t-1\t", GameOptions()},
        {"255\t1\t1\t101\t1\t101\t", GameOptions()},
        {"255\t1\t1\t50\t1\t0\t",
         with([](GameOptions& o) { o.soundVolume = 50, o.musicVolume = 0; })},
        {"255\t1\t1\t100\t1\t100\t1\t800\t768\t", GameOptions()},
        {"255\t1\t1\t100\t1\t100\t1\t640\t", GameOptions()},
        {"255\t1\t1\t100\t1\t100\t1\t640\t480\t",
         with([](GameOptions& o) { o.resolutionWidth = 640, o.resolutionHeight = 480; })},
        {"255\t1\t1\t100\t-3\t100\t7\t",
         with([](GameOptions& o) { o.soundOn = -3, o.musicOn = 7; })},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadedFromText(c.text), c.expected) << c.text;
}
