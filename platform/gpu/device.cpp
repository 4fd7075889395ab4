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

// Owns the GL context of a window and the framebuffer that stands for the back buffer, and records
// drawing state for later. create makes the context, initGl checks what it offers, and
// adoptParams, shared with Reset, builds the buffers and restores defaults. The render-state,
// stage, transform, material and light setters write state_ and mark groups in dirty_ without
// calling GL. Clear, Reset and the read-backs do use GL, so they first make the context current
// and flush waiting draws. The event watch moves loss_ between its states, and Present and Reset
// obey it.
constexpr UINT MAX_BACK_BUFFER_SIZE = 8192;

// Looks for the name as a whole word in the space-separated list, since one extension's name can
// be the beginning of another's. It needs a current context; without a list the answer is false.
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t n = std::strlen(name);
    // After a partial match the search goes on behind it, as the full name may still follow.
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name))
        if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Packs the version into one number: "2.1 Mesa" gives 21 and "4.6.0" gives 46. Unreadable text
// gives 0, which fails every minimum that initGl asks for.
int glVersion() {
    int major = 0, minor = 0;
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

// Mesa's software rasterisers: what the reference device must run on.
bool isSoftwareRenderer() {
    // The renderer string carries more than the driver's name, so the names are searched for
    // within it.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

D3DDISPLAYMODE desktopMode() {
    SDL_DisplayMode m{};
    // If SDL cannot tell the desktop mode, a plausible one is answered instead of an error. A
    // refresh rate of 0 is SDL's way of saying unknown, and becomes 60 below.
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
    window->showAgain = showAgain;
    window->showAgainContext = device;
    return device;
}

// The window was uncovered: its last picture, between frames.
void Device::showAgain(void* self) {
    Device* device = static_cast<Device*>(self);
    device->makeCurrent();
    if (device->present_.showAgain(device->stats_.glDraws)) device->forgetAppliedState();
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

    GLint units = 1, textureSize = 0, renderSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderSize);
    textureUnits_ = std::clamp(units, 1, STAGE_COUNT);
    maxSize_ = std::min({textureSize, renderSize, GLint(MAX_BACK_BUFFER_SIZE)});

    // Flat shading takes the first vertex's colour, as Direct3D does.
    if (provokingVertex) glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    pending_.setFirstVertexProvokes(provokingVertex);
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

    // Without its shader the device still presents, but the gamma ramp has
    // no effect: the caps say so, and so does a line on standard error.
    // A graphics card reads filtered textures at no cost to speak of.
    bool software = isSoftwareRenderer();
    copiesQuads_ = software;
    if (!present_.init(window_, textureUnits_, software))
        std::fputs("The gamma ramp cannot be applied: its present shader did not build.\n", stderr);
    return true;
}

void Device::makeCurrent() {
    // Comparing first avoids a needless context switch, since many calls pass through here.
    // Without a context nothing happens.
    if (context_ && SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

Device::~Device() {
    SDL_DelEventWatch(watchEvents, this);
    if (hwnd_ && hwnd_->showAgainContext == this) hwnd_->showAgain = nullptr;
    if (context_) {
        makeCurrent();
        pending_.drop();
        state_.unbindAll();
        for (Texture* t : textures_)
            t->detach();
        textures_.clear();
        present_.free();
        copies_.free();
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
    copies_.forget(texture);
    textures_.erase(std::remove(textures_.begin(), textures_.end(), texture), textures_.end());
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
    if (!present_.makeBackBuffer(p.BackBufferWidth, p.BackBufferHeight, p.AutoDepthStencilFormat,
                                 depth))
        return D3DERR_OUTOFVIDEOMEMORY;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    os::setFullScreen(hwnd_, !p.Windowed);
    bool vsync = !p.Windowed || p.SwapEffect == D3DSWAPEFFECT_COPY_VSYNC;
    present_.adopt(p.AutoDepthStencilFormat, depth, vsync);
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
    // SDL may run a watch on the thread that posts the event, so loss_ is changed by atomic
    // exchanges.
    Device* device = static_cast<Device*>(self);
    if (event->type != SDL_WINDOWEVENT ||
        event->window.windowID != SDL_GetWindowID(device->window_))
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!device->params_.Windowed) {
            // The exchange succeeds only from None. A device already waiting for Reset stays in
            // that state when the focus goes again.
            Loss none = Loss::None;
            device->loss_.compare_exchange_strong(none, Loss::Lost);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        // Regaining the focus matters only after a loss; a device that was never lost stays as it
        // is.
        Loss lost = Loss::Lost;
        device->loss_.compare_exchange_strong(lost, Loss::NotReset);
        break;
    }
    default:
        break;
    }
    return 0;
}

// A game polls this after Present fails: it waits while the device is lost, and calls Reset once
// that is the answer.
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
    // A failed reset leaves the device in NotReset even if it worked before, so Present refuses
    // until a reset succeeds.
    loss_ = SUCCEEDED(result) ? Loss::None : Loss::NotReset;
    return result;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
    if (loss_ != Loss::None) return D3DERR_DEVICELOST;
    makeCurrent();
    flushDraws();
    copies_.endFrame();
    if (present_.present(stats_.glDraws)) forgetAppliedState();
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    fillCaps(*caps, type_, 0, DWORD(textureUnits_));
    if (present_.appliesGammaRamp()) caps->Caps2 |= D3DCAPS2_FULLSCREENGAMMA;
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
                         present_.width() * present_.height() *
                             (texelBytes(params_.BackBufferFormat)),
                         D3DMULTISAMPLE_NONE,
                         present_.width(),
                         present_.height()};
    *surface = new Surface(desc);
    return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
    if (!mode) return D3DERR_INVALIDCALL;
    *mode = desktopMode();
    if (!params_.Windowed) {
        mode->Width = present_.width();
        mode->Height = present_.height();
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
    float depth = std::clamp(z, 0.0f, 1.0f);
    glClearDepth(depth);
    glClearStencil(GLint(stencil));
    glDepthMask(GL_TRUE); // clearing ignores the depth-write state
    if (mask & GL_COLOR_BUFFER_BIT) present_.pictureChanged();
    dirty_ |= kDirtyDepth;
    applied_.known &= ~kDirtyDepth;
    if (count == 0 || !rects) {
        present_.clearPicture(mask, color, depth, stencil);
        return D3D_OK;
    }
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        long x1 = std::max(rects[i].x1, 0L), y1 = std::max(rects[i].y1, 0L);
        long x2 = std::min(rects[i].x2, long(present_.width()));
        long y2 = std::min(rects[i].y2, long(present_.height()));
        if (x2 <= x1 || y2 <= y1) continue;
        present_.scissorPicture(x1, y1, x2, y2);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
    return D3D_OK;
}

// Scenes draw nothing themselves; the flag enforces that begin and end alternate.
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
    // The unsigned comparison also catches negative values, which would index outside the array.
    if (DWORD(state) >= DWORD(RENDER_STATE_COUNT)) return D3DERR_INVALIDCALL;
    // Setting the value already held marks nothing, so a redundant call costs no GL work at the
    // next draw.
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
        // One flag covers all stages, whichever of them changed.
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
    // The new object is referenced before the old one is released: if both are the same and this
    // is the last reference, it survives.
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

// Maps a transform type to its place in the state, so that SetTransform and GetTransform accept
// the same types. D3DTS_TEXTURE0 + 1 gives textureTransforms[1]; an unsupported type gives null.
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
    // The comparison is by bytes, so 0 and -0 count as different; that merely costs an extra
    // update.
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
    // A light seen for the first time gets a new slot; an existing one keeps its enabled flag
    // while its values are replaced.
    auto [it, added] = state_.lights.try_emplace(index);
    // A new slot is written even if the values equal its initial ones, hence the test of added.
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
    // Any non-zero BOOL means on, so enabling with 1 and then with 5 is no change.
    if (it->second.enabled == (enable != FALSE)) return D3D_OK;
    it->second.enabled = enable != FALSE;
    dirty_ |= kDirtyLights;
    return D3D_OK;
}

void Device::SetGammaRamp(DWORD, const D3DGAMMARAMP* ramp) {
    if (ramp) present_.setGammaRamp(*ramp);
}

void Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
    if (ramp) *ramp = present_.gammaRamp();
}

BOOL Device::ShowCursor(BOOL show) {
    int before = SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return before == SDL_ENABLE ? TRUE : FALSE;
}

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // The limit is the smaller of the fixed maximum and what GL can take, the same figure that
    // GetDeviceCaps reports.
    UINT limit = std::min<UINT>(MAX_TEXTURE_SIZE, UINT(maxSize_));
    if (width == 0 || height == 0 || width > limit || height > limit) return D3DERR_INVALIDCALL;
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_NOTAVAILABLE;
    if (isDepthFormat(format) || format == D3DFMT_UNKNOWN || format == D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    Texture* t = new Texture(this, width, height, levels, usage, format, pool);
    // The list takes no reference, so forgetTexture has to remove a texture before its memory
    // goes.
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

// Usage and pool are ignored, and index buffers hold 16-bit indices only.
HRESULT Device::CreateIndexBuffer(UINT length, DWORD, D3DFORMAT format, D3DPOOL,
                                  IDirect3DIndexBuffer8** buffer) {
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    if (length == 0 || format != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(length);
    return D3D_OK;
}

HRESULT Device::SetVertexShader(DWORD fvf) {
    // A vertex format must contain a position, either untransformed or already in screen space.
    if (!(fvf & (D3DFVF_XYZ | D3DFVF_XYZRHW))) return D3DERR_INVALIDCALL;
    state_.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
    if (stream != 0) return D3DERR_INVALIDCALL;
    // A null buffer is allowed and releases the one held.
    rebind(state_.stream, buffer);
    state_.streamStride = stride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) {
    rebind(state_.indices, buffer);
    state_.baseVertexIndex = baseVertexIndex;
    return D3D_OK;
}

bool Device::readBackBuffer(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    makeCurrent();
    flushDraws();
    return present_.readBackBuffer(argb, width, height);
}

bool Device::readWindow(std::vector<uint32_t>& argb, UINT& width, UINT& height) {
    makeCurrent();
    flushDraws();
    return present_.readWindow(argb, width, height);
}

void Device::finish() {
    makeCurrent();
    flushDraws();
    // glFinish blocks until GL has completed all the work it was given, including the draws just
    // flushed.
    glFinish();
}

bool readBackBuffer(IDirect3DDevice8* device, std::vector<uint32_t>& argb, UINT& width,
                    UINT& height) {
    // The cast gives null for a null pointer or for a device of another class; the answer is then
    // false and the outputs are not touched.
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
    // glGetString answers for the current context, so this device's has to be current first.
    own->makeCurrent();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

} // namespace gpu
