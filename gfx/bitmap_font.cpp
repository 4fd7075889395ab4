/*
 * Turns a string into textured screen triangles. Each byte becomes a glyph cell, whose column and
 * row give the texture coordinates and whose width fraction sets how far the next character moves
 * right. The same widths measure a text for right and centred alignment, so measuring and layout
 * agree. loadGlyphWidths fills the table but does not size it, so it needs one that already has
 * its cells.
 */
#include "gfx/bitmap_font.h"

#include <algorithm>

#include "gfx/token_reader.h"

constinit BitmapFont mainFont;

float BitmapFont::glyphWidth(int cell) const {
    if (cell < 0 || cell >= static_cast<int>(glyphWidths.size())) return 0;
    return glyphWidths[cell];
}

void BitmapFont::loadGlyphWidths(const std::string& fileName) {
    std::fill(glyphWidths.begin(), glyphWidths.end(), 0.0f);
    TokenReader reader;
    if (!reader.open(fileName)) return;
    float width;
    // The count runs on past the table's end, so surplus numbers are read and dropped.
    for (size_t cell = 0; reader.hasMore() && reader.readFloat(width); ++cell)
        if (cell < glyphWidths.size()) glyphWidths[cell] = width;
}

float BitmapFont::textWidth(const std::string& text, float cellWidth_) const {
    float width = 0;
    for (unsigned char c : text)
        width += cellWidth_ * glyphWidth(glyphIndex(c));
    return width;
}

bool BitmapFont::alignedX(const std::string& text, float x, float cellWidth_, int align,
                          float& out) const {
    switch (align) {
    case 1:
        out = x;
        return true;
    case 2:
        out = x - textWidth(text, cellWidth_);
        return true;
    // A text 40 pixels wide centred on x = 100 starts at 80.
    case 3:
        out = x - textWidth(text, cellWidth_) / 2;
        return true;
    default:
        return false;
    }
}

void BitmapFont::layoutText(const std::string& text, float x, float y, float cellWidth_,
                            float cellHeight_, D3DCOLOR colour,
                            std::vector<ScreenVertex>& out) const {
    out.clear();
    float advance = 0;
    for (unsigned char c : text) {
        int cell = glyphIndex(c);
        float w = glyphWidth(cell);
        // With 16 columns, "A" (code 65) is cell 33: column 1, row 2.
        int column = columns > 0 ? cell % columns : 0;
        int row = columns > 0 ? cell / columns : 0;
        float left = x + advance, right = left + cellWidth_ * w;
        float top = y, bottom = y + cellHeight_;
        float uLeft = static_cast<float>(column) / columns;
        float uRight = uLeft + w / columns;
        // The top 6 % of the cell is left out: row 2 of 7 spans 2.06/7 to 3/7.
        float vTop = (row + 0.06f) / rows, vBottom = (row + 1.0f) / rows;
        ScreenVertex a{left, bottom, -2.0f, 1.0f, colour, uLeft, vBottom};
        ScreenVertex b{left, top, -2.0f, 1.0f, colour, uLeft, vTop};
        ScreenVertex cc{right, bottom, -2.0f, 1.0f, colour, uRight, vBottom};
        ScreenVertex d{right, top, -2.0f, 1.0f, colour, uRight, vTop};
        out.insert(out.end(), {a, b, cc, b, d, cc});
        advance += cellWidth_ * w;
    }
}
