// The small text files of the graphics resources: the light file and the
// flip-book lists, and the token reader under them.
#include <gtest/gtest.h>

#include "gfx/lights.h"
#include "gfx/mx_mesh.h"
#include "gfx/token_reader.h"
#include "tests/support/temp_folder.h"

// Each case counts how many tokens parse before the reader gives up. A token is taken whole or
// refused: "2.5abc" isn't read as 2.5, so "1 2.5abc 3" counts 1, and "nan" and "inf" are refused
// although they spell float values.
TEST(TokenReader, ReadsValuesUntilTheFirstTokenThatIsNotOne) {
    struct Case {
        const char* text;
        int floatsRead;
    } cases[] = {
        {"1 2.5 -3 +4", 4}, {"1.5e2\n", 1}, {"1 x 3", 1}, {"1 2.5abc 3", 1},
        {"+-1", 0},         {"nan 1", 0},   {"inf", 0},   {"  \n\t ", 0},
    };
    for (const Case& c : cases) {
        TokenReader reader(c.text);
        float value;
        int read = 0;
        // In "1 x 3" the refusal of x ends the loop, so the 3 behind it is not counted.
        while (reader.hasMore() && reader.readFloat(value))
            ++read;
        EXPECT_EQ(read, c.floatsRead) << c.text;
    }
    // 4278190080 is 0xFF000000, too large for a signed 32-bit integer, and -1 has to be refused
    // rather than wrapped to 0xFFFFFFFF.
    TokenReader unsignedReader("4278190080 -1");
    uint32_t word = 0;
    EXPECT_TRUE(unsignedReader.readUnsigned(word));
    EXPECT_EQ(word, 0xFF000000u);
    EXPECT_FALSE(unsignedReader.readUnsigned(word));
    EXPECT_FALSE(unsignedReader.hasMore()) << "a failed read stops the reader";
}

namespace {

// One light record with every field given; the caller replaces tokens.
std::string lightRecord(const std::string& diffuse = "0.2 0.3 0.4 0.9",
                        const std::string& direction = "0 -1 0") {
    // 9999 marks a value to leave at its default, here ambient red and blue, att1 and phi. The
    // position (3, 0, 4) has length 5, so its normalised form is the exact (0.6, 0, 0.8).
    return "type 3\n"
           "diffuse " +
           diffuse +
           "\n"
           "specular 0.1 0.1 0.1 0.5\n"
           "ambient 9999 0.25 9999 1\n"
           "position 3 0 4\n"
           "direction " +
           direction +
           "\n"
           "range 500\nfalloff 7\natt0 1\natt1 9999\natt2 0.5\ntheta 0.3\nphi 9999\n";
}

LightFile readLights(const std::string& text) {
    TokenReader reader(text);
    return readLightFile(reader);
}

} // namespace

TEST(LightFile, FileValuesReplaceDefaultsExcept9999AlphasAndFalloff) {
    // The leading ambient is one packed colour for the whole file, apart from the ambient line of
    // floats inside the light record.
    LightFile file = readLights("ambient 4278190080\n" + lightRecord());
    EXPECT_EQ(file.ambient, 0xFF000000u);
    ASSERT_EQ(file.lights.size(), 1u);
    const D3DLIGHT8& l = file.lights[0];
    EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(l.Diffuse.r, 0.2f);
    EXPECT_FLOAT_EQ(l.Diffuse.b, 0.4f);
    // The record gives 0.9 here and 0.5 for the specular alpha, yet both stay 0.
    EXPECT_FLOAT_EQ(l.Diffuse.a, 0.0f) << "alphas keep the default";
    EXPECT_FLOAT_EQ(l.Specular.a, 0.0f);
    EXPECT_FLOAT_EQ(l.Ambient.r, 0.0f) << "9999 keeps the default";
    EXPECT_FLOAT_EQ(l.Ambient.g, 0.25f);
    EXPECT_FLOAT_EQ(l.Position.z, 4.0f);
    EXPECT_FLOAT_EQ(l.Direction.y, -1.0f);
    EXPECT_FLOAT_EQ(l.Range, 500.0f);
    EXPECT_FLOAT_EQ(l.Falloff, 0.0f) << "the falloff is never applied";
    EXPECT_FLOAT_EQ(l.Attenuation0, 1.0f);
    EXPECT_FLOAT_EQ(l.Attenuation1, 0.0f);
    EXPECT_FLOAT_EQ(l.Theta, 0.3f);
    EXPECT_FLOAT_EQ(l.Phi, 0.0f);
}

// Colours fall back channel by channel: red 9999 becomes 1 while green and blue take 0.5. The
// direction falls back as a whole: with 9999 as its first value, z becomes 0.8 although the record
// gives 0.
TEST(LightFile, DefaultsComeFromThePosition) {
    LightFile file = readLights("ambient 0\n" + lightRecord("9999 0.5 0.5 1", "9999 0 0"));
    ASSERT_EQ(file.lights.size(), 1u);
    const D3DLIGHT8& l = file.lights[0];
    EXPECT_FLOAT_EQ(l.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(l.Diffuse.g, 0.5f);
    EXPECT_FLOAT_EQ(l.Diffuse.b, 0.5f);
    // Position (3, 0, 4): the direction is the normalised position.
    EXPECT_FLOAT_EQ(l.Direction.x, 0.6f);
    EXPECT_FLOAT_EQ(l.Direction.y, 0.0f);
    EXPECT_FLOAT_EQ(l.Direction.z, 0.8f);
}

// A record that breaks off is dropped, but whole ones before it stay. A bad token stops all
// further reading, so x in the first record also loses the complete second one, giving 0 lights
// and not 1.
TEST(LightFile, OnlyWholeRecordsMakeLights) {
    struct Case {
        std::string text;
        size_t lights;
    } cases[] = {
        {"ambient 0\n" + lightRecord() + "\n\n  ", 1}, // trailing white space adds no light
        {"ambient 0\n" + lightRecord() + lightRecord(), 2},
        {"ambient 0\n" + lightRecord() + "type 1\ndiffuse 1 1", 1},      // cut short
        {"ambient 0\n" + lightRecord("0.5 x 0.5 1") + lightRecord(), 0}, // not a value
        {"ambient", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readLights(c.text).lights.size(), c.lights) << c.text;
}

TEST(LightFile, MissingFileEndsTheProcess) {
    TempFolder folder;
    folder.enter();
    // The load runs in a child process, so its exit with code 1 can be checked without ending the
    // test run.
    EXPECT_EXIT(loadLightsFile("lights1.txt"), testing::ExitedWithCode(1), "");
}

TEST(FlipBookFiles, ImageListAndInfo) {
    // Spaces and line ends separate names alike, and the blank lines at the end add no empty name.
    TokenReader list("a.bmp b.bmp\nc.bmp\n\n");
    EXPECT_EQ(readFlipBookImageNames(list), (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));

    struct Case {
        const char* text;
        int32_t blendMode;
        float frameTime;
    } cases[] = {
        {"blend 2 time 0.1", 2, 0.1f},
        {"blend 1 time 0", 1, 0.05f}, // a frame time of 0 is refused
        {"blend 1 time -2", 1, 0.05f},
        {"blend x time 0.2", 0, 0.05f}, // reading stops at the first non-value
        {"blend 2", 2, 0.05f},
    };
    for (const Case& c : cases) {
        // These starting values stand wherever the text gives nothing usable. "blend 1 time 0"
        // changes the mode and keeps 0.05, while "blend x time 0.2" changes neither, since 0.2 is
        // never reached.
        int32_t blendMode = 0;
        float frameTime = 0.05f;
        TokenReader info(c.text);
        readFlipBookInfo(info, blendMode, frameTime);
        EXPECT_EQ(blendMode, c.blendMode) << c.text;
        EXPECT_FLOAT_EQ(frameTime, c.frameTime) << c.text;
    }
}
TEST(FlipBookFiles, MissingListOrInfoEndsTheProcess) {
    TempFolder folder;
    folder.enter();
    // Torch gets an image list but no info file; lamp gets neither, so the two loads cover both
    // gaps.
    folder.write("mx/torch_tex.mx", "a.bmp\n");
    MxMesh noInfo;
    EXPECT_EXIT(noInfo.load("torch"), testing::ExitedWithCode(1), "");
    MxMesh noList;
    EXPECT_EXIT(noList.load("lamp"), testing::ExitedWithCode(1), "");
    // A name that climbs out of its folder ends the process with the same code.
    MxMesh climbing;
    EXPECT_EXIT(climbing.load("../torch"), testing::ExitedWithCode(1), "");
}
