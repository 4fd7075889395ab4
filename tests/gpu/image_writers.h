// Writers of small image files for the decoder tests: each turns a picture
// into the bytes of one file layout.
#pragma once

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gpu/image.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;

// Low byte first, as the bitmap, Targa and DDS layouts need; bits above the low 16 are dropped.
inline void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// Pixels are 0xAARRGGBB, top row first. The caller must pass width * height of them, since nothing
// here checks the count, and hasAlpha keeps the default that Image gives it.
inline gpu::Image picture(UINT width, UINT height, std::vector<uint32_t> pixels) {
    gpu::Image image;
    image.width = width;
    image.height = height;
    image.pixels = std::move(pixels);
    return image;
}

// Shifts 0, 8, 16 and 24 pick blue, green, red and alpha; the cast drops the bits above.
inline uint8_t channel(uint32_t p, int shift) {
    return uint8_t(p >> shift);
}

// Bitmap of 8 (palette of the picture's colours), 24 or 32 bits.
inline Bytes bmp(const gpu::Image& image, int bits, bool topDown = false) {
    // Colours enter in order of first appearance and are compared with their alpha. Indices are
    // single bytes, so an 8-bit picture may have at most 256 different pixel values.
    std::vector<uint32_t> palette;
    if (bits == 8)
        for (uint32_t p : image.pixels)
            if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    // Rows are padded to whole 4-byte units: three pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, so 12 bytes.
    uint32_t stride = (image.width * bits + 31) / 32 * 4;
    // Texels start after the 14-byte file header, the 40-byte info header and the palette: at 54
    // without a palette, at 62 with two colours.
    uint32_t offset = 14 + 40 + uint32_t(palette.size()) * 4;
    Bytes b = {'B', 'M'};
    put32(b, offset + stride * image.height);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, image.width);
    // A negative height is how a bitmap says that its first stored row is the top one.
    put32(b, topDown ? uint32_t(-int32_t(image.height)) : image.height);
    put16(b, 1);
    put16(b, bits);
    put32(b, 0); // uncompressed
    put32(b, 0);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, uint32_t(palette.size()));
    put32(b, 0);
    for (uint32_t p : palette)
        put32(b, p & 0xffffff);
    for (UINT row = 0; row < image.height; ++row) {
        // Without topDown the bottom row is stored first, so stored row 0 of a picture 3 high is y
        // = 2.
        UINT y = topDown ? row : image.height - 1 - row;
        size_t start = b.size();
        for (UINT x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            if (bits == 8) {
                b.push_back(
                    uint8_t(std::find(palette.begin(), palette.end(), p) - palette.begin()));
            } else {
                b.insert(b.end(), {channel(p, 0), channel(p, 8), channel(p, 16)});
                if (bits == 32) b.push_back(channel(p, 24));
            }
        }
        // Fills the row with zeros up to the stride; one 24-bit pixel takes 3 bytes and gets 1 of
        // padding.
        b.resize(start + stride, 0);
    }
    return b;
}

// Targa header for an uncompressed or encoded image; pixels follow.
inline Bytes tgaHeader(int type, UINT width, UINT height, int bits, bool topOrigin) {
    // These 12 bytes cover everything before the width: no id text, no colour map and an origin of
    // 0, 0. With the six bytes added below, the header is 18 bytes long.
    Bytes b = {0, 0, uint8_t(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, width);
    put16(b, height);
    b.push_back(uint8_t(bits));
    // The low bits give the number of alpha bits per pixel, and 0x20 marks the first stored row as
    // the top one.
    b.push_back(uint8_t((bits == 32 ? 8 : 0) | (topOrigin ? 0x20 : 0)));
    return b;
}

// Stores blue, green, red and, for 32 bits, alpha. Grey takes the red channel alone, so a test
// picture for it should have equal channels if it is to compare equal after decoding.
inline void tgaPixel(Bytes& b, uint32_t p, int bits) {
    if (bits == 8) {
        b.push_back(channel(p, 16));
        return;
    }
    b.insert(b.end(), {channel(p, 0), channel(p, 8), channel(p, 16)});
    if (bits == 32) b.push_back(channel(p, 24));
}

// Uncompressed true colour (type 2, 24 or 32 bits) or grey (type 3, the red channel).
inline Bytes tga(const gpu::Image& image, int bits, bool topOrigin) {
    Bytes b = tgaHeader(bits == 8 ? 3 : 2, image.width, image.height, bits, topOrigin);
    for (UINT row = 0; row < image.height; ++row)
        for (UINT x = 0; x < image.width; ++x)
            tgaPixel(b, image.at(x, topOrigin ? row : image.height - 1 - row), bits);
    return b;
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
    // The list must have exactly four masks, for red, green, blue and alpha. They complete the
    // 32-byte pixel format, and a different count would shift the texels away from byte 128 (4 of
    // magic and 124 of header).
    for (uint32_t m : masks)
        put32(b, m);
    put32(b, 0x1000);
    for (int i = 0; i < 4; ++i)
        put32(b, 0);
    return b;
}

inline Bytes png(const gpu::Image& image, bool alpha) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = image.width;
    info.height = image.height;
    info.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Holds three bytes per pixel without alpha and four with it, matching info.format; the row
    // stride of 0 passed below tells libpng that the rows are packed without gaps.
    Bytes rgba;
    for (uint32_t p : image.pixels) {
        rgba.insert(rgba.end(), {channel(p, 16), channel(p, 8), channel(p, 0)});
        if (alpha) rgba.push_back(channel(p, 24));
    }
    png_alloc_size_t size = 0;
    // With no buffer, the call only reports the size needed. The second call encodes into a buffer
    // of that size and sets size to the bytes really written, to which the vector is then trimmed.
    png_image_write_to_memory(&info, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes b(size);
    png_image_write_to_memory(&info, b.data(), &size, 0, rgba.data(), 0, nullptr);
    b.resize(size);
    return b;
}

inline Bytes jpeg(const gpu::Image& image) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard handler ends the process on a fatal error.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = image.width;
    c.image_height = image.height;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    // JPEG loses detail even at quality 100, so a decoded picture should be compared with a
    // tolerance. Alpha is not stored at all.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(image.width * 3);
    for (UINT y = 0; y < image.height; ++y) {
        for (UINT x = 0; x < image.width; ++x) {
            uint32_t p = image.at(x, y);
            row[3 * x] = channel(p, 16);
            row[3 * x + 1] = channel(p, 8);
            row[3 * x + 2] = channel(p, 0);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The library allocates the output and sets out and size for good only in
    // jpeg_finish_compress. The bytes are copied into the vector before the buffer is freed, which
    // is the caller's duty with jpeg_mem_dest.
    Bytes b(out, out + size);
    std::free(out);
    return b;
}

// Writes bytes to a file; false on failure.
inline bool writeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // An empty vector may have a null data pointer, so fwrite is skipped and an empty file counts
    // as success.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write. Its result counts too, because
    // buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace imagetest
