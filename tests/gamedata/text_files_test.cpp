// The light file, the flip-book files and the web shortcut, read by their layouts.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "tests/gamedata/game_files.h"

TEST(TextFiles, LightsAreWholeRecordsOfLabelledValues) {
    std::string text = readGameText("lights1.txt");
    // White space after the last record would be read as one more light.
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.back())));
    std::vector<std::string> t = words(text);
    // A label and the ambient ARGB word, then records of 13 labelled groups
    // holding 1, 4, 4, 4, 3, 3 and seven single values: 13 labels, 26 values.
    ASSERT_GE(t.size(), 2u + 39u);
    EXPECT_EQ((std::strtoul(t[1].c_str(), nullptr, 10) >> 24), 0xffu);
    ASSERT_EQ((t.size() - 2) % 39, 0u);
    for (size_t r = 2; r < t.size(); r += 39) {
        int type = std::atoi(t[r + 1].c_str());
        EXPECT_TRUE(type >= 1 && type <= 3);
        // Diffuse red, green and blue are real light levels, not "keep".
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::atof(t[r + 3 + c].c_str()), 1.0);
        // A directional light: the direction points downward.
        EXPECT_LT(std::atof(t[r + 23].c_str()), 0.0);
    }
}

TEST(TextFiles, FlipBookListsItsImagesAndTiming) {
    std::vector<std::string> images = words(readGameText("mx/vortex1_tex.mx"));
    ASSERT_GE(images.size(), 2u);
    for (const std::string& image : images)
        EXPECT_TRUE(gameFileExists("mx/textures/" + image)) << image;
    std::vector<std::string> info = words(readGameText("mx/vortex1_info.mx"));
    ASSERT_EQ(info.size(), 4u); // label, blend mode, label, frame time
    int blend = std::atoi(info[1].c_str());
    EXPECT_TRUE(blend >= 0 && blend <= 2);
    EXPECT_GT(std::atof(info[3].c_str()), 0.0);
    EXPECT_TRUE(gameFileExists("mx/xfiles/vortex1.x"));
}

TEST(TextFiles, TheShortcutIsAWebShortcut) {
    std::string text = readGameText("HTML/Quendal.url");
    EXPECT_EQ(text.rfind("[InternetShortcut]\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nURL=https://"), std::string::npos);
}
