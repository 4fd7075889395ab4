// PNG images through libpng's memory reader.
#include <png.h>

#include "platform/gpu/image.h"

namespace gpu {

bool decodePng(const uint8_t* data, size_t size, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return false;
    out.fileType = D3DXIFF_PNG;
    out.hasAlpha = png.format & PNG_FORMAT_FLAG_ALPHA;
    out.fileFormat = out.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_R8G8B8;
    // Deflate packs at most 1032 to 1, and the smallest pixels are 1 bit.
    if (uint64_t(png.width) * png.height > uint64_t(size) * 8 * 1032 ||
        !allocateImage(out, png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    // RGBA bytes read into the pixel words, then turned into ARGB in place.
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) return false;
    for (uint32_t& pixel : out.pixels) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&pixel);
        pixel = argb(p[3], p[0], p[1], p[2]);
    }
    return true;
}

} // namespace gpu
