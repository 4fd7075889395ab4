// The OpenGL objects behind the Direct3D-8-shaped interfaces. Only the files
// of platform/gpu include this.
#pragma once

#include <SDL.h>

#include <atomic>
#include <map>
#include <vector>

#include "platform/gpu/d3d8.h"
#include "platform/gpu/draw_joiner.h"
#include "platform/gpu/draw_stats.h"
#include "platform/gpu/gl.h"
#include "platform/gpu/presenter.h"
#include "platform/gpu/quad_copies.h"

namespace gpu {

class Device;

constexpr int STAGE_COUNT = 8;        // texture stages recorded
constexpr int STAGE_STATE_COUNT = 32; // texture-stage state slots per stage
static_assert(STAGE_STATE_COUNT == STAGE_STATES);
constexpr int RENDER_STATE_COUNT = RENDER_STATES;
constexpr int MAX_GL_LIGHTS = 8;
constexpr UINT MAX_TEXTURE_SIZE = 4096;

// Bytes per texel of the formats a texture keeps in memory.
UINT texelBytes(D3DFORMAT format);
// The format a texture created with `format` keeps its texels in.
D3DFORMAT storedTextureFormat(D3DFORMAT format);
bool isDisplayFormat(D3DFORMAT format);
bool isDepthFormat(D3DFORMAT format);
void fillCaps(D3DCAPS8& caps, D3DDEVTYPE type, UINT adapter, DWORD textureUnits);

// Texels live in memory per mip level; the GL texture is filled at the first
// draw after a level was unlocked.
class Texture final : public IDirect3DTexture8 {
  public:
    Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
            D3DPOOL pool);
    ~Texture() override;

    DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // Binds the texture to the active unit, uploading changed levels first;
    // false when the texture's device is gone.
    bool bind();
    bool needsUpload() const { return dirty_ && device_; }
    // Different after every upload of the texels, and from every other texture's.
    uint64_t contents() const { return contents_; }
    // Sampler states of a stage, applied to the texture object when they change.
    void setSampler(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
    // The device is going away: GL names are freed and no longer used.
    void detach();

  private:
    struct Level {
        UINT width, height;
        std::vector<uint8_t> texels;
    };
    void upload();

    Device* device_;
    D3DFORMAT format_;
    DWORD usage_;
    D3DPOOL pool_;
    std::vector<Level> levels_;
    std::vector<bool> locked_;
    GLuint name_ = 0;
    bool dirty_ = true;
    uint64_t contents_ = 0;
    GLint sampler_[4] = {-1, -1, -1, -1};
};

class VertexBuffer final : public IDirect3DVertexBuffer8 {
  public:
    VertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
        : data(length), usage_(usage), fvf_(fvf), pool_(pool) {}
    HRESULT Lock(UINT offset, UINT size, BYTE** out, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    std::vector<BYTE> data;

  private:
    DWORD usage_, fvf_;
    D3DPOOL pool_;
};

class IndexBuffer final : public IDirect3DIndexBuffer8 {
  public:
    explicit IndexBuffer(UINT length) : data(length) {}
    HRESULT Lock(UINT offset, UINT size, BYTE** out, DWORD flags) override;
    HRESULT Unlock() override { return D3D_OK; }

    std::vector<BYTE> data;
};

class Surface final : public IDirect3DSurface8 {
  public:
    explicit Surface(const D3DSURFACE_DESC& desc) : desc_(desc) {}
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;

  private:
    D3DSURFACE_DESC desc_;
};

// Byte offsets of the components of a flexible vertex format; -1 when absent.
struct VertexLayout {
    int size = 0;
    bool pretransformed = false;
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    int tex[8] = {};
};
VertexLayout vertexLayout(DWORD fvf);

struct LightSlot {
    D3DLIGHT8 light{};
    bool enabled = false;
};

// Everything the Set calls record; Reset brings back these defaults.
struct DeviceState {
    DWORD render[RENDER_STATE_COUNT] = {};
    DWORD stage[STAGE_COUNT][STAGE_STATE_COUNT] = {};
    IDirect3DBaseTexture8* textures[STAGE_COUNT] = {};
    D3DMATRIX world{}, view{}, projection{};
    D3DMATRIX textureTransforms[STAGE_COUNT] = {};
    D3DMATERIAL8 material{};
    std::map<DWORD, LightSlot> lights;
    DWORD fvf = 0;
    IDirect3DVertexBuffer8* stream = nullptr;
    UINT streamStride = 0;
    IDirect3DIndexBuffer8* indices = nullptr;
    UINT baseVertexIndex = 0;

    // Defaults; the depth test starts on when the device has a depth buffer.
    void setDefaults(bool depthBuffer);
    // Drops the references to bound textures and buffers.
    void unbindAll();
};

// What the GL state was last made from, group by group: a marked group whose
// inputs are the same as these is not applied again.
struct AppliedState {
    uint32_t known = 0; // Dirty groups whose record below holds
    DWORD render[RENDER_STATE_COUNT] = {};
    int mode = -1; // of the draw the record was made for
    D3DMATERIAL8 material{};
    D3DMATRIX projection{}, view{}, world{};
    uint32_t stagesKnown = 0; // one bit per stage
    DWORD stage[STAGE_COUNT][STAGE_STATE_COUNT] = {};
    IDirect3DBaseTexture8* textures[STAGE_COUNT] = {};
    bool stageOn[STAGE_COUNT] = {};
    DWORD factor[STAGE_COUNT] = {}; // the texture factor
};

// Groups of GL state, re-applied at the next draw when marked.
enum Dirty : uint32_t {
    kDirtyDepth = 1u << 0,
    kDirtyBlend = 1u << 1,
    kDirtyAlphaTest = 1u << 2,
    kDirtyRaster = 1u << 3,
    kDirtyFog = 1u << 4,
    kDirtyLighting = 1u << 5,
    kDirtyLights = 1u << 6,
    kDirtyTransforms = 1u << 7,
    kDirtyStages = 1u << 8,
    kDirtyAll = 0xffffffffu,
};
uint32_t renderStateGroup(D3DRENDERSTATETYPE state);

class Device final : public IDirect3DDevice8 {
  public:
    // Null with `result` set when no context or back buffer can be made.
    static Device* create(D3DDEVTYPE type, HWND window, D3DPRESENT_PARAMETERS* params,
                          HRESULT& result);
    ~Device() override;

    // Makes this device's GL context current; every GL call of the device and
    // its resources goes through here first, so several devices in one
    // process never touch each other's objects.
    void makeCurrent();

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window,
                    const void* dirtyRegion) override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface8** surface) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;

    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(D3DGAMMARAMP* ramp) override;
    BOOL ShowCursor(BOOL show) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;

    HRESULT SetVertexShader(DWORD fvf) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                   UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, UINT stride) override;

    // The back buffer as ARGB words, top row first (platform/gpu/read_back.h).
    bool readBackBuffer(std::vector<uint32_t>& argb, UINT& width, UINT& height);
    // What the last Present put into the window, the same way.
    bool readWindow(std::vector<uint32_t>& argb, UINT& width, UINT& height);

    // True while the frames are drawn straight into the window.
    bool drawsIntoWindow() const { return present_.drawsIntoWindow(); }

    // Returns when every command so far has been carried out.
    void finish();
    // Draws what waits to be joined with further draws.
    void flushDraws();
    const DrawStats& stats() {
        flushDraws();
        return stats_;
    }

    void forgetTexture(Texture* texture);

  private:
    enum class Loss { None, Lost, NotReset };

    Device() = default;
    bool initGl();
    HRESULT adoptParams(D3DPRESENT_PARAMETERS* params);
    static int watchEvents(void* self, SDL_Event* event);
    static void showAgain(void* self);

    // Drawing (draw.cpp).
    HRESULT draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const BYTE* vertices, UINT stride,
                 UINT vertexCount, const uint16_t* indices);
    static int drawMode(const VertexLayout& layout);
    // True when a draw with this layout needs GL state other than the one
    // applied; with `worldCounts` false the world transform is left out.
    bool stateDiffers(const VertexLayout& layout, bool worldCounts = true);
    bool groupDiffers(uint32_t group, int mode) const;
    bool transformsDiffer(int mode, bool worldCounts = true) const;
    // Whether a draw of `vertexCount` vertices may join the waiting ones by
    // moving both into world space.
    bool joinsInWorld(const VertexLayout& layout, UINT vertexCount);
    bool stageDiffers(int stage, bool on) const;
    void applyState(const VertexLayout& layout);
    void rememberGroup(uint32_t group);
    // GL state was changed behind the record: everything is applied afresh.
    void forgetAppliedState();
    void applyDepth();
    void applyBlend();
    void applyAlphaTest();
    void applyRaster();
    void applyFog(bool pretransformed);
    void applyLighting(const VertexLayout& layout);
    void applyTransforms(bool pretransformed, int mode);
    void applyLights();
    int applyStages();
    // The waiting draw from a copy of its texture read (quad_copies.h); false
    // when it is to be drawn as it is.
    bool drawFromCopy();
    void bindArrays(const VertexLayout& layout, const BYTE* vertices, UINT stride, UINT count,
                    int units);

    SDL_Window* window_ = nullptr;
    HWND hwnd_ = nullptr;
    SDL_GLContext context_ = nullptr;
    D3DDEVTYPE type_ = D3DDEVTYPE_HAL;
    D3DPRESENT_PARAMETERS params_{};
    std::atomic<Loss> loss_ = Loss::None; // also written by the event watch
    bool inScene_ = false;
    bool hasDepth_ = false;

    GLint maxSize_ = 0;
    int textureUnits_ = 1;
    bool hasFogDistance_ = false;
    GLuint whiteTexture_ = 0;

    Presenter present_;
    DeviceState state_;
    uint32_t dirty_ = kDirtyAll;
    AppliedState applied_;
    DrawJoiner pending_;
    QuadCopies copies_;
    bool copiesQuads_ = false; // large unchanged screen quads are drawn from copies
    DrawStats stats_;
    int activeUnits_ = 0;
    std::vector<float> positions_; // pre-transformed positions of one draw
    std::vector<Texture*> textures_;
};

} // namespace gpu
