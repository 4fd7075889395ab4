#include "platform/gpu/picture_scaler.h"

#include <pixman.h>

namespace gpu {

PictureScaler::~PictureScaler() {
    freeImages();
}

void PictureScaler::freeImages() {
    if (from_) pixman_image_unref(from_);
    if (to_) pixman_image_unref(to_);
    from_ = to_ = nullptr;
}

uint32_t* PictureScaler::source(int width, int height) {
    if (width != width_ || height != height_) {
        freeImages();
        width_ = width;
        height_ = height;
        source_.assign(size_t(width) * size_t(height), 0);
    }
    return source_.data();
}

const uint32_t* PictureScaler::scale(int toWidth, int toHeight) {
    if (width_ <= 0 || height_ <= 0 || toWidth <= 0 || toHeight <= 0) return nullptr;
    if (!from_ || toWidth != toWidth_ || toHeight != toHeight_) {
        freeImages();
        toWidth_ = toWidth;
        toHeight_ = toHeight;
        scaled_.assign(size_t(toWidth) * size_t(toHeight), 0);
        from_ =
            pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, source_.data(), width_ * 4);
        to_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, toWidth, toHeight, scaled_.data(),
                                       toWidth * 4);
        if (!from_ || !to_) {
            freeImages();
            return nullptr;
        }
        // A target pixel's centre maps to the source point it shows, rows
        // turned over: target row r reads from source height - r.
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(double(width_) / toWidth),
                                    pixman_double_to_fixed(-double(height_) / toHeight));
        pixman_transform_translate(&t, nullptr, 0, pixman_int_to_fixed(height_));
        pixman_image_set_transform(from_, &t);
        pixman_image_set_filter(from_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(from_, PIXMAN_REPEAT_PAD);
    }
    pixman_image_composite32(PIXMAN_OP_SRC, from_, nullptr, to_, 0, 0, 0, 0, 0, 0, toWidth,
                             toHeight);
    return scaled_.data();
}

} // namespace gpu
