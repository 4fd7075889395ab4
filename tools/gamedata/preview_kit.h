// Helpers of the previews: contact sheets, thumbnails, PNG output and the
// game's bitmap font set as the game sets it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image_files.h"
#include "text.h"

namespace preview_kit {

inline Image checker(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = ((x / 8 + y / 8) % 2) ? hex(0x505058) : hex(0x383840);
    return img;
}

// Cells of `cell` pixels with a caption under each.
class Sheet {
  public:
    // The row count rounds up: 9 pictures in 4 columns give (9 + 3) / 4 = 3 rows, each 16 pixels
    // taller than a cell to hold the caption. The typeface is held by reference and must outlive
    // the sheet.
    Sheet(int columns, int count, int cell, Typeface& face)
        : columns_(columns), cell_(cell), face_(face),
          img_(columns * cell, ((count + columns - 1) / columns) * (cell + 16), hex(0x202024)) {}
    // Cells fill from left to right, then down. A picture larger than the cell gets a negative
    // offset and spills over its neighbours, so shrink it first, as thumbnail() does.
    void put(int index, const Image& picture, const std::string& caption) {
        int x = (index % columns_) * cell_, y = (index / columns_) * (cell_ + 16);
        drawImage(img_, picture, x + (cell_ - picture.width()) / 2,
                  y + (cell_ - picture.height()) / 2);
        std::string c = caption.size() > 22 ? caption.substr(0, 22) : caption;
        face_.drawCentred(img_, c, x + cell_ / 2.0f, y + cell_ + 12, 10, solid(hex(0xd0d0d0)));
    }
    const Image& image() const { return img_; }

  private:
    int columns_, cell_;
    Typeface& face_;
    Image img_;
};

// An image without pixels is skipped before the folder is made. The folder must exist before the
// stream opens, since a file stream creates no directories.
inline void save(const std::string& folder, const std::string& name, const Image& img) {
    if (img.width() == 0 || img.height() == 0) return;
    std::filesystem::create_directories(folder);
    Bytes png = encodePng(img, false);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// An image fitted into a square on a checkerboard (to show its alpha).
inline Image thumbnail(const Image& src, int size) {
    // The cap at 1 keeps small pictures at their own size. A 200 x 100 source with size 100 gets k
    // = 0.5 and comes out 100 x 50, so the result is not padded to a square.
    float k = std::min(1.0f, static_cast<float>(size) / std::max(src.width(), src.height()));
    // A thin strip would round down to nothing: 1000 x 4 at k = 0.1 has a height of 0.4, which is
    // raised to 1.
    int w = std::max(1, static_cast<int>(src.width() * k)),
        h = std::max(1, static_cast<int>(src.height() * k));
    Image out = checker(w, h);
    drawImage(out, k < 1 ? resized(src, w, h) : src, 0, 0);
    return out;
}

// The game's bitmap font: cells of 16 x 7, widths as fractions of a cell.
struct GameFont {
    // Held by reference, so the atlas must outlive the font.
    const Image& atlas;
    // Indexed by character code minus 32, so it needs at least 95 entries.
    std::vector<float> widths;

    float width(const std::string& text, float cell) const {
        float w = 0;
        for (unsigned char c : text)
            w += cell * widths[c >= 32 && c < 127 ? c - 32 : 31];
        return w;
    }
    // Align 1 left, 2 right, 3 centred; a shadow copy in (100, 0, 100) first.
    void draw(Image& page, const std::string& text, float x, float y, float cell, Rgba colour,
              int align, float shadow) const {
        // Alignment becomes a left edge here, before the shadow is drawn, so both runs start from
        // the same place.
        if (align == 2) x -= width(text, cell);
        if (align == 3) x -= width(text, cell) / 2;
        if (shadow != 0) drawRun(page, text, x + shadow, y + shadow, cell, hex(0x640064, colour.a));
        drawRun(page, text, x, y, cell, colour);
    }
    void drawRun(Image& page, const std::string& text, float x, float y, float cell,
                 Rgba colour) const {
        for (unsigned char ch : text) {
            // 'A' is 65, so g = 33, column 1 of row 2. Codes outside 32..126 show glyph 31, the
            // question mark, and width() makes the same choice so that alignment agrees.
            int g = ch >= 32 && ch < 127 ? ch - 32 : 31, col = g % 16, row = g / 16;
            float gw = widths[g];
            for (int py = 0; py < static_cast<int>(cell); ++py)
                for (int px = 0; px < static_cast<int>(cell * gw); ++px) {
                    float u = (col + gw * (px + 0.5f) / (cell * gw)) / 16;
                    float v = (row + 0.06f + 0.94f * (py + 0.5f) / cell) / 7;
                    Rgba t = atlas.sample(u, v);
                    Rgba c = {t.r * colour.r, t.g * colour.g, t.b * colour.b, t.a * colour.a};
                    // Only the pixel position is truncated. The pen x keeps its fraction, so
                    // rounding does not build up along the text.
                    blendPixel(page, static_cast<int>(x) + px, static_cast<int>(y) + py, c, 1);
                }
            x += cell * gw;
        }
    }
};

} // namespace preview_kit
