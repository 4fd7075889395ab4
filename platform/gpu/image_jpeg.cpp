// JPEG images through libjpeg, reading from memory; decoding errors come
// back here by longjmp instead of ending the process.
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

#include "platform/gpu/image.h"

namespace gpu {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

void onMessage(j_common_ptr) {} // warnings are not printed

// Reads the rows; false when the size is refused. Runs under the caller's setjmp.
bool readRows(jpeg_decompress_struct& jpeg, size_t dataSize, Image& out,
              std::vector<uint8_t>& row) {
    jpeg_read_header(&jpeg, TRUE);
    jpeg.out_color_space = JCS_RGB;
    // Huffman coding spends at least a bit on each 8 x 8 block, so a picture
    // larger than that claims more than the data holds (libjpeg would make
    // up the rest).
    if (uint64_t(jpeg.image_width) * jpeg.image_height > uint64_t(dataSize) * 8 * 64) return false;
    if (!allocateImage(out, jpeg.image_width, jpeg.image_height)) return false;
    jpeg_start_decompress(&jpeg);
    if (jpeg.output_width != out.width || jpeg.output_height != out.height ||
        jpeg.output_components != 3)
        return false;
    row.resize(size_t(out.width) * 3);
    while (jpeg.output_scanline < jpeg.output_height) {
        UINT y = jpeg.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&jpeg, rows, 1);
        for (UINT x = 0; x < out.width; ++x)
            out.at(x, y) = argb(255, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

} // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Image& out) {
    jpeg_decompress_struct jpeg{};
    ErrorManager errors{};
    jpeg.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    std::vector<uint8_t> row; // outlives the jump
    volatile bool ok = false;
    if (setjmp(errors.escape) == 0) {
        jpeg_create_decompress(&jpeg);
        jpeg_mem_src(&jpeg, data, static_cast<unsigned long>(size));
        ok = readRows(jpeg, size, out, row);
    }
    jpeg_destroy_decompress(&jpeg);
    out.fileType = D3DXIFF_JPG;
    out.fileFormat = D3DFMT_X8R8G8B8;
    out.hasAlpha = false;
    return ok;
}

} // namespace gpu
