// Image files decoded into plain ARGB pictures, apart from any device so
// that the decoders can be used and tested on their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bytes.h"
#include "platform/gpu/d3dx8.h"

namespace gpu {

// A picture as ARGB words (D3DCOLOR layout), top row first.
struct Image {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;
    bool hasAlpha = false;                 // the file stores an alpha channel
    D3DFORMAT fileFormat = D3DFMT_UNKNOWN; // how the file stores its texels
    UINT fileMipLevels = 1;                // levels the file carries (only DDS has more)
    D3DXIMAGE_FILEFORMAT fileType = D3DXIFF_BMP;

    uint32_t& at(UINT x, UINT y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }
};

// Pictures larger than this on either side are refused.
constexpr UINT MAX_IMAGE_SIDE = 8192;

// Sets the size and allocates the pixels; false when a side is 0 or too large.
bool allocateImage(Image& image, UINT width, UINT height);

// Decodes BMP, TGA, PNG, JPEG or DDS bytes, recognised by their content (a
// file that matches no signature is read as TGA, which has none). Every
// header field is checked against the data; false for anything unreadable.
bool decodeImage(const uint8_t* data, size_t size, Image& out);

bool decodeBmp(const uint8_t* data, size_t size, Image& out);
bool decodeTga(const uint8_t* data, size_t size, Image& out);
bool decodePng(const uint8_t* data, size_t size, Image& out);
bool decodeJpeg(const uint8_t* data, size_t size, Image& out);
bool decodeDds(const uint8_t* data, size_t size, Image& out);

constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// The channel that `mask` selects from `value`, scaled to 0..255; 0 for an
// empty mask.
uint32_t maskedChannel(uint32_t value, uint32_t mask);

} // namespace gpu
