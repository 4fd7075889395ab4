#include "preview_levels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "image_files.h"
#include "level_maps.h"
#include "raster.h"
#include "text.h"
#include "world/level_format.h"

namespace {

struct Grid {
    int rows = 0, columns = 0;
    std::vector<int> codes; // row x columns + column
};

// Expects the two sizes and then rows x columns codes. On false the grid may be half filled, so
// the caller must drop it.
bool readGrid(const std::string& text, Grid& g) {
    std::istringstream in(text);
    // The size is checked before the vector is allocated, so a bad header cannot decide how much
    // memory is taken.
    if (!(in >> g.rows >> g.columns) || !level_format::isValidGridSize(g.rows, g.columns))
        return false;
    g.codes.assign(g.rows * g.columns, 0);
    for (int i = 0; i < g.rows * g.columns; ++i) {
        int r, c, code;
        if (!(in >> code)) return false;
        // The format decides which cell the i-th code belongs to; i itself must not be used as the
        // index into codes.
        level_format::gridCellOfToken(i, g.rows, g.columns, r, c);
        g.codes[r * g.columns + c] = code;
    }
    return true;
}

Paint fill(uint32_t rgb) {
    return solid(hex(rgb));
}

// One cell of the map at (x, y), `s` pixels wide.
void drawCell(Image& img, float x, float y, float s, int code) {
    const float m = s / 2;
    // The radius is a fraction of the cell width, so 0.5 touches the sides of the cell.
    auto disc = [&](uint32_t rgb, float r) { fillCircle(img, x + m, y + m, s * r, fill(rgb)); };
    // The inset is a fraction taken from each side: 0.1 in a 20 pixel cell leaves a square of 16.
    auto square = [&](uint32_t rgb, float inset) {
        fillRect(img, x + s * inset, y + s * inset, x + s * (1 - inset), y + s * (1 - inset),
                 fill(rgb));
    };
    // Painted first, under everything else, so a code that matches no branch below shows as bare
    // floor.
    square(0x2c2a28, 0); // floor
    if (code == 0)
        disc(0xf0e070, 0.14f);
    else if (code == 1)
        square(0x586a88, 0);
    else if (code == 2)
        square(0xa87038, 0.08f);
    else if (code == 3)
        square(0x404040, 0.1f);
    else if (code == 4)
        square(0xe04020, 0.12f);
    else if (code == 5 || code == 6)
        disc(code == 5 ? 0x303030 : 0x703030, 0.38f);
    else if (code >= 11 && code <= 20)
        disc(0x40d0ff, 0.42f);
    else if (code == 31)
        fillRect(img, x, y + m - s * 0.12f, x + s, y + m + s * 0.12f, fill(0xffff40));
    else if (code == 32)
        fillRect(img, x + m - s * 0.12f, y, x + m + s * 0.12f, y + s, fill(0xffff40));
    else if (code == 33 || code == 34)
        disc(0xa0e0ff, 0.3f);
    else if (code >= 51 && code <= 53)
        disc(0x4060ff, 0.3f);
    else if (code == 54 || code == 55)
        square(code == 54 ? 0x9060c0 : 0xc060e0, 0.2f);
    else if (code >= 56 && code <= 60)
        square(0x901818, 0.1f);
    else if (code >= 61 && code <= 64)
        square(0xff9020, 0.1f);
    else if (code == 65 || code == 66)
        square(0xc0a060, 0.3f);
    else if (code >= 67 && code <= 70)
        square(0xff6090, 0.3f);
    else if (code >= 71 && code <= 75)
        square(0x309030, 0.1f);
    else if (code >= 80 && code <= 89)
        disc(0xe03030 + 0x002010 * (code - 80), 0.4f);
    else if (code == 90)
        disc(0xff30ff, 0.5f);
    else if (code >= 96 && code <= 99)
        disc(0x40ff60, 0.45f);
}

// Rows run from left to right and columns from bottom to top, so the picture is rows wide and
// columns high. A grid of 3 rows and 2 columns at cell 10 gives 30 x 20 pixels, with column 0 in
// the lower band at y = 10.
Image mapPicture(const Grid& g, int cell) {
    Image img(g.rows * cell, g.columns * cell);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
            drawCell(img, static_cast<float>(r * cell),
                     static_cast<float>((g.columns - 1 - c) * cell), static_cast<float>(cell),
                     g.codes[r * g.columns + c]);
    return img;
}

} // namespace

void writeLevelMaps(const std::map<std::string, std::string>& texts, const std::string& folder) {
    std::vector<std::pair<int, Grid>> grids;
    for (int n = 1; n <= 99; ++n) {
        auto it = texts.find("cfg/level" + std::to_string(n) + ".lev");
        Grid g;
        if (it != texts.end() && readGrid(it->second, g)) grids.push_back({n, g});
    }
    if (grids.empty()) return;
    Typeface face(Typeface::findDejaVuSans(false));
    const int box = 400, captionHeight = 20, columns = 4;
    int rows = (static_cast<int>(grids.size()) + columns - 1) / columns;
    Image sheet(columns * box, rows * (box + captionHeight), hex(0x181818));
    for (size_t i = 0; i < grids.size(); ++i) {
        const auto& [n, g] = grids[i];
        int cell = std::max(2, (box - 16) / std::max(g.rows, g.columns));
        Image map = mapPicture(g, cell);
        int x = static_cast<int>(i % columns) * box,
            y = static_cast<int>(i / columns) * (box + captionHeight);
        drawImage(sheet, map, x + (box - map.width()) / 2, y + (box - map.height()) / 2);
        std::string caption = std::to_string(n) + ". ";
        for (const LevelMap& m : levelMaps())
            if (m.number == n) caption += m.title + "   ";
        caption += std::to_string(g.rows) + " x " + std::to_string(g.columns);
        face.drawCentred(sheet, caption, x + box / 2.0f, y + box + 14.0f, 13, solid(hex(0xd0d0d0)));
    }
    std::filesystem::create_directories(folder);
    Bytes png = encodePng(sheet, false);
    std::ofstream(std::filesystem::path(folder) / "levels.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}
