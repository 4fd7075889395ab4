/*
 * Chooses a decoder by a file's leading bytes and hands it an empty Image, so fields it leaves
 * alone keep their defaults. A failed decode empties the picture again. The decoders in turn use
 * the size limit and channel scaling defined here.
 */
#include "platform/gpu/image.h"

#include <cstring>

namespace gpu {

bool allocateImage(Image& image, UINT width, UINT height) {
    if (width == 0 || height == 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return false;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * height, 0);
    return true;
}

uint32_t maskedChannel(uint32_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    uint32_t max = mask >> shift;
    uint32_t v = (value & mask) >> shift;
    // Adding half of max rounds to nearest: 16 under a 5-bit mask gives (4080 + 15) / 31 = 132.
    // Wide masks need the 64-bit product.
    return uint32_t((uint64_t(v) * 255 + max / 2) / max);
}

static bool startsWith(const uint8_t* data, size_t size, const char* magic) {
    size_t n = std::strlen(magic);
    return size >= n && std::memcmp(data, magic, n) == 0;
}

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
    out = Image{};
    bool ok;
    if (startsWith(data, size, "BM"))
        ok = decodeBmp(data, size, out);
    else if (startsWith(data, size, "\x89PNG"))
        ok = decodePng(data, size, out);
    else if (startsWith(data, size, "\xff\xd8"))
        ok = decodeJpeg(data, size, out);
    else if (startsWith(data, size, "DDS "))
        ok = decodeDds(data, size, out);
    else
        ok = decodeTga(data, size, out);
    if (!ok) out = Image{};
    return ok;
}

} // namespace gpu
