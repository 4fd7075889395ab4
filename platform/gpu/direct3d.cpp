// The Direct3D object: one adapter (the SDL display 0), its display modes,
// format checks, capabilities and device creation.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gpu/device_internal.h"

// Translates Direct3D vertex and texture format codes into sizes and offsets, and answers what a
// program asks before it has a device. The Direct3D object reads display 0 once, in its
// constructor, and later mode queries are served from that stored list. SDL video must therefore
// be running first, which Direct3DCreate8 sees to. The check methods answer D3DERR_INVALIDCALL for
// bad arguments and D3DERR_NOTAVAILABLE for formats that are not offered. CreateDevice picks the
// window and leaves the rest to Device::create.
UINT fvfVertexSize(DWORD fvf) {
    return static_cast<UINT>(gpu::vertexLayout(fvf).size);
}

namespace gpu {

// Walks the vertex parts in the fixed order Direct3D stores them, so each offset is the sum of the
// parts before it. XYZ, normal, diffuse and one texture set give normal 12, diffuse 24, tex[0] 28
// and size 36. The draw code takes a negative offset to mean that a part is absent.
VertexLayout vertexLayout(DWORD fvf) {
    VertexLayout l;
    int offset = 0;
    if (fvf & D3DFVF_XYZRHW) {
        // Four floats here, x, y, z and rhw, against three for an untransformed position.
        l.pretransformed = true;
        offset = 16;
    } else if (fvf & D3DFVF_XYZ) {
        offset = 12;
    }
    if (fvf & D3DFVF_NORMAL) {
        l.normal = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        l.specular = offset;
        offset += 4;
    }
    // The count is held to 8, and each set is taken as two floats, which is also how bindArrays
    // hands them to GL.
    l.texCount = std::min<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (int i = 0; i < l.texCount; ++i) {
        l.tex[i] = offset;
        offset += 8;
    }
    l.size = offset;
    return l;
}

// Zero means that texels of this format are not stored as they are. storedTextureFormat and
// isTextureFormat both build on that, so a format added here changes their answers too.
UINT texelBytes(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return 2;
    case D3DFMT_A8:
    case D3DFMT_L8:
        return 1;
    default:
        return 0;
    }
}

// The result has a nonzero texelBytes for any input: packed 24-bit colour widens to 32 bits, and
// what remains, the DXT formats included, becomes A8R8G8B8 so that alpha has a place.
D3DFORMAT storedTextureFormat(D3DFORMAT format) {
    if (texelBytes(format) != 0) return format;
    if (format == D3DFMT_R8G8B8) return D3DFMT_X8R8G8B8;
    return D3DFMT_A8R8G8B8;
}

bool isDisplayFormat(D3DFORMAT format) {
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

bool isDepthFormat(D3DFORMAT format) {
    return format == D3DFMT_D16 || format == D3DFMT_D24X8 || format == D3DFMT_D24S8 ||
           format == D3DFMT_D32;
}

static bool isTextureFormat(D3DFORMAT format) {
    return texelBytes(format) != 0 || format == D3DFMT_R8G8B8 || format == D3DFMT_DXT1 ||
           format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

static bool is16Bit(D3DFORMAT format) {
    // Relies on the numeric order of the enum: R5G6B5, X1R5G5B5 and A1R5G5B5 follow one another,
    // while A4R4G4B4 comes after them and is not counted.
    return format >= D3DFMT_R5G6B5 && format <= D3DFMT_A1R5G5B5;
}

void fillCaps(D3DCAPS8& caps, D3DDEVTYPE type, UINT adapter, DWORD textureUnits) {
    // Zeroing first makes each capability that is not set below read as unsupported.
    std::memset(&caps, 0, sizeof caps);
    caps.DeviceType = type;
    caps.AdapterOrdinal = adapter;
    caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
    // The reference type keeps DevCaps at zero, so only a HAL device reports hardware transform
    // and lighting.
    if (type == D3DDEVTYPE_HAL)
        caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    caps.MaxTextureWidth = caps.MaxTextureHeight = MAX_TEXTURE_SIZE;
    caps.MaxTextureBlendStages = textureUnits;
    caps.MaxSimultaneousTextures = textureUnits;
    caps.MaxActiveLights = MAX_GL_LIGHTS;
    caps.MaxStreams = 1;
    caps.MaxPrimitiveCount = 0xfffff;
    // The highest value a 16-bit index can hold, the index size the draw calls take.
    caps.MaxVertexIndex = 0xffff;
}

namespace {

class Direct3D final : public IDirect3D8 {
  public:
    Direct3D() { listModes(); }

    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* id) override {
        if (adapter != 0 || !id) return D3DERR_INVALIDCALL;
        std::memset(id, 0, sizeof *id);
        std::snprintf(id->Driver, sizeof id->Driver, "OpenGL");
        // SDL answers null when no video driver is running, and a null must not reach %s.
        std::snprintf(id->Description, sizeof id->Description, "OpenGL on %s",
                      SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "SDL");
        return D3D_OK;
    }

    UINT GetAdapterModeCount(UINT adapter) override {
        return adapter == 0 ? static_cast<UINT>(modes_.size()) : 0;
    }

    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override {
        if (adapter != 0 || mode >= modes_.size() || !out) return D3DERR_INVALIDCALL;
        *out = modes_[mode];
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override {
        if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
        *out = desktop_;
        return D3D_OK;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, BOOL windowed) override {
        // Bad arguments are sorted out before formats, so the two error codes stay distinct. In
        // full screen, R5G6B5 with an A1R5G5B5 back buffer passes because both have 16 bits;
        // R5G6B5 with X8R8G8B8 does not.
        if (adapter != 0 || !validType(type)) return D3DERR_INVALIDCALL;
        if (displayFormat != D3DFMT_X8R8G8B8 && displayFormat != D3DFMT_R5G6B5)
            return D3DERR_NOTAVAILABLE;
        // listModes always gives the desktop X8R8G8B8, so a windowed R5G6B5 request ends here.
        if (windowed && displayFormat != desktop_.Format) return D3DERR_NOTAVAILABLE;
        if (!isDisplayFormat(backBufferFormat)) return D3DERR_NOTAVAILABLE;
        if (!windowed && is16Bit(displayFormat) != is16Bit(backBufferFormat))
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
        if (adapter != 0 || !validType(type)) return D3DERR_INVALIDCALL;
        if (!isDisplayFormat(adapterFormat)) return D3DERR_NOTAVAILABLE;
        // Depth usage is decided before the resource type is looked at; render target usage is
        // then refused for all formats.
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return isDepthFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET) return D3DERR_NOTAVAILABLE;
        if (resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE)
            return isTextureFormat(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        return D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override {
        if (adapter != 0 || !validType(type)) return D3DERR_INVALIDCALL;
        // No bit depths are compared: any listed depth format goes with any listed display format.
        if (!isDisplayFormat(adapterFormat) || !isDisplayFormat(renderTargetFormat) ||
            !isDepthFormat(depthStencilFormat))
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
        if (adapter != 0 || !validType(type) || !caps) return D3DERR_INVALIDCALL;
        // Can be asked before a device exists, so the unit count is a constant here.
        fillCaps(*caps, type, adapter, 2);
        return D3D_OK;
    }

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override {
        // The output is cleared before the other arguments are checked, so a call they fail leaves
        // null and not an old pointer.
        if (!device) return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || !validType(type) || !params) return D3DERR_INVALIDCALL;
        // The window named in the parameters wins; the focus window only fills in for it.
        HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
        if (!window) return D3DERR_INVALIDCALL;
        HRESULT result = D3D_OK;
        *device = Device::create(type, window, params, result);
        return result;
    }

  private:
    static bool validType(D3DDEVTYPE type) {
        return type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF;
    }

    // Full screen is the desktop-sized window with the back buffer scaled to
    // fill it, so any size can be shown: the four classic sizes from
    // 640 x 480 to 1280 x 1024 are offered on every desktop (a larger one is
    // shown scaled down), the other common sizes up to the desktop's, the
    // desktop's own and the display's modes, each in a 16-bit and a 32-bit
    // format.
    void listModes() {
        SDL_DisplayMode desk{};
        if (SDL_GetDesktopDisplayMode(0, &desk) != 0 || desk.w <= 0 || desk.h <= 0) {
            desk.w = 1024;
            desk.h = 768;
        }
        UINT refresh = desk.refresh_rate > 0 ? static_cast<UINT>(desk.refresh_rate) : 60;
        desktop_ = {static_cast<UINT>(desk.w), static_cast<UINT>(desk.h), refresh, D3DFMT_X8R8G8B8};

        static const UINT classic[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
        static const UINT common[][2] = {{1152, 864},  {1280, 720},  {1280, 960},  {1366, 768},
                                         {1600, 900},  {1600, 1200}, {1920, 1080}, {1920, 1200},
                                         {2560, 1440}, {3840, 2160}};
        std::vector<std::pair<UINT, UINT>> sizes;
        for (const auto& s : classic)
            sizes.push_back({s[0], s[1]});
        for (const auto& s : common)
            if (s[0] <= desktop_.Width && s[1] <= desktop_.Height) sizes.push_back({s[0], s[1]});
        sizes.push_back({desktop_.Width, desktop_.Height});
        for (int i = 0; i < SDL_GetNumDisplayModes(0); ++i) {
            SDL_DisplayMode m{};
            if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0)
                sizes.push_back({static_cast<UINT>(m.w), static_cast<UINT>(m.h)});
        }
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8})
            for (const auto& [w, h] : sizes)
                modes_.push_back({w, h, refresh, format});
    }

    D3DDISPLAYMODE desktop_{};
    std::vector<D3DDISPLAYMODE> modes_;
};

} // namespace
} // namespace gpu

IDirect3D8* Direct3DCreate8(UINT) {
    // Video must be up before the constructor asks for display modes. If it cannot be started the
    // caller gets null.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return new gpu::Direct3D;
}
