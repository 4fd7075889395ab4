// The device's back buffer and how it reaches the window: the draw target
// (the window itself, or a framebuffer of the device's own), the picture's
// place in the window, the gamma ramp and the pacing of presents to the
// display's refresh. Only the files of platform/gpu include this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/gpu/d3d8.h"
#include "platform/gpu/frame_pacer.h"
#include "platform/gpu/gl.h"
#include "platform/gpu/picture_scaler.h"

namespace gpu {

class Presenter {
  public:
    // With the device's context current. Without the ramp's shader the
    // picture is still presented, only without the ramp; false then.
    bool init(SDL_Window* window, int textureUnits, bool softwareRenderer);
    // The GL objects, with the context current.
    void free();

    // A back buffer of that size, cleared; false (and the old one kept) when
    // it cannot be made.
    bool makeBackBuffer(UINT width, UINT height, D3DFORMAT depthFormat, bool depth);
    // After a new back buffer: whether the window's buffers serve it, the
    // swap interval and the pacing, and the target, cleared to black.
    void adopt(D3DFORMAT depthFormat, bool depth, bool vsync);

    UINT width() const { return width_; }
    UINT height() const { return height_; }
    // True while the frames are drawn straight into the window.
    bool drawsIntoWindow() const { return direct_; }
    // The height of the target: the window's, or the back buffer's.
    int targetHeight() const { return direct_ ? windowHeight_ : int(height_); }
    // The picture's place in the target, as the GL viewport that frames are
    // drawn with (rows from the bottom).
    void viewport(GLint out[4]) const {
        out[0] = originX_;
        out[1] = originY_;
        out[2] = GLint(width_);
        out[3] = GLint(height_);
    }
    // Binds the target's framebuffer.
    void bindTarget();
    // Clears the GL buffers of `mask` over the whole picture to the values
    // given, which are GL's clear values already.
    void clearPicture(GLbitfield mask, D3DCOLOR colour, float depth, DWORD stencil);
    // A Clear of part of the back buffer: the rectangle x1, y1 to x2, y2
    // (y down) of the picture as the target's scissor.
    void scissorPicture(long x1, long y1, long x2, long y2);
    // The picture was cleared or drawn on since the last Present.
    void pictureChanged() {
        windowRamped_ = false;
        presentedWhole_ = false;
    }

    // Presents the picture; `draws` is the count of GL draws so far. True
    // when it changed GL state that draws rely on.
    bool present(uint64_t draws);
    // The last picture presented again, when it is still whole: nothing
    // cleared or drawn since, and drawn into the window only where the swap
    // leaves it there. True when it changed GL state that draws rely on.
    bool showAgain(uint64_t draws);

    void setGammaRamp(const D3DGAMMARAMP& ramp);
    const D3DGAMMARAMP& gammaRamp() const { return gamma_; }
    bool appliesGammaRamp() const { return program_ != 0; }

    // The back buffer, and what the last Present put into the window, as
    // ARGB words, top row first.
    bool readBackBuffer(std::vector<uint32_t>& argb, UINT& width, UINT& height);
    bool readWindow(std::vector<uint32_t>& argb, UINT& width, UINT& height);

  private:
    // A rectangle of the window, GL's way (rows from the bottom).
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Place&) const = default;
    };
    Place placeIn(int windowWidth, int windowHeight) const;
    void tellPointer(const Place& at, int windowHeight) const;
    bool scaleOnCpu(const Place& at, bool ramp);
    bool makeScaledPicture(int width, int height);
    void freeScaledPicture();
    bool windowHasBuffersFor(D3DFORMAT depthFormat, bool depth);
    void freeBackBuffer();
    bool copyClearedPicture(GLbitfield mask, D3DCOLOR colour, float depth, DWORD stencil);
    bool makeClearedPicture();
    void freeClearedPicture();
    void chooseTarget();
    bool letterboxed() const;
    // The window's size in pixels, as far as its buffers reach.
    void drawableSize(int& width, int& height) const;
    void copyWindowToBackBuffer();
    void beginWindowPass();
    void drawThroughRamp(bool oneToOne);
    void scaleWindow(float scale);
    void uploadGammaRamp();
    // Sorts a new ramp: the identity, one factor for every value, or a table.
    void classifyGammaRamp();
    void swapWindow();

    SDL_Window* window_ = nullptr;
    int textureUnits_ = 1;

    GLuint framebuffer_ = 0, colourTexture_ = 0, depthBuffer_ = 0;
    UINT width_ = 0, height_ = 0;

    // The draw target. While the picture fills the window's drawable at its
    // own size (as wide or as high as it, and no larger) and the window's
    // own buffers are of the back buffer's kind (windowFits_), the frames
    // are drawn straight into the window (direct_), in its middle, and
    // Present has little or nothing to copy; otherwise they are drawn into
    // framebuffer_ and Present scales it into the window. The target is chosen when the back
    // buffer is made and again after each Present, so a frame is never split
    // between the two. Drawn into the window, the back buffer after a
    // Present holds what the window system leaves there (Mesa: the picture
    // as presented) and, after a Present through a ramp other than the
    // identity, the ramped picture. Nothing may rely on the back buffer
    // surviving Present: the game clears the whole target at the start of
    // every frame.
    bool windowFits_ = false;
    bool direct_ = false;
    // Drawn into the window: the picture's lower left corner in it and the
    // window's size when the target was chosen.
    GLint originX_ = 0, originY_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool keepsWindowBuffer_ = false;           // the swap leaves the back buffer as it was
    int buffersWidth_ = 0, buffersHeight_ = 0; // fixed size of the window's buffers, if any
    // Drawn into the window, the last Present ramped the picture in place
    // and nothing was cleared or drawn since (at rampedDraws_ GL draws): a
    // Present again shows it as it is.
    bool windowRamped_ = false;
    uint64_t rampedDraws_ = 0;
    // The last Present's picture is still whole, at presentedDraws_ GL draws.
    bool presentedWhole_ = false;
    uint64_t presentedDraws_ = 0;

    // Letterboxed in the window, a scissored clear costs a software renderer
    // a pass over every pixel of the picture, where a copy between buffers of
    // one layout runs row by row at memory speed: the picture is cleared by
    // copying a buffer of its size (in the window's own formats) that holds
    // the cleared values, cleared itself only when they change. Made at the
    // first such clear; `failed` once the window refused the copy, and on a
    // graphics card, which needs none.
    struct ClearedPicture {
        GLuint framebuffer = 0, colour = 0, depth = 0;
        GLbitfield holds = 0; // the buffers that hold these values
        D3DCOLOR colourValue = 0;
        float depthValue = 0;
        DWORD stencilValue = 0;
        bool failed = false;
    } cleared_;
    GLint windowDepthBits_ = 0, windowStencilBits_ = 0;

    // Scaled on a software renderer, the picture is scaled by the CPU and
    // copied into the window from scaled_ (scalesOnCpu_ until the window
    // refuses the copy). With a window that keeps its buffer, barsShown_ is
    // the place whose bars are black there already.
    bool scalesOnCpu_ = false;
    PictureScaler scaler_;
    struct ScaledPicture {
        GLuint framebuffer = 0, colour = 0;
        int width = 0, height = 0;
    } scaled_;
    Place barsShown_;

    FramePacer pacer_;
    GLuint program_ = 0, gammaTexture_ = 0;
    bool gammaDirty_ = true;
    D3DGAMMARAMP gamma_{};
    uint8_t rampTable_[3][256] = {}; // red, green, blue entries as bytes
    bool gammaIdentity_ = true;      // these three made from gamma_ by classifyGammaRamp
    float gammaFactor_ = 1;          // the ramp's one factor; below 0 when it has none
};

} // namespace gpu
