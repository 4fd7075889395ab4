// Windows bitmaps: 8-bit palette, 24-bit and 32-bit, uncompressed (32-bit
// also with bit-field masks), bottom-up or top-down.
#include <cstdlib>

#include "platform/gpu/image.h"

namespace gpu {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t BI_ALPHABITFIELDS = 6;

bool decodeBmp(const uint8_t* data, size_t size, Image& out) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t pixelOffset = readLe32(data + 10);
    uint32_t headerSize = readLe32(data + 14);
    // The info header follows a 14-byte file header. The sum is 64-bit because a huge headerSize
    // would wrap in 32 bits and pass.
    if (headerSize < 40 || 14 + uint64_t(headerSize) > size) return false;
    int64_t width = int32_t(readLe32(data + 18));
    int64_t height = int32_t(readLe32(data + 22));
    uint16_t bits = readLe16(data + 28);
    uint32_t compression = readLe32(data + 30);
    uint32_t coloursUsed = readLe32(data + 46);

    bool topDown = height < 0;
    if (width < 0) return false;
    // Taken in 64 bits, since the lowest 32-bit height has no positive 32-bit counterpart.
    height = std::llabs(height);

    // Masks of red, green, blue and alpha in a 32-bit pixel read as a little-endian word.
    uint32_t masks[4] = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    if (bits == 32 && (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS)) {
        // Three masks fill bytes 54 to 65 and an alpha mask would sit at 66, so the file must
        // reach 66 bytes without one and 70 with it.
        bool alphaMask = headerSize >= 56 || compression == BI_ALPHABITFIELDS;
        if (14 + 40 + uint64_t(alphaMask ? 16 : 12) > size) return false;
        for (int i = 0; i < 3; ++i)
            masks[i] = readLe32(data + 54 + 4 * i);
        masks[3] = alphaMask ? readLe32(data + 66) : 0;
    } else if (compression != BI_RGB || (bits != 8 && bits != 24 && bits != 32)) {
        return false;
    }

    uint32_t palette[256] = {};
    if (bits == 8) {
        // A count of zero means the full 256 entries. With fewer, the rest of the table stays
        // zero, so every index byte still lands inside it.
        uint64_t count = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
        uint64_t start = 14 + uint64_t(headerSize);
        if (start + count * 4 > size) return false;
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t* p = data + start + 4 * i;
            palette[i] = argb(255, p[2], p[1], p[0]);
        }
    }

    // The pixels must be there before the picture is made.
    uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    if (pixelOffset + stride * uint64_t(height) > size) return false;
    if (!allocateImage(out, UINT(width), UINT(height))) return false;
    out.fileType = D3DXIFF_BMP;

    bool anyAlpha = false;
    for (UINT row = 0; row < out.height; ++row) {
        const uint8_t* src = data + pixelOffset + stride * row;
        UINT y = topDown ? row : out.height - 1 - row;
        for (UINT x = 0; x < out.width; ++x) {
            uint32_t& pixel = out.at(x, y);
            if (bits == 8) {
                pixel = palette[src[x]];
            } else if (bits == 24) {
                const uint8_t* p = src + 3 * x;
                pixel = argb(255, p[2], p[1], p[0]);
            } else {
                uint32_t v = readLe32(src + 4 * x);
                uint32_t a = maskedChannel(v, masks[3]);
                // Whether alpha counts is known only after the last pixel, so the values are
                // stored as read and corrected after the loop.
                anyAlpha = anyAlpha || a != 0;
                pixel = argb(a, maskedChannel(v, masks[0]), maskedChannel(v, masks[1]),
                             maskedChannel(v, masks[2]));
            }
        }
    }
    // A 32-bit bitmap whose spare byte is zero throughout is opaque.
    out.hasAlpha = bits == 32 && anyAlpha;
    // Also reached when there is no alpha mask, because an empty mask yields 0 for every pixel.
    if (bits == 32 && !anyAlpha)
        for (uint32_t& pixel : out.pixels)
            pixel |= 0xff000000;
    // Palette pictures are reported as X8R8G8B8, the form they have been expanded to.
    out.fileFormat = bits == 24 ? D3DFMT_R8G8B8 : out.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return true;
}

} // namespace gpu
