// The font image and its widths agree: every glyph lies inside the part of
// its cell that its width lets the font draw.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/bitmap_font.h"
#include "platform/gpu/image.h"
#include "tests/gamedata/game_files.h"

TEST(Font, EveryGlyphFitsTheWidthItIsDrawnWith) {
    std::vector<uint8_t> bytes = readGameFile("textures/font.tga");
    gpu::Image img;
    ASSERT_TRUE(gpu::decodeImage(bytes.data(), bytes.size(), img));
    ASSERT_EQ(img.width, 512u);
    ASSERT_EQ(img.height, 256u);
    BitmapFont font;
    font.glyphWidths.assign(16 * 7, 0.0f); // a cell each, as creating the font sizes them
    font.loadGlyphWidths(gamePath("font_size.dat"));
    // One width per printable character, codes 32 to 126.
    EXPECT_EQ(words(readGameText("font_size.dat")).size(), 95u);
    const float cellW = 32, cellH = 256.0f / 7;
    for (int cell = 0; cell < 95; ++cell) {
        SCOPED_TRACE("character " + std::string(1, char(32 + cell)));
        float w = font.glyphWidth(cell);
        ASSERT_GT(w, 0.15f);
        ASSERT_LE(w, 1.0f);
        int col = cell % 16, row = cell / 16;
        int drawnRight = int(std::ceil(col * cellW + w * cellW));
        int drawnTop = int(std::floor((row + 0.06f) * cellH)), bottom = int((row + 1) * cellH);
        int covered = 0, outside = 0;
        for (int y = int(row * cellH); y < bottom; ++y)
            for (int x = int(col * cellW); x < int((col + 1) * cellW); ++x) {
                uint32_t alpha = img.at(x, y) >> 24;
                if (alpha < 40) continue;
                bool white = (img.at(x, y) & 0xffffff) == 0xffffff;
                if (white) ++covered;
                if (x > drawnRight || y < drawnTop) ++outside;
            }
        EXPECT_EQ(outside, 0);
        if (cell != 0) { // the space is the only empty glyph
            EXPECT_GT(covered, 3);
        }
    }
}
