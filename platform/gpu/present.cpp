// Present: the back buffer goes into the middle of the window at its own
// size (scaled down, keeping its shape, into a smaller window), and every
// colour goes through the gamma ramp on the way. Drawn straight into the
// window, the picture is already there and only the ramp is applied.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gpu/device_internal.h"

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

} // namespace

// Without shaders the picture is still presented, only without the ramp;
// false then.
bool Device::initPresent() {
    GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    GLuint fs = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vs && fs) {
        presentProgram_ = glCreateProgram();
        glAttachShader(presentProgram_, vs);
        glAttachShader(presentProgram_, fs);
        glLinkProgram(presentProgram_);
        GLint ok = 0;
        glGetProgramiv(presentProgram_, GL_LINK_STATUS, &ok);
        if (ok) {
            glUseProgram(presentProgram_);
            glUniform1i(glGetUniformLocation(presentProgram_, "image"), 0);
            glUniform1i(glGetUniformLocation(presentProgram_, "ramp"), 1);
            glUseProgram(0);
        } else {
            glDeleteProgram(presentProgram_);
            presentProgram_ = 0;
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
    return presentProgram_ != 0;
}

void Device::freePresent() {
    if (presentProgram_) glDeleteProgram(presentProgram_);
    if (gammaTexture_) glDeleteTextures(1, &gammaTexture_);
    presentProgram_ = gammaTexture_ = 0;
}

// The ramp as bytes, each entry rounded to the nearest 8-bit step.
void Device::uploadGammaRamp() {
    uint8_t table[256 * 3];
    for (int i = 0; i < 256; ++i) {
        table[i * 3] = uint8_t(rampByte(gamma_.red[i]));
        table[i * 3 + 1] = uint8_t(rampByte(gamma_.green[i]));
        table[i * 3 + 2] = uint8_t(rampByte(gamma_.blue[i]));
    }
    glBindTexture(GL_TEXTURE_1D, gammaTexture_);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, table);
    gammaDirty_ = false;
}

// The ramp as one factor for every channel value, when it is one (the game's
// brightness): the three channels alike and every 8-bit entry within a step
// of the factor times its index, the factor read from the top entry.
void Device::classifyGammaRamp() {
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
void Device::copyWindowToBackBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, originX_, originY_, GLsizei(width_),
                        GLsizei(height_));
    forgetAppliedState();
}

// GL state for a pass over the viewport that only it decides.
void Device::beginWindowPass() {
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
    forgetAppliedState();
}

// Every pixel of the viewport times the scale: one quad blended onto it with
// a constant colour, no texture read.
void Device::scaleWindow(float scale) {
    beginWindowPass();
    glEnable(GL_BLEND);
    glBlendColor(scale, scale, scale, 1);
    glBlendFunc(GL_ZERO, GL_CONSTANT_COLOR);
    drawViewportQuad();
    glDisable(GL_BLEND);
}

// The back buffer through the ramp into the viewport: one textured quad.
void Device::drawThroughRamp(bool oneToOne) {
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
    glUseProgram(presentProgram_);
    drawViewportQuad();
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// The swap, held to the refresh where the driver does not hold it.
void Device::swapWindow() {
    pacer_.beforePresent();
    SDL_GL_SwapWindow(window_);
    pacer_.afterPresent();
}

// The cheapest way for the case. Drawn into a window still of the size it
// had when the frame began, the picture is already there: with the identity
// ramp (or without the ramp's shader) it is only swapped, a ramp that is one
// factor is blended onto it, any other ramp reads a copy of it. Otherwise
// the back buffer (or a copy of what was drawn into the window before it
// changed size) is copied into the middle of the window, scaled down when
// the window is smaller, with the identity ramp, and drawn through the ramp
// with any other.
void Device::presentToWindow() {
    flushDraws();
    int ww = 0, wh = 0;
    drawableSize(ww, wh);
    bool ramp = presentProgram_ && !gammaIdentity_;
    if (direct_ && ww == windowWidth_ && wh == windowHeight_) {
        // Presented again with nothing drawn, the picture is ramped already.
        bool ramped = windowRamped_ && rampedDraws_ == stats_.glDraws;
        if (ramp && !ramped) {
            if (gammaFactor_ >= 0) {
                scaleWindow(gammaFactor_);
            } else {
                copyWindowToBackBuffer();
                drawThroughRamp(true);
            }
            windowRamped_ = true;
            rampedDraws_ = stats_.glDraws;
        }
        swapWindow();
        chooseTarget();
        return;
    }

    if (direct_) copyWindowToBackBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    bool oneToOne = ww == int(width_) && wh == int(height_);
    if (!oneToOne) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (ww > 0 && wh > 0 && width_ > 0 && height_ > 0) {
        // At its own size, or the largest picture of its shape that fits.
        float scale = std::min({1.0f, float(ww) / float(width_), float(wh) / float(height_)});
        int dw = std::max(1, int(std::lround(float(width_) * scale)));
        int dh = std::max(1, int(std::lround(float(height_) * scale)));
        int dx = (ww - dw) / 2, dy = (wh - dh) / 2;
        bool sameSize = dw == int(width_) && dh == int(height_);
        if (ramp) {
            glViewport(dx, dy, dw, dh);
            drawThroughRamp(sameSize);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
            glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), dx, dy, dx + dw, dy + dh,
                              GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        }
    }

    swapWindow();
    windowRamped_ = false;
    chooseTarget();
}

} // namespace gpu
