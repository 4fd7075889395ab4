// The device: its GL context and back buffer, reset and loss, clearing,
// and the Set and Get calls that record state for the next draw.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/gpu/device_internal.h"
#include "platform/gpu/read_back.h"
#include "platform/os/window.h"
#include "platform/os/window_internal.h"

namespace gpu {

namespace {

constexpr UINT MAX_BACK_BUFFER_SIZE = 8192;

bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t n = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

int glVersion() {
    int major = 0, minor = 0;
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

// Mesa's software rasterisers: what the reference device must run on.
bool isSoftwareRenderer() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// The depth bits makeBackBuffer gives a depth buffer of that format.
int depthBits(D3DFORMAT format) {
    return format == D3DFMT_D16 ? 16 : 24;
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

// SDL's offscreen driver shows nothing: there is no refresh to hold its
// presents to, and the tests that run on it draw as fast as they can.
bool showsOnADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

D3DDISPLAYMODE desktopMode() {
    SDL_DisplayMode m{};
    if (SDL_GetDesktopDisplayMode(0, &m) != 0 || m.w <= 0) m = {0, 1024, 768, 60, nullptr};
    return {UINT(m.w), UINT(m.h), m.refresh_rate > 0 ? UINT(m.refresh_rate) : 60, D3DFMT_X8R8G8B8};
}

} // namespace

Device* Device::create(D3DDEVTYPE type, HWND window, D3DPRESENT_PARAMETERS* params,
                       HRESULT& result) {
    if (!window || !window->sdl) {
        result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    Device* device = new Device;
    device->type_ = type;
    device->hwnd_ = window;
    device->window_ = window->sdl;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    // The reference device runs only on a software renderer
    // (gpu::useSoftwareRenderer, made by the program's start).
    device->context_ = SDL_GL_CreateContext(device->window_);
    if (!device->context_ || !device->initGl() ||
        (type == D3DDEVTYPE_REF && !isSoftwareRenderer())) {
        delete device;
        result = D3DERR_NOTAVAILABLE;
        return nullptr;
    }
    result = device->adoptParams(params);
    if (FAILED(result)) {
        delete device;
        return nullptr;
    }
    SDL_AddEventWatch(watchEvents, device);
    return device;
}

bool Device::initGl() {
    makeCurrent();
    int version = glVersion();
    if (version < 21) return false;
    if (version < 30 && !hasExtension("GL_ARB_framebuffer_object")) return false;
    if (version < 32 && !hasExtension("GL_ARB_vertex_array_bgra") &&
        !hasExtension("GL_EXT_vertex_array_bgra"))
        return false;
    bool provokingVertex = version >= 32 || hasExtension("GL_ARB_provoking_vertex") ||
                           hasExtension("GL_EXT_provoking_vertex");
    hasFogDistance_ = hasExtension("GL_NV_fog_distance");
    keepsWindowBuffer_ = isSoftwareRenderer();
    // GL sets the viewport to the window's size when a context is first made
    // current; SDL's offscreen driver keeps a window's buffers at that size
    // whatever size the window is given later.
    if (isOffscreenDriver()) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        buffersWidth_ = viewport[2];
        buffersHeight_ = viewport[3];
    }

    GLint units = 1, textureSize = 0, renderSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderSize);
    textureUnits_ = std::clamp(units, 1, STAGE_COUNT);
    maxSize_ = std::min({textureSize, renderSize, GLint(MAX_BACK_BUFFER_SIZE)});

    // Flat shading takes the first vertex's colour, as Direct3D does.
    if (provokingVertex) glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    firstVertexProvokes_ = provokingVertex;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFrontFace(GL_CW); // front faces are clockwise on screen, as in Direct3D
    glEnableClientState(GL_VERTEX_ARRAY);

    const uint32_t white = 0xffffffff;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    for (int i = 0; i < 256; ++i)
        gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = WORD(i * 257);
    classifyGammaRamp();
    // Without its shader the device still presents, but the gamma ramp has
    // no effect: the caps say so, and so does a line on standard error.
    if (!initPresent())
        std::fputs("The gamma ramp cannot be applied: its present shader did not build.\n", stderr);
    return true;
}

void Device::makeCurrent() {
    if (context_ && SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

Device::~Device() {
    SDL_DelEventWatch(watchEvents, this);
    if (context_) {
        makeCurrent();
        pending_.count = 0;
        state_.unbindAll();
        for (Texture* t : textures_)
            t->detach();
        textures_.clear();
        freePresent();
        freeBackBuffer();
        if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
        SDL_GL_DeleteContext(context_);
    }
    state_.unbindAll();
}

void Device::forgetTexture(Texture* texture) {
    // Draws that wait may use its GL name, and a new texture may take its address.
    flushDraws();
    applied_.stagesKnown = 0;
    dirty_ |= kDirtyStages;
    textures_.erase(std::remove(textures_.begin(), textures_.end(), texture), textures_.end());
}

bool Device::makeBackBuffer(UINT width, UINT height, D3DFORMAT depthFormat, bool depth) {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint colour = 0, framebuffer = 0, depthBuffer = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, GLsizei(width), GLsizei(height), 0, GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (depth) {
        bool stencil = depthFormat == D3DFMT_D24S8;
        GLenum storage = depthFormat == D3DFMT_D16 ? GL_DEPTH_COMPONENT16
                         : stencil                 ? GL_DEPTH24_STENCIL8
                                                   : GL_DEPTH_COMPONENT24;
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, storage, GLsizei(width), GLsizei(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depthBuffer);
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
bool Device::windowHasBuffersFor(D3DFORMAT depthFormat, bool depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint red = 0, green = 0, blue = 0, alpha = 0, depthBitsOfWindow = 0, stencil = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depthBitsOfWindow);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    bindTarget();
    int stencilNeeded = depth && depthFormat == D3DFMT_D24S8 ? 8 : 0;
    // A deeper depth buffer only settles more depths; without one the
    // window's own would start testing.
    bool depthFits = depth ? depthBitsOfWindow >= depthBits(depthFormat) : depthBitsOfWindow == 0;
    return red == 8 && green == 8 && blue == 8 && alpha == 0 && depthFits &&
           stencil >= stencilNeeded;
}

// The window is the target while it is at least of the back buffer's size:
// the picture is drawn at its own size in the middle of it, between black
// bars. The bars are cleared when the layout changes; software rasterisers
// keep the window's back buffer across a swap, others may not, and clear
// them after every swap.
void Device::chooseTarget() {
    int w = 0, h = 0;
    drawableSize(w, h);
    bool wasDirect = direct_;
    direct_ = windowFits_ && w >= int(width_) && h >= int(height_);
    int x = direct_ ? (w - int(width_)) / 2 : 0, y = direct_ ? (h - int(height_)) / 2 : 0;
    bool moved =
        !wasDirect || w != windowWidth_ || h != windowHeight_ || x != originX_ || y != originY_;
    originX_ = x;
    originY_ = y;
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

void Device::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (buffersWidth_ > 0) {
        width = std::min(width, buffersWidth_);
        height = std::min(height, buffersHeight_);
    }
}

bool Device::letterboxed() const {
    return direct_ && (windowWidth_ != int(width_) || windowHeight_ != int(height_));
}

void Device::bindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : framebuffer_);
}

void Device::freeBackBuffer() {
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colourTexture_) glDeleteTextures(1, &colourTexture_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = colourTexture_ = depthBuffer_ = 0;
}

// Checks and completes the presentation parameters, makes the back buffer
// and brings every state back to its default.
HRESULT Device::adoptParams(D3DPRESENT_PARAMETERS* params) {
    if (!params) return D3DERR_INVALIDCALL;
    D3DPRESENT_PARAMETERS p = *params;
    if (p.Windowed) {
        int w = 0, h = 0;
        os::getClientSize(hwnd_, w, h);
        if (p.BackBufferWidth == 0) p.BackBufferWidth = UINT(std::max(w, 1));
        if (p.BackBufferHeight == 0) p.BackBufferHeight = UINT(std::max(h, 1));
        if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
    }
    if (!isDisplayFormat(p.BackBufferFormat) || p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
        p.BackBufferWidth > UINT(maxSize_) || p.BackBufferHeight > UINT(maxSize_))
        return D3DERR_INVALIDCALL;
    bool depth = p.EnableAutoDepthStencil;
    if (depth && !isDepthFormat(p.AutoDepthStencilFormat)) return D3DERR_INVALIDCALL;
    makeCurrent();
    flushDraws();
    if (!makeBackBuffer(p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat, depth))
        return D3DERR_OUTOFVIDEOMEMORY;
    windowFits_ = windowHasBuffersFor(p.AutoDepthStencilFormat, depth);
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    os::setFullScreen(hwnd_, !p.Windowed);
    bool vsync = !p.Windowed || p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    pacer_.setRefresh(refreshRate(window_), vsync && showsOnADisplay());
    direct_ = false; // the window starts black too, as the new back buffer did
    chooseTarget();
    if (direct_ && depth) glClear(GL_DEPTH_BUFFER_BIT);
    windowRamped_ = false;
    *params = p;
    params_ = p;
    hasDepth_ = depth;
    state_.setDefaults(depth);
    forgetAppliedState();
    inScene_ = false;
    return D3D_OK;
}

// In full screen, losing the focus (or being minimised) loses the device;
// getting it back makes the device ready for Reset.
int Device::watchEvents(void* self, SDL_Event* event) {
    Device* device = static_cast<Device*>(self);
    if (event->type != SDL_WINDOWEVENT ||
        event->window.windowID != SDL_GetWindowID(device->window_))
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!device->params_.Windowed) {
            Loss none = Loss::None;
            device->loss_.compare_exchange_strong(none, Loss::Lost);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        Loss lost = Loss::Lost;
        device->loss_.compare_exchange_strong(lost, Loss::NotReset);
        break;
    }
    default:
        break;
    }
    return 0;
}

HRESULT Device::TestCooperativeLevel() {
    switch (loss_) {
    case Loss::Lost:
        return D3DERR_DEVICELOST;
    case Loss::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* params) {
    if (loss_ == Loss::Lost) return D3DERR_DEVICELOST;
    HRESULT result = adoptParams(params);
    loss_ = SUCCEEDED(result) ? Loss::None : Loss::NotReset;
    return result;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
    if (loss_ != Loss::None) return D3DERR_DEVICELOST;
    makeCurrent();
    presentToWindow();
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    fillCaps(*caps, type_, 0, DWORD(textureUnits_));
    if (presentProgram_) caps->Caps2 |= D3DCAPS2_FULLSCREENGAMMA;
    caps->MaxTextureWidth = caps->MaxTextureHeight =
        std::min<DWORD>(MAX_TEXTURE_SIZE, DWORD(maxSize_));
    return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (index >= params_.BackBufferCount) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{params_.BackBufferFormat,
                         D3DRTYPE_SURFACE,
                         D3DUSAGE_RENDERTARGET,
                         D3DPOOL_DEFAULT,
                         width_ * height_ * (texelBytes(params_.BackBufferFormat)),
                         D3DMULTISAMPLE_NONE,
                         width_,
                         height_};
    *surface = new Surface(desc);
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = desktopMode();
    if (!params_.Windowed) {
        mode->Width = width_;
        mode->Height = height_;
        mode->Format = params_.BackBufferFormat;
    }
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
    bool stencilBuffer = hasDepth_ && params_.AutoDepthStencilFormat == D3DFMT_D24S8;
    if (((flags & D3DCLEAR_ZBUFFER) && !hasDepth_) ||
        ((flags & D3DCLEAR_STENCIL) && !stencilBuffer))
        return D3DERR_INVALIDCALL;
    makeCurrent();
    flushDraws();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & D3DCLEAR_STENCIL) mask |= GL_STENCIL_BUFFER_BIT;
    // A depth buffer without stencil may live in the window's packed depth
    // and stencil: clearing both clears it whole at once, not depth alone
    // pixel by pixel.
    if ((flags & D3DCLEAR_ZBUFFER) && !stencilBuffer) {
        mask |= GL_STENCIL_BUFFER_BIT;
        stencil = 0;
    }
    if (!mask) return D3D_OK;
    glClearColor(float((color >> 16) & 0xff) / 255, float((color >> 8) & 0xff) / 255,
                 float(color & 0xff) / 255, float(color >> 24) / 255);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(GLint(stencil));
    glDepthMask(GL_TRUE); // clearing ignores the depth-write state
    if (mask & GL_COLOR_BUFFER_BIT) windowRamped_ = false;
    dirty_ |= kDirtyDepth;
    applied_.known &= ~kDirtyDepth;
    if (count == 0 || !rects) {
        // Letterboxed in the window, the picture alone.
        if (letterboxed()) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(originX_, originY_, GLsizei(width_), GLsizei(height_));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glClear(mask);
        glDisable(GL_SCISSOR_TEST);
        return D3D_OK;
    }
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        long x1 = std::max(rects[i].x1, 0L), y1 = std::max(rects[i].y1, 0L);
        long x2 = std::min(rects[i].x2, long(width_)), y2 = std::min(rects[i].y2, long(height_));
        if (x2 <= x1 || y2 <= y1) continue;
        glScissor(originX_ + GLint(x1), originY_ + GLint(long(height_) - y2), GLsizei(x2 - x1),
                  GLsizei(y2 - y1));
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

HRESULT Device::BeginScene() {
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (DWORD(state) >= DWORD(RENDER_STATE_COUNT)) return D3DERR_INVALIDCALL;
    if (state_.render[state] != value) {
        state_.render[state] = value;
        dirty_ |= renderStateGroup(state);
    }
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (DWORD(state) >= DWORD(RENDER_STATE_COUNT) || !value) return D3DERR_INVALIDCALL;
    *value = state_.render[state];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= DWORD(STAGE_COUNT) || DWORD(type) >= DWORD(STAGE_STATE_COUNT))
        return D3DERR_INVALIDCALL;
    if (state_.stage[stage][type] != value) {
        state_.stage[stage][type] = value;
        dirty_ |= kDirtyStages;
    }
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
    if (stage >= DWORD(STAGE_COUNT) || DWORD(type) >= DWORD(STAGE_STATE_COUNT) || !value)
        return D3DERR_INVALIDCALL;
    *value = state_.stage[stage][type];
    return D3D_OK;
}

// Bound objects are held, as Direct3D holds them, until replaced.
template <typename T> static void rebind(T*& slot, T* object) {
    if (object) object->AddRef();
    if (slot) slot->Release();
    slot = object;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    if (stage >= DWORD(STAGE_COUNT)) return D3DERR_INVALIDCALL;
    if (state_.textures[stage] != texture) {
        rebind(state_.textures[stage], texture);
        dirty_ |= kDirtyStages;
    }
    return D3D_OK;
}

static D3DMATRIX* transformSlot(DeviceState& s, D3DTRANSFORMSTATETYPE type) {
    if (type == D3DTS_WORLD) return &s.world;
    if (type == D3DTS_VIEW) return &s.view;
    if (type == D3DTS_PROJECTION) return &s.projection;
    if (type >= D3DTS_TEXTURE0 && type < D3DTS_TEXTURE0 + STAGE_COUNT)
        return &s.textureTransforms[type - D3DTS_TEXTURE0];
    return nullptr;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
    D3DMATRIX* slot = transformSlot(state_, type);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    if (std::memcmp(slot, matrix, sizeof *slot) == 0) return D3D_OK;
    *slot = *matrix;
    dirty_ |= kDirtyTransforms;
    if (type == D3DTS_VIEW) dirty_ |= kDirtyLights; // lights are placed in view space
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) {
    D3DMATRIX* slot = transformSlot(state_, type);
    if (!slot || !matrix) return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    if (std::memcmp(&state_.material, material, sizeof *material) == 0) return D3D_OK;
    state_.material = *material;
    dirty_ |= kDirtyLighting;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL8* material) {
    if (!material) return D3DERR_INVALIDCALL;
    *material = state_.material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT8* light) {
    if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    auto [it, added] = state_.lights.try_emplace(index);
    if (!added && std::memcmp(&it->second.light, light, sizeof *light) == 0) return D3D_OK;
    it->second.light = *light;
    if (it->second.enabled) dirty_ |= kDirtyLights; // lights that are off are not drawn with
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT8* light) {
    auto it = state_.lights.find(index);
    if (!light || it == state_.lights.end()) return D3DERR_INVALIDCALL;
    *light = it->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
    auto it = state_.lights.find(index);
    if (it == state_.lights.end()) {
        // A light enabled before it was set is a white directional light along +z.
        LightSlot slot;
        slot.light.Type = D3DLIGHT_DIRECTIONAL;
        slot.light.Diffuse = {1, 1, 1, 0};
        slot.light.Direction = {0, 0, 1};
        it = state_.lights.emplace(index, slot).first;
    }
    if (it->second.enabled == (enable != FALSE)) return D3D_OK;
    it->second.enabled = enable != FALSE;
    dirty_ |= kDirtyLights;
    return D3D_OK;
}

void Device::SetGammaRamp(DWORD, const D3DGAMMARAMP* ramp) {
    if (!ramp) return;
    gamma_ = *ramp;
    gammaDirty_ = true;
    classifyGammaRamp();
}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
    if (ramp) *ramp = gamma_;
}

BOOL Device::ShowCursor(BOOL show) {
    int before = SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return before == SDL_ENABLE ? TRUE : FALSE;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    UINT limit = std::min<UINT>(MAX_TEXTURE_SIZE, UINT(maxSize_));
    if (width == 0 || height == 0 || width > limit || height > limit) return D3DERR_INVALIDCALL;
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_NOTAVAILABLE;
    if (isDepthFormat(format) || format == D3DFMT_UNKNOWN || format == D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    Texture* t = new Texture(this, width, height, levels, usage, format, pool);
    textures_.push_back(t);
    *texture = t;
    return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0) return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer(length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL,
                                  IDirect3DIndexBuffer8** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || format != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(length);
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD fvf) {
    if (!(fvf & (D3DFVF_XYZ | D3DFVF_XYZRHW))) return D3DERR_INVALIDCALL;
    state_.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    rebind(state_.stream, buffer);
    state_.streamStride = stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    rebind(state_.indices, buffer);
    state_.baseVertexIndex = baseVertexIndex;
    return D3D_OK;
}

// Reads the bound framebuffer's colours as ARGB words, top row first.
static void readPixelsTopFirst(GLint x, GLint y, UINT width, UINT height,
                               std::vector<uint32_t>& argb) {
    std::vector<uint32_t> rows(size_t(width) * height);
    glReadPixels(x, y, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 rows.data());
    argb.resize(rows.size());
    for (UINT y = 0; y < height; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(y) * width, width,
                    argb.begin() + ptrdiff_t(height - 1 - y) * width);
}

bool Device::readBackBuffer(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    if (!framebuffer_) return false;
    makeCurrent();
    flushDraws();
    bindTarget();
    width = width_;
    height = height_;
    readPixelsTopFirst(originX_, originY_, width, height, argb);
    return true;
}

void Device::finish() {
    makeCurrent();
    flushDraws();
    glFinish();
}

bool Device::readWindow(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    makeCurrent();
    flushDraws();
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

bool readBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>& argb, UINT& width,
                    UINT& height) {
    auto* own = dynamic_cast<Device*>(device);
    return own && own->readBackBuffer(argb, width, height);
}

bool readWindow(IDirect3DDevice8* device, std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    auto* own = dynamic_cast<Device*>(device);
    return own && own->readWindow(argb, width, height);
}

bool drawStats(IDirect3DDevice8* device, DrawStats& stats) {
    auto* own = dynamic_cast<Device*>(device);
    if (!own) return false;
    stats = own->stats();
    return true;
}

bool finishFrame(IDirect3DDevice8* device) {
    auto* own = dynamic_cast<Device*>(device);
    if (!own) return false;
    own->finish();
    return true;
}

std::string rendererName(IDirect3DDevice8* device) {
    auto* own = dynamic_cast<Device*>(device);
    if (!own) return {};
    own->makeCurrent();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace gpu
