// The back buffer and its target, and Present: the back buffer fills the window as a full-screen
// mode fills a display, scaled (up or down) to the largest size of its own shape, in the middle
// between black bars, and every colour goes through the gamma ramp on the way. Where it fits at its
// own size it is drawn straight into the window, and only the ramp is applied there.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/gpu/presenter.h"
#include "platform/os/message_box.h"
#include "platform/os/mouse_internal.h"

namespace gpu {

namespace {

const char* const VERTEX_SHADER = R"(#version 120
void main() {
    gl_Position = gl_Vertex;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";

// The ramp has 256 entries per channel; a channel value k/255 reads entry k.
const char* const FRAGMENT_SHADER = R"(#version 120
uniform sampler2D image;
uniform sampler1D ramp;
void main() {
    vec3 c = texture2D(image, gl_TexCoord[0].st).rgb;
    vec3 at = (c * 255.0 + 0.5) / 256.0;
    gl_FragColor = vec4(texture1D(ramp, at.r).r, texture1D(ramp, at.g).g,
                        texture1D(ramp, at.b).b, 1.0);
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A ramp entry rounded to the nearest 8-bit step.
int rampByte(WORD w) {
    return int((uint32_t(w) * 255 + 32767) / 65535);
}

// Two triangles over the whole viewport, with texture corners for unit 0.
void drawViewportQuad() {
    glBegin(GL_TRIANGLE_STRIP);
    glMultiTexCoord2f(GL_TEXTURE0, 0, 0);
    glVertex2f(-1, -1);
    glMultiTexCoord2f(GL_TEXTURE0, 1, 0);
    glVertex2f(1, -1);
    glMultiTexCoord2f(GL_TEXTURE0, 0, 1);
    glVertex2f(-1, 1);
    glMultiTexCoord2f(GL_TEXTURE0, 1, 1);
    glVertex2f(1, 1);
    glEnd();
}

// The depth bits makeBackBuffer gives a depth buffer of that format.
int depthBits(D3DFORMAT format) {
    return format == D3DFMT_D16 ? 16 : 24;
}

// A depth buffer of that storage (with its stencil, packed with it) drawn
// into by the bound framebuffer.
GLuint attachDepthBuffer(GLenum storage, GLsizei width, GLsizei height) {
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              storage == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                             : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth);
    return depth;
}

// The refresh rate of the window's display; 0 when unknown.
int refreshRate(SDL_Window* window) {
    SDL_DisplayMode m{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &m) != 0) return 0;
    return m.refresh_rate;
}

bool isOffscreenDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// Reads the bound framebuffer's colours as ARGB words, top row first.
void readPixelsTopFirst(GLint x, GLint y, UINT width, UINT height, std::vector<uint32_t>& argb) {
    std::vector<uint32_t> rows(size_t(width) * height);
    glReadPixels(x, y, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 rows.data());
    argb.resize(rows.size());
    for (UINT row = 0; row < height; ++row)
        std::copy_n(rows.begin() + ptrdiff_t(row) * width, width,
                    argb.begin() + ptrdiff_t(height - 1 - row) * width);
}

} // namespace

bool Presenter::init(SDL_Window* window, int textureUnits, bool softwareRenderer) {
    window_ = window;
    textureUnits_ = textureUnits;
    keepsWindowBuffer_ = softwareRenderer;
    scalesOnCpu_ = softwareRenderer;
    cleared_.failed = !softwareRenderer; // a graphics card clears a part of the window as fast
    // GL sets the viewport to the window's size when a context is first made
    // current; SDL's offscreen driver keeps a window's buffers at that size
    // whatever size the window is given later.
    if (isOffscreenDriver()) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        buffersWidth_ = viewport[2];
        buffersHeight_ = viewport[3];
    }
    for (int i = 0; i < 256; ++i)
        gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = WORD(i * 257);
    classifyGammaRamp();

    GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (ok) {
            glUseProgram(program_);
            glUniform1i(glGetUniformLocation(program_, "image"), 0);
            glUniform1i(glGetUniformLocation(program_, "ramp"), 1);
            glUseProgram(0);
        } else {
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);

    glGenTextures(1, &gammaTexture_);
    glBindTexture(GL_TEXTURE_1D, gammaTexture_);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_1D, 0);
    gammaDirty_ = true;
    return program_ != 0;
}

void Presenter::free() {
    if (program_) glDeleteProgram(program_);
    if (gammaTexture_) glDeleteTextures(1, &gammaTexture_);
    program_ = gammaTexture_ = 0;
    freeBackBuffer();
    freeScaledPicture();
}

void Presenter::setGammaRamp(const D3DGAMMARAMP& ramp) {
    gamma_ = ramp;
    gammaDirty_ = true;
    classifyGammaRamp();
}

void Presenter::uploadGammaRamp() {
    uint8_t table[256 * 3];
    for (int i = 0; i < 256; ++i)
        for (int channel = 0; channel < 3; ++channel)
            table[i * 3 + channel] = rampTable_[channel][i];
    glBindTexture(GL_TEXTURE_1D, gammaTexture_);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, table);
    gammaDirty_ = false;
}

// The ramp as bytes, each entry rounded to the nearest 8-bit step, and as
// one factor for every channel value, when it is one (the game's
// brightness): the three channels alike and every 8-bit entry within a step
// of the factor times its index, the factor read from the top entry.
void Presenter::classifyGammaRamp() {
    for (int i = 0; i < 256; ++i) {
        rampTable_[0][i] = uint8_t(rampByte(gamma_.red[i]));
        rampTable_[1][i] = uint8_t(rampByte(gamma_.green[i]));
        rampTable_[2][i] = uint8_t(rampByte(gamma_.blue[i]));
    }
    gammaIdentity_ = true;
    for (int i = 0; i < 256; ++i) {
        WORD w = WORD(i * 257);
        if (gamma_.red[i] != w || gamma_.green[i] != w || gamma_.blue[i] != w)
            gammaIdentity_ = false;
    }
    int top = rampByte(gamma_.red[255]);
    gammaFactor_ = float(top) / 255;
    for (int i = 0; i < 256; ++i) {
        int entry = rampByte(gamma_.red[i]);
        if (rampByte(gamma_.green[i]) != entry || rampByte(gamma_.blue[i]) != entry ||
            std::abs(entry - int(std::lround(i * top / 255.0))) > 1)
            gammaFactor_ = -1;
    }
}

// The picture drawn into the window, into the back buffer's texture for a
// pass that reads it.
void Presenter::copyWindowToBackBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, originX_, originY_, GLsizei(width_),
                        GLsizei(height_));
}

// GL state for a pass over the viewport that only it decides.
void Presenter::beginWindowPass() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (int u = textureUnits_ - 1; u >= 0; --u) {
        glActiveTexture(GLenum(GL_TEXTURE0 + u));
        glDisable(GL_TEXTURE_2D);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Every pixel of the viewport times the scale: one quad blended onto it with
// a constant colour, no texture read.
void Presenter::scaleWindow(float scale) {
    beginWindowPass();
    glEnable(GL_BLEND);
    glBlendColor(scale, scale, scale, 1);
    glBlendFunc(GL_ZERO, GL_CONSTANT_COLOR);
    drawViewportQuad();
    glDisable(GL_BLEND);
}

// The back buffer through the ramp into the viewport: one textured quad.
void Presenter::drawThroughRamp(bool oneToOne) {
    beginWindowPass();
    glActiveTexture(GL_TEXTURE1);
    if (gammaDirty_) uploadGammaRamp();
    glBindTexture(GL_TEXTURE_1D, gammaTexture_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    // At 1:1 every pixel reads its own texel.
    GLint filter = oneToOne ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glUseProgram(program_);
    drawViewportQuad();
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// The swap, held to the refresh where the driver does not hold it.
void Presenter::swapWindow() {
    pacer_.beforePresent();
    SDL_GL_SwapWindow(window_);
    pacer_.afterPresent();
}

bool Presenter::showAgain(uint64_t draws) {
    if (!presentedWhole_ || draws != presentedDraws_ || (direct_ && !keepsWindowBuffer_))
        return false;
    return present(draws);
}

// The cheapest way for the case. Drawn into a window still of the size it
// had when the frame began, the picture is already there: with the identity
// ramp (or without the ramp's shader) it is only swapped, a ramp that is one
// factor is blended onto it, any other ramp reads a copy of it. Otherwise
// the back buffer (or a copy of what was drawn into the window before it
// changed size) is put into its place in the window: scaled by the CPU on a
// software renderer, else copied (filtered when scaled) with the identity
// ramp and drawn through the ramp with any other.
bool Presenter::present(uint64_t draws) {
    presentedWhole_ = true;
    presentedDraws_ = draws;
    int ww = 0, wh = 0;
    drawableSize(ww, wh);
    bool ramp = program_ && !gammaIdentity_;
    if (direct_ && ww == windowWidth_ && wh == windowHeight_) {
        // Presented again with nothing drawn, the picture is ramped already.
        bool ramped = windowRamped_ && rampedDraws_ == draws;
        bool passes = ramp && !ramped;
        if (passes) {
            if (gammaFactor_ >= 0) {
                scaleWindow(gammaFactor_);
            } else {
                copyWindowToBackBuffer();
                drawThroughRamp(true);
            }
            windowRamped_ = true;
            rampedDraws_ = draws;
        }
        swapWindow();
        chooseTarget();
        return passes;
    }

    if (direct_) copyWindowToBackBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    Place at = placeIn(ww, wh);
    bool fills = at.x == 0 && at.y == 0 && at.width == ww && at.height == wh;
    // A window whose buffer outlives the swap keeps its bars black.
    if (!fills && !(keepsWindowBuffer_ && barsShown_ == at)) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    barsShown_ = keepsWindowBuffer_ ? at : Place{};
    tellPointer(at, wh);
    if (at.width > 0 && at.height > 0) {
        bool sameSize = at.width == int(width_) && at.height == int(height_);
        if (sameSize || !scaleOnCpu(at, ramp)) {
            if (ramp) {
                glViewport(at.x, at.y, at.width, at.height);
                drawThroughRamp(sameSize);
            } else {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
                glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), at.x, at.y, at.x + at.width,
                                  at.y + at.height, GL_COLOR_BUFFER_BIT,
                                  sameSize ? GL_NEAREST : GL_LINEAR);
            }
        }
    }

    swapWindow();
    windowRamped_ = false;
    chooseTarget();
    return true;
}

// The largest picture of the back buffer's shape that fits the window, in
// its middle (GL's rows, from the bottom).
Presenter::Place Presenter::placeIn(int windowWidth, int windowHeight) const {
    if (windowWidth <= 0 || windowHeight <= 0 || width_ == 0 || height_ == 0) return {};
    double scale =
        std::min(double(windowWidth) / double(width_), double(windowHeight) / double(height_));
    Place at;
    at.width = std::clamp(int(std::lround(double(width_) * scale)), 1, windowWidth);
    at.height = std::clamp(int(std::lround(double(height_) * scale)), 1, windowHeight);
    at.x = (windowWidth - at.width) / 2;
    at.y = (windowHeight - at.height) / 2;
    return at;
}

// The mouse maps a place pointed at through the picture's place, which it
// reads in window pixels, y down.
void Presenter::tellPointer(const Place& at, int windowHeight) const {
    os::setPicturePlace(at.x, windowHeight - at.y - at.height, at.width, at.height, int(width_),
                        int(height_));
}

// On a software renderer: the back buffer is read, put through the ramp,
// scaled by the CPU and copied into the window, its rows the window's way
// round so that the copy runs row for row. False when the window refuses
// the copy (from then on the renderer scales).
bool Presenter::scaleOnCpu(const Place& at, bool ramp) {
    if (!scalesOnCpu_) return false;
    uint32_t* source = scaler_.source(int(width_), int(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, GLsizei(width_), GLsizei(height_), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 source);
    if (ramp) {
        const size_t count = size_t(width_) * height_;
        for (size_t i = 0; i < count; ++i) {
            uint32_t c = source[i];
            source[i] = uint32_t(rampTable_[0][c >> 16 & 0xff]) << 16 |
                        uint32_t(rampTable_[1][c >> 8 & 0xff]) << 8 | rampTable_[2][c & 0xff];
        }
    }
    const uint32_t* scaled = scaler_.scale(at.width, at.height);
    if (!scaled || !makeScaledPicture(at.width, at.height)) return false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scaled_.colour);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, at.width, at.height, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, scaled);
    glBindTexture(GL_TEXTURE_2D, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaled_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, at.height, at.width, 0, at.x, at.y, at.x + at.width, at.y + at.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return true;
    scalesOnCpu_ = false;
    freeScaledPicture();
    return false;
}

// The texture the scaled picture is copied in from, in the window's
// blue-first byte order.
bool Presenter::makeScaledPicture(int width, int height) {
    if (scaled_.framebuffer && scaled_.width == width && scaled_.height == height) return true;
    freeScaledPicture();
    scaled_.colour = newTargetTexture(GL_RGBA, GL_BGRA, width, height, GL_NEAREST);
    scaled_.framebuffer = newFramebuffer(scaled_.colour, GL_READ_FRAMEBUFFER);
    scaled_.width = width;
    scaled_.height = height;
    bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (!complete) {
        scalesOnCpu_ = false;
        freeScaledPicture();
    }
    return complete;
}

void Presenter::freeScaledPicture() {
    if (scaled_.framebuffer) glDeleteFramebuffers(1, &scaled_.framebuffer);
    if (scaled_.colour) glDeleteTextures(1, &scaled_.colour);
    scaled_ = ScaledPicture{};
}

bool Presenter::makeBackBuffer(UINT width, UINT height, D3DFORMAT depthFormat, bool depth) {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint depthBuffer = 0;
    GLuint colour =
        newTargetTexture(BACK_BUFFER_FORMAT, GL_RGB, GLsizei(width), GLsizei(height), GL_LINEAR);
    GLuint framebuffer = newFramebuffer(colour);
    if (depth) {
        GLenum storage = depthFormat == D3DFMT_D16     ? GL_DEPTH_COMPONENT16
                         : depthFormat == D3DFMT_D24S8 ? GL_DEPTH24_STENCIL8
                                                       : GL_DEPTH_COMPONENT24;
        depthBuffer = attachDepthBuffer(storage, GLsizei(width), GLsizei(height));
    }
    bool complete = glGetError() == GL_NO_ERROR &&
                    glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
        bindTarget();
        return false;
    }
    freeBackBuffer();
    framebuffer_ = framebuffer;
    colourTexture_ = colour;
    depthBuffer_ = depthBuffer;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    return true;
}

// True when the window's own buffers serve the back buffer: 8-bit red, green
// and blue without alpha, at least the depth bits of its depth format (none
// without one) and at least its stencil bits.
bool Presenter::windowHasBuffersFor(D3DFORMAT depthFormat, bool depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint red = 0, green = 0, blue = 0, alpha = 0, depthBitsOfWindow = 0, stencil = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depthBitsOfWindow);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    windowDepthBits_ = depthBitsOfWindow;
    windowStencilBits_ = stencil;
    bindTarget();
    int stencilNeeded = depth && depthFormat == D3DFMT_D24S8 ? 8 : 0;
    // A deeper depth buffer only settles more depths; without one the
    // window's own would start testing.
    bool depthFits = depth ? depthBitsOfWindow >= depthBits(depthFormat) : depthBitsOfWindow == 0;
    return red == 8 && green == 8 && blue == 8 && alpha == 0 && depthFits &&
           stencil >= stencilNeeded;
}

// The window is the target while the picture fills it at its own size: as
// large as the window, or as wide or as high with black bars on the two
// other sides. The bars are cleared when the layout changes; software
// rasterisers keep the window's back buffer across a swap, others may not,
// and clear them after every swap.
void Presenter::chooseTarget() {
    int w = 0, h = 0;
    drawableSize(w, h);
    bool wasDirect = direct_;
    Place at = placeIn(w, h);
    direct_ = windowFits_ && at.width == int(width_) && at.height == int(height_);
    if (direct_) {
        barsShown_ = Place{};
        tellPointer(at, h);
    } else {
        at = Place{}; // the target is the back buffer
    }
    bool moved = !wasDirect || w != windowWidth_ || h != windowHeight_ || at.x != originX_ ||
                 at.y != originY_;
    originX_ = at.x;
    originY_ = at.y;
    windowWidth_ = w;
    windowHeight_ = h;
    bindTarget();
    if (direct_ && (moved || (letterboxed() && !keepsWindowBuffer_))) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(originX_, originY_, GLsizei(width_), GLsizei(height_));
}

void Presenter::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (buffersWidth_ > 0) {
        width = std::min(width, buffersWidth_);
        height = std::min(height, buffersHeight_);
    }
}

bool Presenter::letterboxed() const {
    return direct_ && (windowWidth_ != int(width_) || windowHeight_ != int(height_));
}

void Presenter::bindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : framebuffer_);
}

void Presenter::freeBackBuffer() {
    freeClearedPicture();
    cleared_.failed = !keepsWindowBuffer_;
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colourTexture_) glDeleteTextures(1, &colourTexture_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = colourTexture_ = depthBuffer_ = 0;
}

void Presenter::adopt(D3DFORMAT depthFormat, bool depth, bool vsync) {
    windowFits_ = windowHasBuffersFor(depthFormat, depth);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    // SDL's offscreen and dummy drivers show nothing: there is no refresh to
    // hold their presents to, and the tests that run on them draw as fast as
    // they can.
    pacer_.setRefresh(refreshRate(window_), vsync && os::hasDisplay());
    direct_ = false; // the window starts black too, as the new back buffer did
    presentedWhole_ = false;
    chooseTarget();
    if (direct_ && depth) glClear(GL_DEPTH_BUFFER_BIT);
    windowRamped_ = false;
}

void Presenter::scissorPicture(long x1, long y1, long x2, long y2) {
    glScissor(originX_ + GLint(x1), originY_ + GLint(long(height_) - y2), GLsizei(x2 - x1),
              GLsizei(y2 - y1));
}

void Presenter::clearPicture(GLbitfield mask, D3DCOLOR colour, float depth, DWORD stencil) {
    glDisable(GL_SCISSOR_TEST);
    if (!letterboxed()) {
        glClear(mask);
        return;
    }
    if (copyClearedPicture(mask, colour, depth, stencil)) return;
    // The picture alone.
    glEnable(GL_SCISSOR_TEST);
    glScissor(originX_, originY_, GLsizei(width_), GLsizei(height_));
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
}

bool Presenter::copyClearedPicture(GLbitfield mask, D3DCOLOR colour, float depth, DWORD stencil) {
    ClearedPicture& c = cleared_;
    if (c.failed || (!c.framebuffer && !makeClearedPicture())) return false;
    GLbitfield stale = mask & ~c.holds;
    if ((mask & GL_COLOR_BUFFER_BIT) && c.colourValue != colour) stale |= GL_COLOR_BUFFER_BIT;
    if ((mask & GL_DEPTH_BUFFER_BIT) && c.depthValue != depth) stale |= GL_DEPTH_BUFFER_BIT;
    if ((mask & GL_STENCIL_BUFFER_BIT) && c.stencilValue != stencil) stale |= GL_STENCIL_BUFFER_BIT;
    glBindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
    if (stale) {
        glClear(stale);
        c.holds |= stale;
        if (stale & GL_COLOR_BUFFER_BIT) c.colourValue = colour;
        if (stale & GL_DEPTH_BUFFER_BIT) c.depthValue = depth;
        if (stale & GL_STENCIL_BUFFER_BIT) c.stencilValue = stencil;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Read bottom row first: the window keeps its rows top first, so the copy
    // runs row for row (the values are the same everywhere).
    glBlitFramebuffer(0, GLint(height_), GLint(width_), 0, originX_, originY_,
                      originX_ + GLint(width_), originY_ + GLint(height_), mask, GL_NEAREST);
    c.failed = glGetError() != GL_NO_ERROR;
    bindTarget();
    if (c.failed) freeClearedPicture();
    return !c.failed;
}

// Colour in the window's blue-first byte order, and depth and stencil in the
// window's formats: a copy between buffers of different formats converts
// every pixel.
bool Presenter::makeClearedPicture() {
    ClearedPicture& c = cleared_;
    c.colour = newTargetTexture(GL_RGBA, GL_BGRA, GLsizei(width_), GLsizei(height_), GL_NEAREST);
    c.framebuffer = newFramebuffer(c.colour);
    if (windowDepthBits_ > 0) {
        GLenum storage = windowStencilBits_ > 0   ? GL_DEPTH24_STENCIL8
                         : windowDepthBits_ == 16 ? GL_DEPTH_COMPONENT16
                         : windowDepthBits_ == 24 ? GL_DEPTH_COMPONENT24
                                                  : GL_DEPTH_COMPONENT32;
        c.depth = attachDepthBuffer(storage, GLsizei(width_), GLsizei(height_));
    }
    c.holds = 0;
    c.failed = glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
    bindTarget();
    if (c.failed) freeClearedPicture();
    return !c.failed;
}

void Presenter::freeClearedPicture() {
    ClearedPicture& c = cleared_;
    if (c.framebuffer) glDeleteFramebuffers(1, &c.framebuffer);
    if (c.colour) glDeleteTextures(1, &c.colour);
    if (c.depth) glDeleteRenderbuffers(1, &c.depth);
    c.framebuffer = c.colour = c.depth = 0;
    c.holds = 0;
}

bool Presenter::readBackBuffer(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    if (!framebuffer_) return false;
    bindTarget();
    width = width_;
    height = height_;
    readPixelsTopFirst(originX_, originY_, width, height, argb);
    return true;
}

bool Presenter::readWindow(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    int w = 0, h = 0;
    drawableSize(w, h);
    if (w <= 0 || h <= 0) return false;
    width = UINT(w);
    height = UINT(h);
    // The window's back buffer, which Mesa leaves holding the picture after
    // the swap: the front buffer does not read back under every window
    // system (not under Xvfb).
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    readPixelsTopFirst(0, 0, width, height, argb);
    bindTarget();
    return true;
}

} // namespace gpu
