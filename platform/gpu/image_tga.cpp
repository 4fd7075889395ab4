// Targa images: true colour (types 2 and 10, 16, 24 or 32 bits) and grey
// (types 3 and 11, 8 bits), plain or run-length encoded, with the origin at
// the bottom or the top.
#include <utility>

#include "platform/gpu/image.h"

namespace gpu {

namespace {

constexpr int TRUE_COLOUR = 2;
constexpr int GREY = 3;
constexpr int RUN_LENGTH = 8; // added to the type of an encoded image

// The pixel of `bytes` bytes at p as ARGB.
uint32_t tgaPixel(const uint8_t* p, int bytes, bool alphaBit) {
    switch (bytes) {
    case 1:
        return argb(255, p[0], p[0], p[0]);
    case 2: {
        uint32_t v = readLe16(p);
        uint32_t a = alphaBit ? (v & 0x8000 ? 255 : 0) : 255;
        return argb(a, maskedChannel(v, 0x7c00), maskedChannel(v, 0x03e0),
                    maskedChannel(v, 0x001f));
    }
    case 3:
        return argb(255, p[2], p[1], p[0]);
    default:
        return argb(p[3], p[2], p[1], p[0]);
    }
}

} // namespace

bool decodeTga(const uint8_t* data, size_t size, Image& out) {
    if (size < 18) return false;
    uint8_t idLength = data[0];
    uint8_t colourMapType = data[1];
    uint8_t type = data[2];
    uint16_t colourMapLength = readLe16(data + 5);
    uint8_t colourMapEntryBits = data[7];
    uint16_t width = readLe16(data + 12);
    uint16_t height = readLe16(data + 14);
    uint8_t depth = data[16];
    uint8_t descriptor = data[17];

    bool encoded = type & RUN_LENGTH;
    int kind = type & ~RUN_LENGTH;
    if (colourMapType > 1 || (kind != TRUE_COLOUR && kind != GREY)) return false;
    if (kind == TRUE_COLOUR && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return false;
    if (kind == GREY && depth != 8) return false;
    int bytes = (depth + 7) / 8;
    int alphaBits = descriptor & 0x0f;
    bool topOrigin = descriptor & 0x20;
    bool alphaBit = bytes == 2 && alphaBits > 0;
    out.fileType = D3DXIFF_TGA;
    out.hasAlpha = bytes == 4 || alphaBit;
    out.fileFormat = bytes == 1   ? D3DFMT_L8
                     : bytes == 2 ? (alphaBit ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5)
                     : bytes == 3 ? D3DFMT_R8G8B8
                                  : D3DFMT_A8R8G8B8;

    uint64_t pos = 18 + uint64_t(idLength);
    if (colourMapType == 1) pos += uint64_t(colourMapLength) * ((colourMapEntryBits + 7) / 8);

    // The data must be able to hold the pixels before the picture is made:
    // a packet of at least 1 + bytes bytes gives at most 128 pixels.
    uint64_t count = uint64_t(width) * height;
    uint64_t left = pos < size ? size - pos : 0;
    if (encoded ? count > left / (1 + bytes) * 128 : count * bytes > left) return false;
    if (!allocateImage(out, width, height)) return false;

    size_t done = 0;
    // Pixels come in file order; rows are flipped at the end for a bottom origin.
    while (done < count) {
        size_t run = 1;
        bool repeat = false;
        if (encoded) {
            if (pos + 1 > size) return false;
            uint8_t packet = data[pos++];
            run = (packet & 0x7f) + 1u;
            repeat = packet & 0x80;
            if (run > count - done) return false;
        } else {
            run = count;
        }
        uint64_t need = uint64_t(bytes) * (repeat ? 1 : run);
        if (pos + need > size) return false;
        for (size_t i = 0; i < run; ++i)
            out.pixels[done + i] = tgaPixel(data + pos + (repeat ? 0 : i * bytes), bytes, alphaBit);
        pos += need;
        done += run;
    }

    if (!topOrigin)
        for (UINT y = 0; y < out.height / 2; ++y)
            for (UINT x = 0; x < out.width; ++x)
                std::swap(out.at(x, y), out.at(x, out.height - 1 - y));
    return true;
}

} // namespace gpu
