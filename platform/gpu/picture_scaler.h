// Scales a picture on the CPU with bilinear filtering (pixman, the library the
// X server scales with). A software renderer filters every pixel of a scaled
// copy in its rasteriser; this is several times cheaper, and the result goes
// into the window by a plain copy. The lower half of the result is scaled on
// a thread of its own where the machine has more than one CPU. Only the files
// of platform/gpu include this.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace gpu {

class PictureScaler {
  public:
    PictureScaler() = default;
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;
    ~PictureScaler();

    // The buffer the picture is read into: width x height words, blue in the
    // low byte, the top byte unused, rows bottom first (as GL reads them).
    uint32_t* source(int width, int height);
    // The source scaled to toWidth x toHeight, its rows top first (upside
    // down for GL), pixel centres on pixel centres and the edges held.
    const uint32_t* scale(int toWidth, int toHeight);

  private:
    void freeImages();
    bool makeImages(int band);
    // Rows first to first + count of the result, through the band's images.
    void scaleRows(int band, int first, int count);
    void helperLoop();

    std::vector<uint32_t> source_, scaled_;
    int width_ = 0, height_ = 0, toWidth_ = 0, toHeight_ = 0;
    // Each band of rows has images of its own over the same pixels: pixman
    // keeps state in an image while it draws with it.
    pixman_image_t* from_[2] = {};
    pixman_image_t* to_[2] = {};

    // The helper scales rows helperFirst_ on while the caller scales the
    // rows above them.
    std::thread helper_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool helperBusy_ = false, stopping_ = false;
    int helperFirst_ = 0, helperCount_ = 0;
};

} // namespace gpu
