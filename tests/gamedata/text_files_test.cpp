// The light file, the flip-book files and the web shortcut, read by their layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "gfx/lights.h"
#include "gfx/mx_mesh.h"
#include "gfx/token_reader.h"
#include "tests/gamedata/game_files.h"

TEST(TextFiles, TheLightFileGivesADimAmbientAndTwoLightsFromAbove) {
    TokenReader reader;
    ASSERT_TRUE(reader.open(gamePath("lights1.txt")));
    LightFile file = readLightFile(reader);
    EXPECT_EQ(file.ambient >> 24, 0xffu);
    EXPECT_LT(file.ambient & 0xff, 0x80u);
    ASSERT_EQ(file.lights.size(), 2u);
    for (const D3DLIGHT8& l : file.lights) {
        EXPECT_EQ(l.Type, D3DLIGHT_DIRECTIONAL);
        EXPECT_GT(l.Diffuse.r + l.Diffuse.g + l.Diffuse.b, 0.5f);
        EXPECT_LE(std::max({l.Diffuse.r, l.Diffuse.g, l.Diffuse.b}), 1.0f);
        EXPECT_LT(l.Direction.y, 0.0f); // shining down onto the maze
    }
    // White space after the last record would be read as one more light.
    std::string text = readGameText("lights1.txt");
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.back())));
}

TEST(TextFiles, FlipBookListsItsImagesAndTiming) {
    TokenReader list;
    ASSERT_TRUE(list.open(gamePath("mx/vortex1_tex.mx")));
    std::vector<std::string> images = readFlipBookImageNames(list);
    ASSERT_GE(images.size(), 2u);
    for (const std::string& image : images)
        EXPECT_TRUE(gameFileExists("mx/textures/" + image)) << image;
    TokenReader info;
    ASSERT_TRUE(info.open(gamePath("mx/vortex1_info.mx")));
    int32_t blend = -1;
    float frameTime = 0;
    readFlipBookInfo(info, blend, frameTime);
    EXPECT_EQ(blend, 1); // alpha-blended: the images fade out at their rim
    EXPECT_GT(frameTime, 0.0f);
    EXPECT_TRUE(gameFileExists("mx/xfiles/vortex1.x"));
}

TEST(TextFiles, TheShortcutIsAWebShortcut) {
    std::string text = readGameText("HTML/Quendal.url");
    EXPECT_EQ(text.rfind("[InternetShortcut]\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nURL=https://"), std::string::npos);
}
