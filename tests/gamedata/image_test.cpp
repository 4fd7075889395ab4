// Every image of the tree decodes with the game's image decoders, with the
// size and alpha the game expects of it.
#include <gtest/gtest.h>

#include "platform/gpu/image.h"
#include "tests/gamedata/game_files.h"

namespace {

uint32_t alphaAt(const gpu::Image& img, UINT x, UINT y) {
    return img.at(x, y) >> 24;
}

uint32_t brightestChannel(uint32_t argb) {
    return std::max({(argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff});
}

} // namespace

TEST(Images, EveryImageOfTheTreeDecodes) {
    size_t count = 0;
    for (const char* folder : {"textures", "xfiles", "model", "mx/textures"})
        for (const char* ext : {".tga", ".jpg", ".bmp", ".png"})
            for (const std::string& file : gameFiles(folder, ext)) {
                gpu::Image img = decodeGameImage(file);
                EXPECT_GT(img.width, 0u) << file;
                EXPECT_GT(img.height, 0u) << file;
                ++count;
            }
    EXPECT_GT(count, 250u);
}

TEST(Images, SizesAndAlphaTheGameRelieson) {
    struct Case {
        const char* file;
        UINT width, height; // 0: any
        bool alpha;
    } cases[] = {
        {"textures/font.tga", 512, 256, true},     // 16 x 7 cells of 32 x 256/7
        {"textures/intro.jpg", 1024, 768, false},  // the loading picture, 4:3
        {"textures/loadingBar.tga", 0, 0, false},  // 24-bit
        {"textures/score.tga", 0, 0, true},        // display panels are translucent
        {"textures/bomb_lifebar.tga", 0, 0, true}, // drawn over its fill: open inside
        {"textures/fire_ball.tga", 0, 0, true},
        {"textures/bomb_lifebar_progress.jpg", 0, 0, false},
        {"model/vop1_body.png", 64, 64, true},
        {"model/monster2_body.bmp", 64, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        gpu::Image img = decodeGameImage(c.file);
        if (c.width) {
            EXPECT_EQ(img.width, c.width);
            EXPECT_EQ(img.height, c.height);
        }
        EXPECT_EQ(img.hasAlpha, c.alpha);
    }
    gpu::Image frame = decodeGameImage("textures/bomb_lifebar.tga");
    EXPECT_EQ(alphaAt(frame, frame.width / 2, frame.height / 2), 0u);
    EXPECT_GT(alphaAt(frame, frame.width / 2, 0), 200u);
}

TEST(Images, SpritesFadeToTheirEdges) {
    // Blended sprites: clear at the corner, solid in the middle.
    for (const char* file :
         {"textures/fire_ball.tga", "textures/shade.tga", "textures/glow1_red.tga",
          "textures/bullet.tga", "textures/star.tga", "textures/exp_5.tga"}) {
        SCOPED_TRACE(file);
        gpu::Image img = decodeGameImage(file);
        EXPECT_EQ(alphaAt(img, 0, 0), 0u);
        EXPECT_GT(alphaAt(img, img.width / 2, img.height / 2), 150u);
    }
    // Additive flashes: black at the corner, bright in the middle of an early frame.
    for (const char* file :
         {"textures/me_1.jpg", "textures/explosion2_4.jpg", "textures/blow003.jpg"}) {
        SCOPED_TRACE(file);
        gpu::Image img = decodeGameImage(file);
        EXPECT_LT(brightestChannel(img.at(0, 0)), 12u);
        EXPECT_GT(brightestChannel(img.at(img.width / 2, img.height / 2)), 180u);
    }
}
