// Writers of image files from ARGB pictures (32-bit words 0xAARRGGBB, top row
// first): the data generator's textures, the tests' images and the
// benchmarks'. Formats without alpha drop it; a caller that wants the colour
// laid over black multiplies it in first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_writers {

using Bytes = std::vector<uint8_t>;

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb; // width x height words, top row first

    uint32_t at(uint32_t x, uint32_t y) const { return argb[size_t(y) * width + x]; }
};

// Little-endian 16- and 32-bit values appended to `b`.
void put16(Bytes& b, uint32_t v);
void put32(Bytes& b, uint32_t v);

// Uncompressed bitmap of 8 (a palette of the picture's colours), 24 or 32
// bits, rows bottom-up unless topDown, padded to four bytes.
Bytes bmp(const Picture& picture, int bits = 24, bool topDown = false);

// Targa header of `type` (2 true colour, 3 grey, 10 and 11 their run-length
// forms); the pixels follow.
Bytes tgaHeader(int type, uint32_t width, uint32_t height, int bits, bool topOrigin);
// One pixel as targa stores it: blue, green, red (and alpha at 32 bits), or
// at 8 bits the red channel as grey.
void tgaPixel(Bytes& b, uint32_t argb, int bits);
// Uncompressed true colour (24 or 32 bits) or grey (8 bits, the red channel).
Bytes tga(const Picture& picture, int bits = 32, bool topOrigin = false);

// Eight bits per channel, RGB or RGBA, at zlib's usual compression (level 6).
Bytes png(const Picture& picture, bool withAlpha);

Bytes jpeg(const Picture& picture, int quality);

// Writes the bytes to `path`, making its folders; false on failure.
bool writeFile(const std::string& path, const Bytes& bytes);

} // namespace image_writers
