// Large screen quads drawn unchanged frame after frame (the interface's
// backdrops) cost a filtered texture read per pixel each time, most of a
// software renderer's frame. The second time such a quad is drawn, the texture is
// read once more, as the quad reads it, into a copy laid out as the draw
// target; from then on the quad reads the copy pixel for pixel, unfiltered,
// which gives the same picture to the bit. An opaque quad over the whole
// picture leaves a picture of its own: the second time it is drawn, that
// picture is taken into the copy, which from then on is copied back into the
// draw target in its place, row by row. Only the files of
// platform/gpu include this.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gpu/d3d8.h"
#include "platform/gpu/draw_joiner.h"
#include "platform/gpu/gl.h"

namespace gpu {

// Texture-stage states of a stage, and render states, as the device records them.
constexpr int STAGE_STATES = 32;
constexpr int RENDER_STATES = 256;

// One waiting draw of a single quad, as the device has applied it.
struct ScreenQuad {
    const BYTE* vertices; // four pre-transformed vertices with a colour and texture coordinates
    UINT stride;
    int diffuse;              // byte offset of the colour in a vertex
    const void* texture;      // stage 0's texture
    uint64_t textureContents; // changes whenever the texture's texels do
    const DWORD* stage;       // stage 0's states
    float centreShift;        // pixel centres, as the device's projection moves them
    // Where the picture lies in the draw target: its viewport (GL's, rows
    // from the bottom), whether the target is the window, and the target's
    // height.
    GLint viewport[4];
    bool windowTarget;
    int targetHeight;
    const DWORD* render; // the render states
};

class QuadCopies {
  public:
    // With the quad's GL state applied, its arrays bound and its texture
    // bound to unit 0: draws it (what `pending` holds) from its copy and
    // answers true, or answers false for the caller to draw it as it is.
    // Unit 0 is left active and bound to the copy, reading coordinates of
    // its own: the caller binds its texture and arrays again for the next draw.
    bool drawFromCopy(const ScreenQuad& quad, DrawJoiner& pending);
    // A frame was presented: copies not drawn in it are freed.
    void endFrame();
    // The texture goes away: its copies go too.
    void forget(const void* texture);
    // Every copy, with the context current.
    void free();

  private:
    struct Copy {
        std::vector<BYTE> vertices;
        const void* texture = nullptr;
        uint64_t textureContents = 0;
        std::vector<DWORD> stage;
        GLint viewport[4] = {};
        bool windowTarget = false;
        int targetHeight = 0;
        // The copy's size and the picture's lower left corner in it.
        int width = 0, height = 0, left = 0, bottom = 0;
        GLuint colour = 0, framebuffer = 0; // none until drawn a second time
        bool drawn = false;                 // in the current frame
        // An opaque quad over the whole picture: the copy holds the picture
        // it left in its target, which goes back there as it is. Its render
        // states must match too.
        bool blits = false;
        std::vector<DWORD> render;
    };
    static bool worthCopying(const ScreenQuad& quad);
    static bool drawsOverWhatIsThere(const DWORD* render);
    static bool coversPicture(const ScreenQuad& quad, const DrawJoiner& pending);
    static bool sameDrawingStates(const DWORD* a, const DWORD* b);
    static bool matches(const Copy& copy, const ScreenQuad& quad, bool blits);
    // Renders the texture as the quad reads it into the copy; false when the
    // copy cannot be made.
    static void place(Copy& copy);
    static bool make(Copy& copy, DrawJoiner& pending);
    static void release(Copy& copy);
    void drawCopy(const Copy& copy, const ScreenQuad& quad, DrawJoiner& pending);
    void drawAndTake(Copy& copy, DrawJoiner& pending);
    static void blitCopy(const Copy& copy, DrawJoiner& pending);
    static std::pair<GLint, GLint> copyRows(const Copy& copy);

    std::vector<Copy> copies_;
    bool refusesCopies_[2] = {}; // a framebuffer target, the window
    float texCoords_[8] = {};
};

} // namespace gpu
