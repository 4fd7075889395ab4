// DirectDraw surfaces: the top level of a DXT1, DXT3 or DXT5 texture
// (decompressed) or of an uncompressed one described by channel masks.
#include <cstring>

#include "platform/gpu/image.h"

namespace gpu {

namespace {

constexpr uint32_t HEADER_SIZE = 124;
constexpr uint32_t PITCH_GIVEN = 0x8;
constexpr uint32_t MIP_COUNT_GIVEN = 0x20000;
constexpr uint32_t ALPHA_PIXELS = 0x1;
constexpr uint32_t ALPHA_ONLY = 0x2;
constexpr uint32_t FOUR_CC = 0x4;
constexpr uint32_t RGB_PIXELS = 0x40;
constexpr uint32_t LUMINANCE = 0x20000;

uint32_t expand565(uint16_t c) {
    // Widens the 5, 6 and 5 bit channels to 8 bits each: 0xf800 becomes 0xffff0000.
    return argb(255, maskedChannel(c, 0xf800), maskedChannel(c, 0x07e0), maskedChannel(c, 0x001f));
}

// (wa x a + wb x b) / (wa + wb) per channel of two ARGB words.
uint32_t blend(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t ca = a >> shift & 0xff, cb = b >> shift & 0xff;
        // Division binds tighter than the shift, so each channel is averaged, rounding down,
        // before it moves into place: 255 and 0 weighted 2 to 1 give 170.
        result |= (wa * ca + wb * cb) / (wa + wb) << shift;
    }
    return result;
}

// The 16 texels of a colour block, row by row. DXT1 blocks whose first
// colour is not above the second have three colours and transparent black.
void decodeColourBlock(const uint8_t* p, bool dxt1, uint32_t texels[16]) {
    uint16_t c0 = readLe16(p), c1 = readLe16(p + 2);
    uint32_t colours[4] = {expand565(c0), expand565(c1), 0, 0};
    // DXT3 and DXT5 use four colours whatever the order of the end points. In the three-colour
    // case colours[3] keeps its initial 0, which is the transparent entry.
    if (c0 > c1 || !dxt1) {
        colours[2] = blend(colours[0], colours[1], 2, 1);
        colours[3] = blend(colours[0], colours[1], 1, 2);
    } else {
        colours[2] = blend(colours[0], colours[1], 1, 1);
    }
    // Two bits per texel, lowest first: texel 5 takes bits 10 and 11.
    uint32_t bits = readLe32(p + 4);
    for (int i = 0; i < 16; ++i)
        texels[i] = colours[bits >> 2 * i & 3];
}

// Explicit 4-bit alpha.
void decodeDxt3Alpha(const uint8_t* p, uint32_t texels[16]) {
    for (int i = 0; i < 16; ++i) {
        // Even texels use the low half of a byte and odd ones the high half. Multiplying by 17
        // spreads 0..15 over 0..255 exactly.
        uint32_t a = (p[i / 2] >> 4 * (i % 2) & 0xf) * 17;
        texels[i] = (texels[i] & 0x00ffffff) | a << 24;
    }
}

// Two end points and 3-bit indices into 8 alphas.
void decodeDxt5Alpha(const uint8_t* p, uint32_t texels[16]) {
    uint32_t a0 = p[0], a1 = p[1];
    uint32_t alphas[8] = {a0, a1};
    // The order of the end points selects the table. 200 and 60 give six steps between them: 180,
    // 160, 140, 120, 100 and 80.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        // Otherwise only four steps lie between, leaving two entries for fully clear and fully
        // opaque: 50 and 100 give 60, 70, 80 and 90.
        for (uint32_t i = 1; i < 5; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
    // The indices span 48 bits and texel 10 uses bits 30 to 32, so they are gathered into one
    // 64-bit word.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(p[2 + i]) << 8 * i;
    for (int i = 0; i < 16; ++i)
        texels[i] = (texels[i] & 0x00ffffff) | alphas[bits >> 3 * i & 7] << 24;
}

bool decodeCompressed(const uint8_t* body, size_t size, uint32_t fourCc, UINT width, UINT height,
                      Image& out) {
    bool dxt1 = fourCc == D3DFMT_DXT1;
    if (!dxt1 && fourCc != D3DFMT_DXT3 && fourCc != D3DFMT_DXT5) return false;
    uint64_t blockBytes = dxt1 ? 8 : 16;
    // Partial blocks are stored whole, so a width of 5 takes two blocks.
    uint64_t blocksX = (uint64_t(width) + 3) / 4, blocksY = (uint64_t(height) + 3) / 4;
    if (blocksX * blocksY * blockBytes > size || !allocateImage(out, width, height)) return false;
    out.fileFormat = D3DFORMAT(fourCc);
    out.hasAlpha = true;
    for (UINT by = 0; by < blocksY; ++by) {
        for (UINT bx = 0; bx < blocksX; ++bx) {
            const uint8_t* block = body + (size_t(by) * blocksX + bx) * blockBytes;
            uint32_t texels[16];
            // In 16-byte blocks the alpha half comes first and the colours start at byte 8.
            // Colours must be decoded first, because the alpha decoders only replace the top byte
            // of texels already filled in.
            decodeColourBlock(block + (dxt1 ? 0 : 8), dxt1, texels);
            if (fourCc == D3DFMT_DXT3) decodeDxt3Alpha(block, texels);
            if (fourCc == D3DFMT_DXT5) decodeDxt5Alpha(block, texels);
            for (UINT i = 0; i < 16; ++i) {
                UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks on the right and bottom edges can reach past the picture. At width 5 the
                // second block supplies column 4 and its other three columns are dropped.
                if (x < out.width && y < out.height) out.at(x, y) = texels[i];
            }
        }
    }
    return true;
}

// How an uncompressed surface stores a pixel. decodeMasked takes it by value because it may clear
// the alpha mask.
struct PixelLayout {
    uint32_t flags, bits;
    uint32_t pitch;    // bytes per row when the header gives it, else 0
    uint32_t masks[4]; // red, green, blue, alpha
};

// Expects the alpha mask to be cleared already when the flags declare no alpha; otherwise an
// opaque file would be reported with an alpha format.
D3DFORMAT maskedFormat(const PixelLayout& l) {
    bool alpha = l.masks[3] != 0;
    if (l.bits == 32) return alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    if (l.bits == 24) return D3DFMT_R8G8B8;
    if (l.bits == 16) {
        if (l.masks[3] == 0xf000) return D3DFMT_A4R4G4B4;
        if (alpha) return D3DFMT_A1R5G5B5;
        return l.masks[1] == 0x07e0 ? D3DFMT_R5G6B5 : D3DFMT_X1R5G5B5;
    }
    return l.flags & (RGB_PIXELS | LUMINANCE) ? D3DFMT_L8 : D3DFMT_A8;
}

bool decodeMasked(const uint8_t* body, size_t size, PixelLayout layout, UINT width, UINT height,
                  Image& out) {
    uint32_t bytes = layout.bits / 8;
    if (layout.bits % 8 != 0 || bytes < 1 || bytes > 4) return false;
    // An alpha mask counts only if a flag declares it. This comes before hasAlpha and the format
    // are derived from the mask.
    if (!(layout.flags & (ALPHA_PIXELS | ALPHA_ONLY))) layout.masks[3] = 0;
    bool colour = layout.flags & (RGB_PIXELS | LUMINANCE);
    bool luminance = layout.flags & LUMINANCE;
    if (!colour && layout.masks[3] == 0) return false;

    uint64_t stride = uint64_t(width) * bytes;
    // The header's pitch can only lengthen a row; a smaller value is ignored in favour of tightly
    // packed rows.
    if (layout.pitch > stride) stride = layout.pitch;
    // The last row needs no padding: 3 pixels of 3 bytes with pitch 12 and height 2 need 12 + 9 =
    // 21 bytes. Height 0 is refused first, since height - 1 would wrap.
    if (height == 0 || stride * (height - 1) + uint64_t(width) * bytes > size) return false;
    if (!allocateImage(out, width, height)) return false;
    out.hasAlpha = layout.masks[3] != 0;
    out.fileFormat = maskedFormat(layout);
    for (UINT y = 0; y < out.height; ++y) {
        for (UINT x = 0; x < out.width; ++x) {
            const uint8_t* p = body + stride * y + size_t(x) * bytes;
            uint32_t v = 0;
            for (uint32_t i = 0; i < bytes; ++i)
                v |= uint32_t(p[i]) << 8 * i;
            // Alpha-only surfaces keep these zeros and come out black with varying alpha.
            uint32_t r = 0, g = 0, b = 0;
            if (colour) {
                r = maskedChannel(v, layout.masks[0]);
                // Luminance is stored under the red mask and copied to all three channels to make
                // grey.
                g = luminance ? r : maskedChannel(v, layout.masks[1]);
                b = luminance ? r : maskedChannel(v, layout.masks[2]);
            }
            uint32_t a = out.hasAlpha ? maskedChannel(v, layout.masks[3]) : 255;
            out.at(x, y) = argb(a, r, g, b);
        }
    }
    return true;
}

} // namespace

bool decodeDds(const uint8_t* data, size_t size, Image& out) {
    // This length covers all header reads below, the last of which ends at byte 107.
    if (size < 4 + HEADER_SIZE || std::memcmp(data, "DDS ", 4) != 0) return false;
    if (readLe32(data + 4) != HEADER_SIZE) return false;
    uint32_t flags = readLe32(data + 8);
    UINT width = readLe32(data + 16), height = readLe32(data + 12);
    out.fileType = D3DXIFF_DDS;
    uint32_t mipCount = readLe32(data + 28);
    out.fileMipLevels = flags & MIP_COUNT_GIVEN && mipCount > 0 ? mipCount : 1;

    const uint8_t* body = data + 4 + HEADER_SIZE;
    size_t bodySize = size - 4 - HEADER_SIZE;
    PixelLayout layout{readLe32(data + 80),
                       readLe32(data + 88),
                       flags & PITCH_GIVEN ? readLe32(data + 20) : 0,
                       {}};
    // The four-character code takes priority over the other pixel flags, and the masks are then
    // not read.
    if (layout.flags & FOUR_CC)
        return decodeCompressed(body, bodySize, readLe32(data + 84), width, height, out);
    for (int i = 0; i < 4; ++i)
        layout.masks[i] = readLe32(data + 92 + 4 * i);
    return decodeMasked(body, bodySize, layout, width, height, out);
}

} // namespace gpu
