/*
 * Encodes an image by first packing it into 8-bit ARGB words with picture, then handing those to
 * the shared writer for the chosen format.
 */
#include "image_files.h"

#include <stdexcept>

#include "tools/image_writers/image_writers.h"
#include "vec.h"

uint8_t toByte(float v) {
    // Clamping first keeps the cast in range; adding 0.5 rounds, so 0.5 becomes 128 and 1 stays
    // 255.
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

namespace {

// The image as ARGB words: each channel rounded, or without alpha the colour
// laid over black.
image_writers::Picture picture(const Image& img, bool withAlpha) {
    image_writers::Picture p;
    p.width = static_cast<uint32_t>(img.width());
    p.height = static_cast<uint32_t>(img.height());
    p.argb.reserve(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Rgba& c = img.at(x, y);
            uint32_t a = withAlpha ? toByte(c.a) : 255;
            // Without alpha, scaling by opacity equals laying the colour over black: full red at
            // alpha 0.5 is stored as 128. With alpha the colour stays unscaled.
            float k = withAlpha ? 1.0f : c.a;
            p.argb.push_back(a << 24 | uint32_t{toByte(c.r * k)} << 16 |
                             uint32_t{toByte(c.g * k)} << 8 | toByte(c.b * k));
        }
    return p;
}

} // namespace

Bytes encodeTga(const Image& img, int bits) {
    if (bits != 24 && bits != 32) throw std::invalid_argument("TGA depth must be 24 or 32");
    return image_writers::tga(picture(img, bits == 32), bits, false);
}

Bytes encodeBmp(const Image& img) {
    return image_writers::bmp(picture(img, false), 24);
}

Bytes encodePng(const Image& img, bool withAlpha) {
    // The same flag goes to both calls, so the pixels and the file's channels agree.
    return image_writers::png(picture(img, withAlpha), withAlpha);
}

Bytes encodeJpeg(const Image& img, int quality) {
    return image_writers::jpeg(picture(img, false), quality);
}
