// Text drawn from a texture that holds a grid of glyph cells, with a table of
// glyph widths; two pre-transformed triangles per character, one draw call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/vertex_formats.h"
#include "platform/gpu/d3d8.h"

// Where and how drawTextAligned draws a text, in pixels.
struct TextDesc {
    float x = 0, y = 0; // the anchor: see align
    float cellWidth = 0, cellHeight = 0;
    Color4 colour{255, 255, 255, 255}; // 0..255 per channel
    DWORD srcBlend = D3DBLEND_SRCALPHA, destBlend = D3DBLEND_INVSRCALPHA;
    int align = 1; // 1 draws from x, 2 ends at x, 3 centres on x; other values draw nothing
    float shadowOffset = 0; // other than 0: a (100, 0, 100) copy this far right and down first
};

class BitmapFont {
  public:
    constexpr BitmapFont() { buildGlyphTable(); }

    std::string imageName; // in folder "textures"
    int32_t columns = 0;   // glyph cells per row of the image
    int32_t rows = 0;
    float cellWidth = 0, cellHeight = 0; // nominal cell size given at creation
    IDirect3DTexture8* texture = nullptr;
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    UINT vertexCapacity = 0; // vertices the buffer holds; grows for long texts
    uint8_t glyphTable[256] = {};
    std::vector<float> glyphWidths; // per cell, as a fraction of a cell

    // Cell g lies in column g mod columns and row g div columns, from the top.
    void create(const std::string& imageName, int columns, int rows, float cellWidth,
                float cellHeight, IDirect3DDevice8* device);
    // Width fractions of cell 0, 1, ... until the end of the file or the first
    // token that is not a number; the cells not read are 0.
    void loadGlyphWidths(const std::string& fileName);
    // Top-left corner at pixel (x, y); colours 0..255, blends D3DBLEND values.
    void drawText(const std::string& text, float x, float y, float cellWidth, float cellHeight,
                  float red, float green, float blue, float alpha, DWORD srcBlend, DWORD destBlend,
                  IDirect3DDevice8* device);
    void drawTextAligned(const std::string& text, const TextDesc& desc, IDirect3DDevice8* device);
    float textWidth(const std::string& text, float cellWidth) const;
    int glyphIndex(unsigned char code) const { return glyphTable[code]; }
    float glyphWidth(int cell) const;
    void release();
    // After a device reset: the buffer and the texture again, widths kept.
    void restore(IDirect3DDevice8* device);

    // Six vertices per character: triangles A B C and B D C of its cell.
    void layoutText(const std::string& text, float x, float y, float cellWidth, float cellHeight,
                    D3DCOLOR colour, std::vector<ScreenVertex>& out) const;
    // The x at which an aligned text starts; false for an unknown alignment.
    bool alignedX(const std::string& text, float x, float cellWidth, int align, float& out) const;

  private:
    // Printable ASCII maps to cells 0..94; every other code to the "?" glyph.
    constexpr void buildGlyphTable() {
        for (int code = 0; code < 256; ++code)
            glyphTable[code] = static_cast<uint8_t>(code >= 32 && code <= 126 ? code - 32 : 31);
    }
    void createDeviceObjects(IDirect3DDevice8* device, UINT capacity);
};

extern BitmapFont mainFont;

// mainFont made from "font.tga" (16 x 7 cells of 32 x 256/7) with the widths
// of "font_size.dat": the font's step of the application's create and full
// reload. Its restore and release steps are mainFont.restore(device) and
// mainFont.release().
void loadMainFont(IDirect3DDevice8* device);
