#include "image_files.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <stdexcept>

#include "vec.h"

uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

namespace {

struct Rgb8 {
    uint8_t r, g, b;
};

Rgb8 overBlack(const Rgba& c) {
    return {toByte(c.r * c.a), toByte(c.g * c.a), toByte(c.b * c.a)};
}

void put16(Bytes& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

Bytes encodeTga(const Image& img, int bits) {
    if (bits != 24 && bits != 32) throw std::invalid_argument("TGA depth must be 24 or 32");
    Bytes out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(out, img.width());
    put16(out, img.height());
    out.push_back(static_cast<uint8_t>(bits));
    out.push_back(bits == 32 ? 8 : 0); // alpha bits, bottom-left origin
    for (int y = img.height() - 1; y >= 0; --y)
        for (int x = 0; x < img.width(); ++x) {
            const Rgba& c = img.at(x, y);
            if (bits == 32) {
                out.insert(out.end(), {toByte(c.b), toByte(c.g), toByte(c.r), toByte(c.a)});
            } else {
                Rgb8 p = overBlack(c);
                out.insert(out.end(), {p.b, p.g, p.r});
            }
        }
    return out;
}

Bytes encodeBmp(const Image& img) {
    uint32_t rowBytes = (img.width() * 3 + 3) & ~3u;
    uint32_t dataSize = rowBytes * img.height();
    Bytes out = {'B', 'M'};
    put32(out, 54 + dataSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40); // BITMAPINFOHEADER
    put32(out, img.width());
    put32(out, img.height());
    put16(out, 1);
    put16(out, 24);
    put32(out, 0); // no compression
    put32(out, dataSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (int y = img.height() - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < img.width(); ++x) {
            Rgb8 p = overBlack(img.at(x, y));
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.resize(start + rowBytes, 0);
    }
    return out;
}

Bytes encodePng(const Image& img, bool withAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    std::vector<uint8_t> row(static_cast<size_t>(img.width()) * (withAlpha ? 4 : 3));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, img.width(), img.height(), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6); // 9 is several times slower for a few per cent
    png_write_info(png, info);
    for (int y = 0; y < img.height(); ++y) {
        uint8_t* p = row.data();
        for (int x = 0; x < img.width(); ++x) {
            const Rgba& c = img.at(x, y);
            if (withAlpha) {
                *p++ = toByte(c.r), *p++ = toByte(c.g), *p++ = toByte(c.b), *p++ = toByte(c.a);
            } else {
                Rgb8 q = overBlack(c);
                *p++ = q.r, *p++ = q.g, *p++ = q.b;
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeJpeg(const Image& img, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = img.width();
    cinfo.image_height = img.height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(img.width()) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < img.width(); ++x) {
            Rgb8 p = overBlack(img.at(x, y));
            row[x * 3] = p.r, row[x * 3 + 1] = p.g, row[x * 3 + 2] = p.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}
