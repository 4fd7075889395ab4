// Image files for the tests and benchmarks, from the shared image writers:
// small textures written to disk, the decoder tests' files in memory and the
// DDS headers that only those tests write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "tools/image_writers/image_writers.h"

// Uncompressed 32-bit targa, ARGB pixels top row first, stored top row first.
inline void writeTga(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    image_writers::Picture picture{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   argb};
    image_writers::writeFile(path, image_writers::tga(picture, 32, true));
}

// Uncompressed 24-bit bitmap, ARGB pixels top row first (alpha dropped).
inline void writeBmp(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    image_writers::Picture picture{static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                   argb};
    image_writers::writeFile(path, image_writers::bmp(picture, 24));
}

// A one-colour image of 4 x 4 texels.
inline std::vector<uint32_t> solid(uint32_t argb) {
    return std::vector<uint32_t>(16, argb);
}

namespace imagetest {

using image_writers::Bytes;
using image_writers::put16;
using image_writers::put32;
using image_writers::tgaHeader;
using image_writers::tgaPixel;
using image_writers::writeFile;

inline gpu::Image picture(UINT width, UINT height, std::vector<uint32_t> pixels) {
    gpu::Image image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

inline image_writers::Picture written(const gpu::Image& image) {
    return {image.width, image.height, image.pixels};
}

// Bitmap of 8 (palette of the picture's colours), 24 or 32 bits.
inline Bytes bmp(const gpu::Image& image, int bits, bool topDown = false) {
    return image_writers::bmp(written(image), bits, topDown);
}

// Uncompressed true colour (type 2, 24 or 32 bits) or grey (type 3, the red channel).
inline Bytes tga(const gpu::Image& image, int bits, bool topOrigin) {
    return image_writers::tga(written(image), bits, topOrigin);
}

inline Bytes png(const gpu::Image& image, bool alpha) {
    return image_writers::png(written(image), alpha);
}

inline Bytes jpeg(const gpu::Image& image) {
    return image_writers::jpeg(written(image), 100);
}

// DDS header with pixel-format flags (0x4 compressed, 0x40 RGB, 0x1 alpha
// pixels, 0x2 alpha only, 0x20000 luminance), the texels follow.
inline Bytes ddsHeader(UINT width, UINT height, uint32_t flags, uint32_t fourCc, uint32_t bits = 0,
                       std::vector<uint32_t> masks = {0, 0, 0, 0}) {
    Bytes b = {'D', 'D', 'S', ' '};
    put32(b, 124);
    put32(b, 0x1007); // caps, height, width, pixel format
    put32(b, height);
    put32(b, width);
    for (int i = 0; i < 2 + 11 + 1; ++i)
        put32(b, 0); // pitch, depth, mips, reserved
    put32(b, 32);
    put32(b, flags);
    put32(b, fourCc);
    put32(b, bits);
    for (uint32_t m : masks)
        put32(b, m);
    put32(b, 0x1000);
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    return b;
}

} // namespace imagetest
