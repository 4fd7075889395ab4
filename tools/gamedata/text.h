// Text drawn with FreeType from a font that Debian ships (DejaVu).
#pragma once

#include <string>
#include <vector>

#include "raster.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class Typeface {
  public:
    // Throws with a clear message when the font cannot be found or opened.
    explicit Typeface(const std::string& fontFile);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // The DejaVu Sans file of the given weight, searched in the usual font folders.
    static std::string findDejaVuSans(bool bold);

    struct Glyph {
        int width = 0, height = 0; // coverage bitmap size
        int left = 0, top = 0;     // bitmap offset from the pen, top above the baseline
        float advance = 0;         // pen advance in pixels
        std::vector<uint8_t> coverage;
    };
    Glyph glyph(char32_t code, float pixelSize);
    float ascender(float pixelSize);

    float measure(const std::string& text, float pixelSize);
    // Draws with the pen starting at x on the baseline y; answers the end x.
    float draw(Image& img, const std::string& text, float x, float baselineY, float pixelSize,
               const Paint& paint);
    // Centred on x.
    void drawCentred(Image& img, const std::string& text, float centreX, float baselineY,
                     float pixelSize, const Paint& paint);

  private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};
