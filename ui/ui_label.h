// A line of text drawn with the bitmap font: screen text, or the caption of
// an element.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"
#include "gfx/bitmap_font.h"

enum UiAlignment : int32_t {
    UI_ALIGN_LEFT = 1,   // the anchor is the left end
    UI_ALIGN_RIGHT = 2,  // the anchor is the right end
    UI_ALIGN_CENTRE = 3, // the anchor is the middle
};

class UiLabel {
  public:
    uint8_t visible = 1; // drawn only while set
    std::string text;
    Vec3 position;    // anchor in virtual units (by alignment), top of the text
    Vec3 offset;      // a caption's anchor relative to its element's corner
    float size = 0;   // glyph cell width in virtual units
    float height = 0; // glyph cell height in virtual units
    Color4 colour;    // drawn now
    Color4 baseColour;
    int32_t alignment = UI_ALIGN_LEFT;
    uint8_t unplaced = 1; // a caption not yet placed by its element: its draw places it first
    BitmapFont* font = nullptr;

    UiLabel() = default;
    UiLabel(const std::string& text, float x, float y, float z, float size, float height, float red,
            float green, float blue, float alpha, int32_t alignment, BitmapFont& font);

    void set(const std::string& text, const Vec3& position, float size, float height,
             const Color4& colour, int32_t alignment, BitmapFont& font);
    void draw(IDirect3DDevice8* device);
};
