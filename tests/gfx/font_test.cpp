/*
 * Checks the font's arithmetic without drawing: which cell a character uses, where its vertices
 * and texture coordinates lie, how alignment moves a text and how the widths file is read. Glyph
 * widths are fractions of a cell, and the character size passed to a call scales them to pixels.
 * The fonts are built in memory with simple widths, so each expected position can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "gfx/bitmap_font.h"
#include "tests/support/temp_folder.h"

namespace {

// The game's grid of 16 x 7 cells, every width `width`.
BitmapFont gridFont(float width = 0) {
    BitmapFont font;
    font.columns = 16;
    font.rows = 7;
    // One width per cell: 16 x 7 = 112.
    font.glyphWidths.assign(112, width);
    return font;
}

BitmapFont fontWithWidths() {
    BitmapFont font = gridFont(0.5f);
    // Cells start at the space, code 32, so "A" is 65 - 32 = 33.
    font.glyphWidths[33] = 0.75f; // "A"
    return font;
}

} // namespace

TEST(BitmapFont, GlyphTableMapsPrintableCodesAndTheRestToQuestionMark) {
    BitmapFont font;
    struct Case {
        int code, cell;
    } cases[] = {{32, 0}, {65, 33}, {126, 94}, {'?', 31}, {9, 31}, {0, 31}, {127, 31}, {200, 31}};
    for (const Case& c : cases)
        EXPECT_EQ(font.glyphIndex(static_cast<unsigned char>(c.code)), c.cell) << c.code;
}

TEST(BitmapFont, LayoutPlacesEachGlyphInItsCell) {
    BitmapFont font = fontWithWidths();
    std::vector<ScreenVertex> v;
    font.layoutText("AB", 100, 50, 32, 40, 0xff102030, v);
    // Two triangles, so six vertices, for each glyph.
    ASSERT_EQ(v.size(), 12u);
    // "A": cell 33, column 1, row 2, width 0.75 of a cell.
    const ScreenVertex& a = v[0]; // left, bottom
    const ScreenVertex& b = v[1]; // left, top
    const ScreenVertex& c = v[2]; // right, bottom
    EXPECT_FLOAT_EQ(a.x, 100);
    EXPECT_FLOAT_EQ(a.y, 90);
    EXPECT_FLOAT_EQ(b.y, 50);
    // 100 + 0.75 x 32 = 124. The height is 40, which puts the bottom at 50 + 40 = 90.
    EXPECT_FLOAT_EQ(c.x, 124);
    EXPECT_FLOAT_EQ(a.u, 1.0f / 16);
    EXPECT_FLOAT_EQ(c.u, 1.0f / 16 + 0.75f / 16);
    // The top edge starts 0.06 of a cell below the row's border, while the bottom edge lies
    // exactly on the next one.
    EXPECT_FLOAT_EQ(b.v, 2.06f / 7);
    EXPECT_FLOAT_EQ(a.v, 3.0f / 7);
    EXPECT_FLOAT_EQ(a.z, -2.0f);
    EXPECT_FLOAT_EQ(a.rhw, 1.0f);
    EXPECT_EQ(a.colour, 0xff102030u);
    // Triangles A B C and B D C.
    EXPECT_FLOAT_EQ(v[3].x, b.x);
    EXPECT_FLOAT_EQ(v[4].x, 124);
    EXPECT_FLOAT_EQ(v[4].y, 50);
    // "B" starts where "A" ends.
    EXPECT_FLOAT_EQ(v[6].x, 124);
    // "B" has the default width of half a cell: 124 + 0.5 x 32 = 140.
    EXPECT_FLOAT_EQ(v[8].x, 140);

    // v still holds the twelve vertices of "AB", so this also shows that the list is emptied on
    // each call.
    font.layoutText("", 0, 0, 32, 40, 0, v);
    EXPECT_TRUE(v.empty());
    std::string longText(300, 'x');
    font.layoutText(longText, 0, 0, 10, 10, 0, v);
    EXPECT_EQ(v.size(), 1800u) << "long texts are laid out whole";
}

TEST(BitmapFont, AlignmentShiftsByTheTextWidth) {
    BitmapFont font = fontWithWidths();
    EXPECT_FLOAT_EQ(font.textWidth("10", 20), 20);
    // 0.75 x 20 + 0.5 x 20 = 25.
    EXPECT_FLOAT_EQ(font.textWidth("A1", 20), 25);
    struct Case {
        int align;
        // The text is 20 wide: 1 starts it at 500, 2 ends it there (480) and 3 centres it (490).
        float x;
    } cases[] = {{1, 500}, {2, 480}, {3, 490}};
    for (const Case& c : cases) {
        float x = 0;
        ASSERT_TRUE(font.alignedX("10", 500, 20, c.align, x));
        EXPECT_FLOAT_EQ(x, c.x) << c.align;
    }
    float x = 0;
    // Codes outside 1 to 3 are refused through the return value.
    EXPECT_FALSE(font.alignedX("10", 500, 20, 0, x));
    EXPECT_FALSE(font.alignedX("10", 500, 20, 4, x));
}

TEST(GlyphWidths, ReadCellByCellUntilTheFirstNonNumber) {
    TempFolder folder;
    folder.enter();
    struct Case {
        const char* text;
        std::vector<float> firstCells; // cell 0, 1, 2
    } cases[] = {
        {"0.5 0.25 1", {0.5f, 0.25f, 1}},
        {"0.5 0.25 1\n", {0.5f, 0.25f, 1}},
        {"0.5 0.25", {0.5f, 0.25f, 0}},
        {"0.5 abc 1", {0.5f, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        folder.write("font_size.dat", c.text);
        BitmapFont font = gridFont();
        // In the case with two numbers, cell 2 must come back as 0, not as this 9.
        font.glyphWidths[2] = 9; // an earlier read does not linger
        font.loadGlyphWidths("font_size.dat");
        for (int cell = 0; cell < 3; ++cell)
            EXPECT_FLOAT_EQ(font.glyphWidths[cell], c.firstCells[cell]) << c.text << " " << cell;
    }

    std::string many;
    // 150 values for 112 cells.
    for (int i = 0; i < 150; ++i)
        many += "0.5 ";
    folder.write("font_size.dat", many);
    BitmapFont font = gridFont();
    font.loadGlyphWidths("font_size.dat");
    EXPECT_EQ(font.glyphWidths.size(), 112u) << "values beyond the last cell are ignored";

    BitmapFont missing = gridFont();
    missing.loadGlyphWidths("nothing.dat");
    // A missing file is no error: the widths are simply 0.
    EXPECT_FLOAT_EQ(missing.glyphWidths[0], 0.0f);
}
