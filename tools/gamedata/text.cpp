/*
 * Loads a font file through FreeType, renders single characters to coverage bitmaps and blends
 * them into an image along a baseline. One face serves all calls, and its size is set again before
 * each use, so calls with different sizes can be mixed freely. Measuring and drawing add up the
 * same glyph advances, which is what makes centring come out right.
 */
#include "text.h"

#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdexcept>

Typeface::Typeface(const std::string& fontFile) {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(library_, fontFile.c_str(), 0, &face_)) {
        // The destructor does not run when a constructor throws, so the library is released by
        // hand.
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot open the font " + fontFile);
    }
}

Typeface::~Typeface() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

std::string Typeface::findDejaVuSans(bool bold) {
    namespace fs = std::filesystem;
    const std::string name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const char* folders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts",
                             "/usr/local/share/fonts"};
    for (const char* folder : folders) {
        // With an error code, a missing or unreadable folder moves the search on to the next one
        // instead of throwing.
        std::error_code ec;
        if (fs::exists(fs::path(folder) / name, ec)) return (fs::path(folder) / name).string();
        if (!fs::is_directory(folder, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name) return it->path().string();
    }
    throw std::runtime_error("font " + name +
                             " not found; install the Debian package fonts-dejavu-core");
}

Typeface::Glyph Typeface::glyph(char32_t code, float pixelSize) {
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 pixels becomes 800.
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize * 64), 72, 72);
    Glyph g;
    // A glyph that fails to load comes back empty with no advance, so it draws nothing and takes
    // no room.
    if (FT_Load_Char(face_, code, FT_LOAD_RENDER)) return g;
    // The next load overwrites this slot, so the bitmap is copied out, row by row because its
    // pitch can differ from its width.
    FT_GlyphSlot slot = face_->glyph;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = slot->advance.x / 64.0f;
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[y * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

float Typeface::ascender(float pixelSize) {
    FT_Set_Char_Size(face_, 0, static_cast<FT_F26Dot6>(pixelSize * 64), 72, 72);
    return face_->size->metrics.ascender / 64.0f;
}

// Each byte is taken as one character code from 0 to 255; unsigned char keeps codes above 127 from
// turning negative.
float Typeface::measure(const std::string& text, float pixelSize) {
    float w = 0;
    for (unsigned char c : text)
        w += glyph(c, pixelSize).advance;
    return w;
}

float Typeface::draw(Image& img, const std::string& text, float x, float baselineY, float pixelSize,
                     const Paint& paint) {
    for (unsigned char c : text) {
        Glyph g = glyph(c, pixelSize);
        // Only the bitmap's place is rounded; x keeps its fraction, so rounding errors do not
        // build up along the line. Image rows run downward, so with the baseline at 20 and a top
        // of 9 the bitmap starts in row 11.
        int ox = static_cast<int>(x + 0.5f) + g.left,
            oy = static_cast<int>(baselineY + 0.5f) - g.top;
        for (int y = 0; y < g.height; ++y)
            for (int gx = 0; gx < g.width; ++gx) {
                int px = ox + gx, py = oy + y;
                float cover = g.coverage[y * g.width + gx] / 255.0f;
                if (cover > 0) blendPixel(img, px, py, paint(px + 0.5f, py + 0.5f), cover);
            }
        x += g.advance;
    }
    return x;
}

void Typeface::drawCentred(Image& img, const std::string& text, float centreX, float baselineY,
                           float pixelSize, const Paint& paint) {
    draw(img, text, centreX - measure(text, pixelSize) / 2, baselineY, pixelSize, paint);
}
