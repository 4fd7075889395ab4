// The bitmap font: 95 printable characters in 16 x 7 cells of 32 x 256/7
// pixels, white glyphs in the alpha channel with a thin dark rim, each
// starting at its cell's left edge; font_size.dat holds each glyph's width as a
// fraction of the cell.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art.h"

namespace {

constexpr int kColumns = 16, kRows = 7;
constexpr int kCellWidth = 32;
constexpr float kCellHeight = 256.0f / kRows;
constexpr float kPixelSize = 25;
constexpr float kBaseline = 27.5f; // from the cell top; the top 6% is not drawn
constexpr int kRim = 1;

} // namespace

void writeFont(DataTree& tree, Typeface& face) {
    Image atlas(kColumns * kCellWidth, 256, hex(0xffffff, 0));
    std::string widths;
    for (int code = 32; code < 127; ++code) {
        int cell = code - 32;
        int col = cell % kColumns, row = cell / kColumns;
        float size = kPixelSize;
        Typeface::Glyph g = face.glyph(static_cast<char32_t>(code), size);
        // Shrink the rare glyph that would not fit its cell.
        while (std::max<float>(g.advance, g.width + std::max(0, g.left)) + 2 * kRim + 1 >
                   kCellWidth &&
               size > 12) {
            size -= 1;
            g = face.glyph(static_cast<char32_t>(code), size);
        }
        int penX = col * kCellWidth + kRim + std::max(0, -g.left);
        int top = static_cast<int>(row * kCellHeight + kBaseline) - g.top;
        // The rim first: dark, soft, one pixel around the glyph.
        for (int y = -kRim; y < g.height + kRim; ++y)
            for (int x = -kRim; x < g.width + kRim; ++x) {
                float cover = 0;
                for (int dy = -kRim; dy <= kRim; ++dy)
                    for (int dx = -kRim; dx <= kRim; ++dx) {
                        int sx = x + dx, sy = y + dy;
                        if (sx >= 0 && sy >= 0 && sx < g.width && sy < g.height)
                            cover = std::max(cover, g.coverage[sy * g.width + sx] / 255.0f);
                    }
                if (cover > 0)
                    blendPixel(atlas, penX + g.left + x, top + y, hex(0x000000, 0.7f), cover);
            }
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                float cover = g.coverage[y * g.width + x] / 255.0f;
                if (cover > 0) blendPixel(atlas, penX + g.left + x, top + y, hex(0xffffff), cover);
            }
        // Room for the advance and for any part of the glyph (and its rim) beyond it.
        float right = std::max<float>(g.advance, g.left + g.width + kRim);
        float width = std::min<float>(kCellWidth, std::ceil(right + kRim + std::max(0, -g.left)));
        char line[32];
        std::snprintf(line, sizeof line, "%.6f\n", width / kCellWidth);
        widths += line;
    }
    tree.writeImage("textures/font.tga", atlas);
    tree.writeText("font_size.dat", widths);
}
