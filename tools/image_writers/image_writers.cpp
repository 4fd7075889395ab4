/*
 * Encodes ARGB pictures as BMP, TGA, PNG or JPEG bytes in memory, and writes bytes to disk as a
 * separate step. BMP and TGA are laid out by hand from the little-endian helpers and the channel
 * shifts, while PNG and JPEG hand rows from rowBytes to libpng and libjpeg. Pictures are stored
 * top row first, so the bottom-up formats read their rows in reverse.
 */
#include "image_writers.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace image_writers {

namespace {

// Shifts of 24, 16, 8 and 0 pick alpha, red, green and blue; the cast drops the bits above.
uint8_t channel(uint32_t p, int shift) {
    return static_cast<uint8_t>(p >> shift);
}

// The picture's rows as RGB or RGBA bytes, one row at a time.
void rowBytes(const Picture& picture, uint32_t y, bool withAlpha, std::vector<uint8_t>& row) {
    row.clear();
    for (uint32_t x = 0; x < picture.width; ++x) {
        uint32_t p = picture.at(x, y);
        row.insert(row.end(), {channel(p, 16), channel(p, 8), channel(p, 0)});
        if (withAlpha) row.push_back(channel(p, 24));
    }
}

} // namespace

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// At 8 bits the picture may hold at most 256 different words, since a pixel is stored as a
// one-byte palette index. Alpha counts in the comparison, so two pixels that differ only there
// take two entries.
Bytes bmp(const Picture& picture, int bits, bool topDown) {
    if (bits != 8 && bits != 24 && bits != 32)
        throw std::invalid_argument("BMP depth must be 8, 24 or 32");
    std::vector<uint32_t> palette;
    if (bits == 8)
        for (uint32_t p : picture.argb)
            if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    // Rounds the row up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which gives 12
    // bytes, 3 of them padding.
    uint32_t stride = (picture.width * bits + 31) / 32 * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry; two colours give 62.
    uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    Bytes b = {'B', 'M'};
    put32(b, offset + stride * picture.height);
    put32(b, 0);
    put32(b, offset);
    put32(b, 40); // BITMAPINFOHEADER
    put32(b, picture.width);
    // A negative height tells readers that the top row comes first.
    put32(b,
          topDown ? static_cast<uint32_t>(-static_cast<int32_t>(picture.height)) : picture.height);
    put16(b, 1);
    put16(b, static_cast<uint32_t>(bits));
    put32(b, 0); // uncompressed
    put32(b, stride * picture.height);
    put32(b, 2835); // 72 dpi
    put32(b, 2835);
    put32(b, static_cast<uint32_t>(palette.size()));
    put32(b, 0);
    for (uint32_t p : palette)
        put32(b, p & 0xffffff);
    for (uint32_t row = 0; row < picture.height; ++row) {
        uint32_t y = topDown ? row : picture.height - 1 - row;
        size_t start = b.size();
        for (uint32_t x = 0; x < picture.width; ++x) {
            uint32_t p = picture.at(x, y);
            if (bits == 8) {
                b.push_back(static_cast<uint8_t>(std::find(palette.begin(), palette.end(), p) -
                                                 palette.begin()));
            } else {
                b.insert(b.end(), {channel(p, 0), channel(p, 8), channel(p, 16)});
                if (bits == 32) b.push_back(channel(p, 24));
            }
        }
        // Fills the row with zeros up to the stride.
        b.resize(start + stride, 0);
    }
    return b;
}

// The zeros stand for no image ID, no colour map and an origin at 0, 0. The last byte holds the
// number of alpha bits and, as 0x20, the flag for a top origin; the header is 18 bytes in all.
Bytes tgaHeader(int type, uint32_t width, uint32_t height, int bits, bool topOrigin) {
    Bytes b = {0, 0, static_cast<uint8_t>(type), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, width);
    put16(b, height);
    b.push_back(static_cast<uint8_t>(bits));
    b.push_back(static_cast<uint8_t>((bits == 32 ? 8 : 0) | (topOrigin ? 0x20 : 0)));
    return b;
}

void tgaPixel(Bytes& b, uint32_t p, int bits) {
    if (bits == 8) {
        b.push_back(channel(p, 16));
        return;
    }
    b.insert(b.end(), {channel(p, 0), channel(p, 8), channel(p, 16)});
    if (bits == 32) b.push_back(channel(p, 24));
}

// The row order has to agree with the origin flag in the header, or the picture appears upside
// down.
Bytes tga(const Picture& picture, int bits, bool topOrigin) {
    if (bits != 8 && bits != 24 && bits != 32)
        throw std::invalid_argument("TGA depth must be 8, 24 or 32");
    Bytes b = tgaHeader(bits == 8 ? 3 : 2, picture.width, picture.height, bits, topOrigin);
    for (uint32_t row = 0; row < picture.height; ++row)
        for (uint32_t x = 0; x < picture.width; ++x)
            tgaPixel(b, picture.at(x, topOrigin ? row : picture.height - 1 - row), bits);
    return b;
}

Bytes png(const Picture& picture, bool withAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    std::vector<uint8_t> row;
    // libpng reports errors by jumping back here, where its structures are freed and the failure
    // becomes an exception. The two vectors are declared before this point, so the jump does not
    // skip their destructors.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            // The I/O pointer is the output vector given to png_set_write_fn; each block is
            // appended to it.
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6); // 9 takes several times longer for a few per cent
    png_write_info(png, info);
    for (uint32_t y = 0; y < picture.height; ++y) {
        rowBytes(picture, y, withAlpha, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes jpeg(const Picture& picture, int quality) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and enlarges it as needed; it stays ours to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = picture.width;
    cinfo.image_height = picture.height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first, and they include a
    // quality, so the wanted one is set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row;
    // jpeg_write_scanlines advances next_scanline, which drives the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        rowBytes(picture, cinfo.next_scanline, false, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only once compression has finished. Destroying the compressor does
    // not release the buffer, hence the free below.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::error_code error;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // An error here is not looked at, because opening the file then fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result also
    // shows errors that appear only when the last buffered bytes go out.
    return std::fclose(f) == 0 && ok;
}

} // namespace image_writers
