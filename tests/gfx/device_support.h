// Small image files for the drawing tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
