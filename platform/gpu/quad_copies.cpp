#include "platform/gpu/quad_copies.h"

#include <algorithm>
#include <cstring>

namespace gpu {

namespace {

// Copies kept at most: each holds a picture of the back buffer's size.
constexpr size_t MAX_COPIES = 4;
// A copy is made of quads that cover at least 1 / MIN_PART_COVERED of the picture.
constexpr float MIN_PART_COVERED = 4;

float readFloat(const BYTE* at) {
    float f;
    std::memcpy(&f, at, sizeof f);
    return f;
}

bool isLinear(DWORD filter) {
    return filter == D3DTEXF_LINEAR || filter == D3DTEXF_ANISOTROPIC;
}

} // namespace

// Only a filtered read over a good part of the picture is worth a copy, and
// only an opaque white colour and a flat quad (every 1/w the same) leave the
// texture read alone, as the copy holds it.
bool QuadCopies::worthCopying(const ScreenQuad& quad) {
    if (!isLinear(quad.stage[D3DTSS_MINFILTER]) && !isLinear(quad.stage[D3DTSS_MAGFILTER]) &&
        !isLinear(quad.stage[D3DTSS_MIPFILTER]))
        return false;
    float left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const BYTE* v = quad.vertices + size_t(i) * quad.stride;
        DWORD colour;
        std::memcpy(&colour, v + quad.diffuse, sizeof colour);
        if (readFloat(v + 12) != 1.0f || colour != 0xffffffff) return false;
        float x = readFloat(v), y = readFloat(v + 4);
        left = i ? std::min(left, x) : x;
        right = i ? std::max(right, x) : x;
        top = i ? std::min(top, y) : y;
        bottom = i ? std::max(bottom, y) : y;
    }
    float width = std::min(right, float(quad.viewport[2])) - std::max(left, 0.0f);
    float height = std::min(bottom, float(quad.viewport[3])) - std::max(top, 0.0f);
    return width > 0 && height > 0 &&
           width * height * MIN_PART_COVERED >= float(quad.viewport[2]) * float(quad.viewport[3]);
}

// Each pixel a quad covers takes the colour stage 0 gives it, whatever was
// there: no blending, tests, fog or light. Over the whole picture, such a
// quad leaves a picture made of its own inputs alone.
bool QuadCopies::drawsOverWhatIsThere(const DWORD* r) {
    return !r[D3DRS_ALPHABLENDENABLE] && !r[D3DRS_ALPHATESTENABLE] && !r[D3DRS_ZENABLE] &&
           !r[D3DRS_FOGENABLE] && !r[D3DRS_LIGHTING] && !r[D3DRS_SPECULARENABLE] &&
           r[D3DRS_FILLMODE] == D3DFILL_SOLID;
}

// True when the quad's two triangles, neither culled, reach over every
// pixel of the viewport: an upright rectangle over the picture split along a
// diagonal.
bool QuadCopies::coversPicture(const ScreenQuad& quad, const DrawJoiner& pending) {
    const std::vector<uint32_t>& corners = pending.indices();
    if (corners.size() != 6) return false;
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const BYTE* v = quad.vertices + size_t(i) * quad.stride;
        x[i] = readFloat(v);
        y[i] = readFloat(v + 4);
    }
    float left = *std::min_element(x, x + 4), right = *std::max_element(x, x + 4);
    float top = *std::min_element(y, y + 4), bottom = *std::max_element(y, y + 4);
    if (left > 0 || top > 0 || right < float(quad.viewport[2]) || bottom < float(quad.viewport[3]))
        return false;
    int cornerOf[4]; // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    for (int i = 0; i < 4; ++i) {
        if ((x[i] != left && x[i] != right) || (y[i] != top && y[i] != bottom)) return false;
        cornerOf[i] = (x[i] == right) + 2 * (y[i] == bottom);
    }
    int seen = 0, shared = 0;
    for (int t = 0; t < 2; ++t) {
        const uint32_t* c = corners.data() + t * 3;
        if (c[0] > 3 || c[1] > 3 || c[2] > 3) return false;
        // Clockwise on the screen (y down) when positive.
        float turn =
            (x[c[1]] - x[c[0]]) * (y[c[2]] - y[c[0]]) - (y[c[1]] - y[c[0]]) * (x[c[2]] - x[c[0]]);
        DWORD cull = quad.render[D3DRS_CULLMODE];
        if (turn == 0 || (cull == D3DCULL_CW && turn > 0) || (cull == D3DCULL_CCW && turn < 0))
            return false;
        int mask = (1 << cornerOf[c[0]]) | (1 << cornerOf[c[1]]) | (1 << cornerOf[c[2]]);
        shared = t ? seen & mask : 0;
        seen |= mask;
    }
    // The triangles share a diagonal: the corners 0 and 3, or 1 and 2.
    return seen == 0xf && (shared == 0b1001 || shared == 0b0110);
}

// The render states that can still change the pixels of a quad that draws
// over what is there.
bool QuadCopies::sameDrawingStates(const DWORD* a, const DWORD* b) {
    for (D3DRENDERSTATETYPE state :
         {D3DRS_CULLMODE, D3DRS_DITHERENABLE, D3DRS_SHADEMODE, D3DRS_TEXTUREFACTOR})
        if (a[state] != b[state]) return false;
    return true;
}

bool QuadCopies::matches(const Copy& copy, const ScreenQuad& quad, bool blits) {
    if (copy.blits != blits || (blits && !sameDrawingStates(copy.render.data(), quad.render)))
        return false;
    return copy.texture == quad.texture && copy.textureContents == quad.textureContents &&
           std::equal(copy.viewport, copy.viewport + 4, quad.viewport) &&
           copy.windowTarget == quad.windowTarget && copy.targetHeight == quad.targetHeight &&
           copy.vertices.size() == size_t(quad.stride) * 4 &&
           std::memcmp(copy.vertices.data(), quad.vertices, copy.vertices.size()) == 0 &&
           std::equal(copy.stage.begin(), copy.stage.end(), quad.stage);
}

bool QuadCopies::drawFromCopy(const ScreenQuad& quad, DrawJoiner& pending) {
    if (!worthCopying(quad)) return false;
    bool blits = !refusesCopies_[quad.windowTarget] && drawsOverWhatIsThere(quad.render) &&
                 coversPicture(quad, pending);
    auto found = std::find_if(copies_.begin(), copies_.end(),
                              [&](const Copy& c) { return matches(c, quad, blits); });
    if (found == copies_.end()) {
        // Seen once: copied if it comes again.
        if (copies_.size() == MAX_COPIES) return false;
        Copy copy;
        copy.vertices.assign(quad.vertices, quad.vertices + size_t(quad.stride) * 4);
        copy.texture = quad.texture;
        copy.textureContents = quad.textureContents;
        copy.stage.assign(quad.stage, quad.stage + STAGE_STATES);
        std::copy_n(quad.viewport, 4, copy.viewport);
        copy.windowTarget = quad.windowTarget;
        copy.targetHeight = quad.targetHeight;
        copy.blits = blits;
        if (blits) copy.render.assign(quad.render, quad.render + RENDER_STATES);
        place(copy);
        copy.drawn = true;
        copies_.push_back(std::move(copy));
        return false;
    }
    found->drawn = true;
    if (found->blits) {
        if (found->framebuffer)
            blitCopy(*found, pending);
        else
            drawAndTake(*found, pending);
        return true;
    }
    if (!found->framebuffer && !make(*found, pending)) return false;
    drawCopy(*found, quad, pending);
    return true;
}

// The copy is drawn on the places of the target, for every pixel to read
// exactly what it reads there (the window's rows run the other way from a
// framebuffer's: there the copy is drawn upside down): it reaches from the
// target's corner to the far side of the picture.
void QuadCopies::place(Copy& copy) {
    const GLint* v = copy.viewport;
    copy.left = v[0];
    copy.bottom = copy.windowTarget ? copy.targetHeight - v[1] - v[3] : v[1];
    copy.width = v[0] + v[2];
    copy.height = copy.bottom + v[3];
}

// The quad drawn into the copy with its own texture read and nothing else:
// no blending or tests, colour and alpha straight from the texture.
bool QuadCopies::make(Copy& copy, DrawJoiner& pending) {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glActiveTexture(GL_TEXTURE0);
    copy.colour = newTargetTexture(GL_RGBA8, GL_BGRA, copy.width, copy.height, GL_NEAREST);
    copy.framebuffer = newFramebuffer(copy.colour);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(copy.left, copy.bottom, copy.viewport[2], copy.viewport[3]);
        for (GLenum test : {GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST,
                            GL_SCISSOR_TEST, GL_CULL_FACE, GL_FOG, GL_LIGHTING})
            glDisable(test);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // The texture's colour and alpha as a stage reads them (an alpha
        // texture's colour reads black), where GL_REPLACE would take the
        // vertex colour for what the texture lacks.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        for (GLenum function : {GL_COMBINE_RGB, GL_COMBINE_ALPHA})
            glTexEnvi(GL_TEXTURE_ENV, function, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
        glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        if (copy.windowTarget) {
            float projection[16];
            glGetFloatv(GL_PROJECTION_MATRIX, projection);
            glLoadIdentity();
            glScalef(1, -1, 1);
            glMultMatrixf(projection);
        }
        pending.draw();
        glPopMatrix();
    }
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    if (!complete) release(copy);
    return complete;
}

// Each pixel reads its own texel of the copy: the coordinates are the
// corners' places in the copy, as the projection puts them.
void QuadCopies::drawCopy(const Copy& copy, const ScreenQuad& quad, DrawJoiner& pending) {
    for (int i = 0; i < 4; ++i) {
        const BYTE* v = quad.vertices + size_t(i) * quad.stride;
        float x = readFloat(v) + quad.centreShift, y = readFloat(v + 4) + quad.centreShift;
        float row = copy.windowTarget ? y : float(copy.viewport[3]) - y;
        texCoords_[i * 2] = (float(copy.left) + x) / float(copy.width);
        texCoords_[i * 2 + 1] = (float(copy.bottom) + row) / float(copy.height);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, copy.colour);
    glClientActiveTexture(GL_TEXTURE0);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords_);
    pending.draw();
}

// The rows of a taken copy, first and past the last, as a copy to or from
// the target reads them: the window's rows run the other way round.
std::pair<GLint, GLint> QuadCopies::copyRows(const Copy& copy) {
    GLint rows = copy.viewport[3];
    return copy.windowTarget ? std::pair{rows, 0} : std::pair{0, rows};
}

// The quad is drawn into its target as it is, and the picture it leaves
// there is taken into the copy, of the picture's size and in the target's
// own layout, so that the copies both ways run row for row: for the window
// in its blue-first byte order with its rows the other way round, for the
// back buffer in its format. When no copy can be made it is only drawn.
void QuadCopies::drawAndTake(Copy& copy, DrawJoiner& pending) {
    const GLint* v = copy.viewport;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glActiveTexture(GL_TEXTURE0);
    copy.colour = copy.windowTarget
                      ? newTargetTexture(GL_RGBA, GL_BGRA, v[2], v[3], GL_NEAREST)
                      : newTargetTexture(BACK_BUFFER_FORMAT, GL_RGB, v[2], v[3], GL_NEAREST);
    copy.framebuffer = newFramebuffer(copy.colour, GL_DRAW_FRAMEBUFFER);
    bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
    pending.draw();
    if (!complete) {
        release(copy);
        return;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    auto [top, bottom] = copyRows(copy);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy.framebuffer);
    glBlitFramebuffer(v[0], v[1], v[0] + v[2], v[1] + v[3], 0, top, v[2], bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(target));
    // A target that refuses the copy (one of several samples a pixel) keeps
    // its quads drawn as they are.
    if (glGetError() != GL_NO_ERROR) {
        release(copy);
        refusesCopies_[copy.windowTarget] = true;
    }
}

// The picture taken goes back into the target in the quad's place.
void QuadCopies::blitCopy(const Copy& copy, DrawJoiner& pending) {
    const GLint* v = copy.viewport;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    auto [top, bottom] = copyRows(copy);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copy.framebuffer);
    glBlitFramebuffer(0, top, v[2], bottom, v[0], v[1], v[0] + v[2], v[1] + v[3],
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(target));
    pending.drop();
}

void QuadCopies::release(Copy& copy) {
    if (copy.framebuffer) glDeleteFramebuffers(1, &copy.framebuffer);
    if (copy.colour) glDeleteTextures(1, &copy.colour);
    copy.framebuffer = copy.colour = 0;
}

void QuadCopies::endFrame() {
    for (Copy& c : copies_)
        if (!c.drawn) release(c);
    std::erase_if(copies_, [](const Copy& c) { return !c.drawn; });
    for (Copy& c : copies_)
        c.drawn = false;
}

void QuadCopies::forget(const void* texture) {
    for (Copy& c : copies_)
        if (c.texture == texture) release(c);
    std::erase_if(copies_, [&](const Copy& c) { return c.texture == texture; });
}

void QuadCopies::free() {
    for (Copy& c : copies_)
        release(c);
    copies_.clear();
}

} // namespace gpu
