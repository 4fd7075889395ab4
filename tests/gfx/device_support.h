// Small image files for the drawing tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Uncompressed 32-bit targa, top row first, ARGB pixels.
inline void makeParentFolder(const std::string& path) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, for which there is no folder to create.
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

// Writes an 18-byte header and then the pixels in the order given. The caller must pass width x
// height pixels, since the count is not checked.
inline void writeTga(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    makeParentFolder(path);
    std::string b(18, '\0');
    // Type 2 is uncompressed true colour.
    b[2] = 2;
    // Sizes are stored low byte first: 300 becomes 0x2c, 0x01.
    b[12] = static_cast<char>(width & 0xff);
    b[13] = static_cast<char>(width >> 8);
    b[14] = static_cast<char>(height & 0xff);
    b[15] = static_cast<char>(height >> 8);
    b[16] = 32;
    b[17] = 0x28; // top-left origin, 8 alpha bits
    // Taking the lowest byte first turns 0xAARRGGBB into blue, green, red, alpha, the order targa
    // expects.
    for (uint32_t p : argb)
        for (int shift : {0, 8, 16, 24})
            b.push_back(static_cast<char>(p >> shift & 0xff));
    std::ofstream(path, std::ios::binary) << b;
}

// Uncompressed 24-bit bitmap, ARGB pixels top row first (alpha dropped).
inline void writeBmp(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
    makeParentFolder(path);
    // Bitmap rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes, so the stride is 12.
    int stride = (width * 3 + 3) / 4 * 4;
    auto put32 = [](std::string& b, uint32_t v) {
        for (int shift : {0, 8, 16, 24})
            b.push_back(static_cast<char>(v >> shift & 0xff));
    };
    std::string b = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start there.
    put32(b, static_cast<uint32_t>(54 + stride * height));
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    // Two 16-bit fields in one write: 1 in the low half, 24 in the high half.
    put32(b, 1 | 24 << 16); // planes, bits
    // The rest of the info header is zero except for the two resolution fields, in pixels per
    // metre.
    for (int i = 0; i < 6; ++i)
        put32(b, i == 2 || i == 3 ? 2835 : 0);
    // A positive height means the bottom row comes first in the file.
    for (int row = height - 1; row >= 0; --row) {
        size_t start = b.size();
        for (int x = 0; x < width; ++x) {
            uint32_t p = argb[static_cast<size_t>(row * width + x)];
            for (int shift : {0, 8, 16})
                b.push_back(static_cast<char>(p >> shift & 0xff));
        }
        b.resize(start + static_cast<size_t>(stride), '\0');
    }
    std::ofstream(path, std::ios::binary) << b;
}

// A one-colour image of 4 x 4 texels.
inline std::vector<uint32_t> solid(uint32_t argb) {
    return std::vector<uint32_t>(16, argb);
}
