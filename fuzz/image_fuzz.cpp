// Any bytes as an image file, through the decoder its content selects and
// through the targa decoder, which takes files without a signature.
#include <cstdlib>

#include "platform/gpu/image.h"

namespace {

void check(bool ok, const gpu::Image& image) {
    if (!ok) return;
    if (image.width == 0 || image.height == 0 || image.width > gpu::MAX_IMAGE_SIDE ||
        image.height > gpu::MAX_IMAGE_SIDE ||
        image.pixels.size() != size_t(image.width) * image.height)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gpu::Image image;
    check(gpu::decodeImage(data, size, image), image);
    gpu::Image targa;
    check(gpu::decodeTga(data, size, targa), targa);
    return 0;
}
