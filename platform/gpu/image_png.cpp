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
    if (!allocateImage(out, png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(out.pixels.size() * 4);
    if (!png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) return false;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint8_t* p = &rgba[4 * i];
        out.pixels[i] = argb(p[3], p[0], p[1], p[2]);
    }
    return true;
}

} // namespace gpu
