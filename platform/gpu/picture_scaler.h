// Scales a picture on the CPU with bilinear filtering (pixman, the library the
// X server scales with). A software renderer filters every pixel of a scaled
// copy in its rasteriser; this is several times cheaper, and the result goes
// into the window by a plain copy. Only the files of platform/gpu include this.
#pragma once

#include <cstddef>
#include <cstdint>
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

    std::vector<uint32_t> source_, scaled_;
    int width_ = 0, height_ = 0, toWidth_ = 0, toHeight_ = 0;
    pixman_image_t* from_ = nullptr;
    pixman_image_t* to_ = nullptr;
};

} // namespace gpu
