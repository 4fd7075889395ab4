/*
 * Scales a picture through pixman, splitting the rows between the caller and one lasting helper
 * thread. The caller fills the buffer from `source`, then calls `scale`, which returns once both
 * bands are done. `mutex_` guards the job fields and flags; the pixels need no lock, as the bands
 * write different rows.
 */
#include "platform/gpu/picture_scaler.h"

#include <pixman.h>

namespace gpu {

// The helper must be joined before the images it draws with are released, and a thread still
// joinable when destroyed would end the program.
PictureScaler::~PictureScaler() {
    if (helper_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        helper_.join();
    }
    freeImages();
}

void PictureScaler::freeImages() {
    for (int band = 0; band < 2; ++band) {
        if (from_[band]) pixman_image_unref(from_[band]);
        if (to_[band]) pixman_image_unref(to_[band]);
        from_[band] = to_[band] = nullptr;
    }
}

// A target pixel's centre maps to the source point it shows, rows turned
// over: target row r reads from source height - r.
bool PictureScaler::makeImages(int band) {
    // The images borrow the memory of `source_` and `scaled_`, so they are freed before either
    // vector is resized.
    from_[band] =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, width_, height_, source_.data(), width_ * 4);
    to_[band] = pixman_image_create_bits(PIXMAN_x8r8g8b8, toWidth_, toHeight_, scaled_.data(),
                                         toWidth_ * 4);
    if (!from_[band] || !to_[band]) return false;
    pixman_transform_t t;
    // Scaling 4 rows to 2 maps y to 4 - 2y: the top target row, centre 0.5, reads at 3, between
    // the last two source rows.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(width_) / toWidth_),
                                pixman_double_to_fixed(-double(height_) / toHeight_));
    pixman_transform_translate(&t, nullptr, 0, pixman_int_to_fixed(height_));
    pixman_image_set_transform(from_[band], &t);
    pixman_image_set_filter(from_[band], PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(from_[band], PIXMAN_REPEAT_PAD);
    return true;
}

// At an unchanged size the same buffer comes back with its old contents; a new size invalidates
// earlier pointers.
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
    // `from_[0]` stands for all four images, since a failure to make one frees them all.
    if (!from_[0] || toWidth != toWidth_ || toHeight != toHeight_) {
        freeImages();
        toWidth_ = toWidth;
        toHeight_ = toHeight;
        scaled_.assign(size_t(toWidth) * size_t(toHeight), 0);
        if (!makeImages(0) || !makeImages(1)) {
            freeImages();
            return nullptr;
        }
    }
    // For 7 rows the helper takes 3, from row 4 on, and the caller rows 0 to 3. A single row
    // leaves the helper none.
    int helped = std::thread::hardware_concurrency() > 1 ? toHeight / 2 : 0;
    if (helped > 0) {
        if (!helper_.joinable()) helper_ = std::thread(&PictureScaler::helperLoop, this);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            helperFirst_ = toHeight - helped;
            helperCount_ = helped;
            helperBusy_ = true;
        }
        wake_.notify_all();
    }
    scaleRows(0, 0, toHeight - helped);
    if (helped > 0) {
        // Waiting here lets the caller refill the source and read the result without racing the
        // helper.
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !helperBusy_; });
    }
    return scaled_.data();
}

// Each pixel of the result reads the source through the transform alone, so
// rows scaled apart are the rows scaled together.
void PictureScaler::scaleRows(int band, int first, int count) {
    // `first` is given for source and target alike: pixman takes source coordinates before the
    // transform, in target rows.
    if (count > 0)
        pixman_image_composite32(PIXMAN_OP_SRC, from_[band], nullptr, to_[band], 0, first, 0, 0, 0,
                                 first, toWidth_, count);
}

void PictureScaler::helperLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Both threads wait on `wake_`, so each checks its own condition after waking. The lock is
        // released while scaling and held again to report the end.
        wake_.wait(lock, [this] { return helperBusy_ || stopping_; });
        if (stopping_) return;
        int first = helperFirst_, count = helperCount_;
        lock.unlock();
        scaleRows(1, first, count);
        lock.lock();
        helperBusy_ = false;
        wake_.notify_all();
    }
}

} // namespace gpu
