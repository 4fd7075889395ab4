// A Direct3D-8-shaped device on OpenGL: the object model, states, enumerations
// and result codes the game's drawing code is written against. Objects are
// reference counted and freed by Release(), as the game expects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/wintypes.h"

using D3DCOLOR = DWORD;
constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b) {
    // Each channel is cut to its low 8 bits, so 256 becomes 0 and does not spill into its
    // neighbour. Alpha 255, red 255, green 128, blue 0 give 0xFFFF8000.
    return ((a & 0xff) << 24) | ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff);
}

constexpr UINT D3D_SDK_VERSION = 220;

// Result codes.
constexpr HRESULT D3D_OK = 0;
// The top bit is set in each of these codes, the mark of failure in an HRESULT, so FAILED is true
// for them and false for D3D_OK.
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
// In Direct3D this means that the device cannot be reset yet; D3DERR_DEVICENOTRESET means that
// Reset may now be called.
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);

struct D3DVECTOR {
    float x, y, z;
};

// Float channels with 1.0 as full strength, unlike a D3DCOLOR, whose channels are bytes from 0 to
// 255.
struct D3DCOLORVALUE {
    float r, g, b, a;
};

// Row-vector matrix: a point transforms as p' = p M.
struct D3DMATRIX {
    // Both views share the same 16 floats, so _41 is m[3][0]. With row vectors the last row holds
    // the translation: an identity matrix with _41 = 10 moves x = 1 to 11. The unnamed struct is a
    // compiler extension in C++.
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DRECT {
    long x1, y1, x2, y2;
};

// By the Windows convention right and bottom lie just outside the area, so left 10 and right 74
// span 64 pixels.
struct RECT {
    long left, top, right, bottom;
};

enum D3DFORMAT : DWORD {
    // The texture cache passes this to keep the format of the image file.
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_L8 = 50,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D16 = 80,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    // Describes an index buffer, not pixels: two bytes an index, so values run from 0 to 65535.
    D3DFMT_INDEX16 = 101,
    // Four characters stored lowest byte first: 0x44 is D, 0x58 is X, 0x54 is T and 0x31 is 1.
    D3DFMT_DXT1 = 0x31545844, // "DXT1"
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Direct3D 8 itself wants default-pool resources released before a Reset and brings managed ones
// back; the device declared below keeps textures and buffers.
enum D3DPOOL : DWORD { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2 };

constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;

constexpr DWORD D3DLOCK_READONLY = 0x10;
// In Direct3D this gives up the old contents of the buffer, while NOOVERWRITE is the caller's
// promise not to touch data that earlier draws still use.
constexpr DWORD D3DLOCK_DISCARD = 0x2000;
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;

// These bits combine: 0x1 | 0x2 = 0x3 clears colour and depth in one call.
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

// Device creation flags.
constexpr DWORD D3DCREATE_FPU_PRESERVE = 0x02;
// Direct3D wants exactly one of the three vertex-processing bits and allows PUREDEVICE only with
// the hardware one: 0x40 | 0x10 = 0x50.
constexpr DWORD D3DCREATE_PUREDEVICE = 0x10;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x80;

constexpr DWORD D3DENUM_NO_WHQL_LEVEL = 0x2;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// The values start at 1, so a zero-filled D3DPRESENT_PARAMETERS still needs its swap effect set.
enum D3DSWAPEFFECT : DWORD {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3,
    D3DSWAPEFFECT_COPY_VSYNC = 4,
};

enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };

enum D3DBACKBUFFER_TYPE : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

// CreateDevice and Reset take this through a non-const pointer, and Direct3D may write the values
// it settled on into it, so do not assume that it is unchanged afterwards.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    // AutoDepthStencilFormat counts only while this is true.
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT FullScreen_PresentationInterval;
};

struct D3DADAPTER_IDENTIFIER8 {
    char Driver[512];
    char Description[512];
    uint64_t DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    // Sixteen raw bytes, the size of the GUID that Direct3D keeps here.
    BYTE DeviceIdentifier[16];
    DWORD WHQLLevel;
};

// Capability bits the game reads.
constexpr DWORD D3DCAPS2_FULLSCREENGAMMA = 0x00020000; // a device's SetGammaRamp takes effect
// The prefix tells which D3DCAPS8 field to test: D3DCAPS2_ bits belong to Caps2, D3DDEVCAPS_ bits
// to DevCaps. In the wrong field the same bit means something else.
constexpr DWORD D3DCAPS2_CANRENDERWINDOWED = 0x00080000;
constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr DWORD D3DDEVCAPS_PUREDEVICE = 0x00100000;

struct D3DCAPS8 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD Caps;
    DWORD Caps2;
    DWORD Caps3;
    DWORD PresentationIntervals;
    DWORD DevCaps;
    DWORD PrimitiveMiscCaps;
    DWORD RasterCaps;
    DWORD ZCmpCaps;
    DWORD SrcBlendCaps;
    DWORD DestBlendCaps;
    DWORD AlphaCmpCaps;
    DWORD ShadeCaps;
    DWORD TextureCaps;
    DWORD TextureFilterCaps;
    DWORD TextureAddressCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxTextureBlendStages;
    DWORD MaxSimultaneousTextures;
    DWORD VertexProcessingCaps;
    DWORD MaxActiveLights;
    DWORD MaxStreams;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    UINT Width;
    UINT Height;
};

struct D3DLOCKED_RECT {
    // Bytes from one row to the next, which can be more than the width needs. With a pitch of 256
    // the 32-bit texel at x = 3, y = 2 starts at byte 2 x 256 + 3 x 4 = 524.
    int Pitch;
    void* pBits;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};

// Each entry is a 16-bit output level for one 8-bit input. A ramp that changes nothing holds i x
// 257, so entry 255 is 65535.
struct D3DGAMMARAMP {
    WORD red[256];
    WORD green[256];
    WORD blue[256];
};
constexpr DWORD D3DSGR_NO_CALIBRATION = 0;
constexpr DWORD D3DSGR_CALIBRATE = 1;

enum D3DLIGHTTYPE : DWORD { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct D3DLIGHT8 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    // Direct3D divides the light by Attenuation0 + Attenuation1 x d + Attenuation2 x d x d, so the
    // three must not all be 0. With 0, 0.1 and 0, a point at distance 20 gets half the light.
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    // Spot lights only: the full inner and outer cone angles in radians, with Theta no larger than
    // Phi.
    float Theta;
    float Phi;
};

// Where a material source state says D3DMCS_COLOR1 and D3DRS_COLORVERTEX is on, lighting takes
// that colour from the vertex instead.
struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

// World applies first, then view, then projection, which in row-vector order is p' = p W V P.
enum D3DTRANSFORMSTATETYPE : DWORD {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_WORLD = 256,
};

// The numbers have wide gaps: a table indexed directly by state needs 149 entries to reach 148.
enum D3DRENDERSTATETYPE : DWORD {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35,
    // In Direct3D the fog start, end and density are floats whose bits travel in the DWORD: 1.0f
    // goes in as 0x3F800000. A plain numeric cast would pass 1, which reads back as almost 0.
    D3DRS_FOGSTART = 36,
    D3DRS_FOGEND = 37,
    D3DRS_FOGDENSITY = 38,
    D3DRS_RANGEFOGENABLE = 48,
    // A packed D3DCOLOR that texture stages read through D3DTA_TFACTOR.
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_FOGVERTEXMODE = 140,
    D3DRS_COLORVERTEX = 141,
    D3DRS_LOCALVIEWER = 142,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_SPECULARMATERIALSOURCE = 146,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    D3DRS_EMISSIVEMATERIALSOURCE = 148,
};

enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
// CW and CCW name the winding that is dropped, not the one that is kept.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// Linear fog uses the start and end, the other two curves the density. From 10 to 50, a point at
// 30 keeps (50 - 30) / 40 = 0.5 of its colour.
enum D3DFOGMODE : DWORD { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DMATERIALCOLORSOURCE : DWORD { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };

// The result is source x source factor + destination x destination factor, so ONE with ZERO simply
// replaces what is there.
enum D3DBLEND : DWORD {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    // The colour factor is the smaller of source alpha and 1 - destination alpha: 0.8 over 0.5
    // gives 0.5.
    D3DBLEND_SRCALPHASAT = 11,
};

// The new value stands on the left: LESSEQUAL as a depth test lets a surface be drawn again at the
// same depth, LESS does not.
enum D3DCMPFUNC : DWORD {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};

enum D3DTEXTUREOP : DWORD {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    // Arguments count as 0 to 1, so 0.5 by 0.5 gives 0.25; the 2X and 4X forms give 0.5 and 1.
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
};

constexpr DWORD D3DTA_DIFFUSE = 0;
// The result of the stage before; on stage 0, which has none, it is the diffuse colour.
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;

enum D3DTEXTUREFILTERTYPE : DWORD {
    // As the mip filter this turns mipmapping off, so only the largest level is sampled.
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3,
};

// A coordinate of 1.25 is read at 0.25 with WRAP, at 0.75 with MIRROR and at the edge with CLAMP.
enum D3DTEXTUREADDRESS : DWORD {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
};

// Draw calls count primitives, not vertices: n triangles take 3n vertices as a list but n + 2 as a
// strip or fan, so the 2 of a TexturedQuad need 4.
enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits. Components are laid out in this order:
// position (XYZ 12 bytes or XYZRHW 16), normal (12), diffuse (4, ARGB),
// specular (4), then each texture-coordinate pair (8).
constexpr DWORD D3DFVF_XYZ = 0x002;
// An alternative to XYZ, not an addition: these vertices are already in pixels and skip the
// transforms and lighting.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;
// The number of coordinate pairs is a 4-bit count and not a set of flags, so TEX1 | TEX2 would
// mean three pairs. For MESH_VERTEX_FVF, 0x112, (0x112 & 0xf00) >> 8 = 1.
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xf00;
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;

// Byte size of one vertex of the format.
UINT fvfVertexSize(DWORD fvf);

// Reference counting as the game uses it: objects start at one and delete
// themselves when Release() drops the count to zero.
class RefCounted {
  public:
    // Release deletes through this base class, so without a virtual destructor the derived part
    // would not be destroyed properly.
    virtual ~RefCounted() = default;
    ULONG AddRef() { return ++refs_; }
    ULONG Release() {
        // Kept in a local because refs_ is gone once the object has deleted itself.
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

  private:
    // A plain integer and not an atomic, so two threads must not change the count of one object at
    // the same time.
    ULONG refs_ = 1;
};

class IDirect3DSurface8 : public RefCounted {
  public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
};

class IDirect3DBaseTexture8 : public RefCounted {
  public:
    // Valid levels run from 0 to this count minus 1; a full chain for 256 x 256 has 9, down to 1 x
    // 1.
    virtual DWORD GetLevelCount() = 0;
};

// ARGB texels in memory: A8R8G8B8 and X8R8G8B8 as 32-bit words, R5G6B5,
// X1R5G5B5, A1R5G5B5 and A4R4G4B4 as 16-bit words, A8 and L8 as bytes.
// R8G8B8 is kept as X8R8G8B8 and the compressed formats as A8R8G8B8;
// GetLevelDesc answers the format kept. Formats without alpha sample alpha 1.
class IDirect3DTexture8 : public IDirect3DBaseTexture8 {
  public:
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
    // In Direct3D a null rect locks the whole level. The pointer in locked is good only until
    // UnlockRect of the same level.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

class IDirect3DVertexBuffer8 : public RefCounted {
  public:
    // Offset and size are in bytes: vertex 10 of a 32-byte format starts at 320. In Direct3D, 0
    // for both locks the whole buffer.
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer8 : public RefCounted {
  public:
    virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
    virtual HRESULT Unlock() = 0;
};

// The device. Every Set call is recorded; a draw applies the recorded state.
// Reset brings every state, transform, light and the material back to the
// defaults and keeps textures and buffers.
class IDirect3DDevice8 : public RefCounted {
  public:
    virtual HRESULT TestCooperativeLevel() = 0;
    // The defaults also replace what callers remember of the device, which is why currentTexture
    // has to be forgotten after this call.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
    virtual HRESULT Present(const RECT* source, const RECT* dest, HWND window,
                            const void* dirtyRegion) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
    // By the Direct3D rule the surface comes with a reference that the caller has to Release.
    virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface8** surface) = 0;
    virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;

    // In Direct3D a count of 0 with null rects clears the whole target, and color, z and stencil
    // each count only when their flag is given.
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;
    // Direct3D expects draws between BeginScene and EndScene, and Present after EndScene.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;

    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD* value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL8* material) = 0;
    virtual HRESULT GetMaterial(D3DMATERIAL8* material) = 0;
    virtual HRESULT SetLight(DWORD index, const D3DLIGHT8* light) = 0;
    virtual HRESULT GetLight(DWORD index, D3DLIGHT8* light) = 0;
    // In Direct3D SetLight only stores a light; it shines once it is enabled here and
    // D3DRS_LIGHTING is on.
    virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
    virtual void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) = 0;
    virtual void GetGammaRamp(D3DGAMMARAMP* ramp) = 0;
    virtual BOOL ShowCursor(BOOL show) = 0;

    // In Direct3D levels 0 asks for the full mip chain and 1 for the top level alone.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;
    // The length is in bytes: 24 vertices of MESH_VERTEX_FVF need 24 x 32 = 768.
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** buffer) = 0;

    // The vertex format of the following draws (Direct3D 8 names it a shader).
    virtual HRESULT SetVertexShader(DWORD fvf) = 0;
    // The stride has to agree with the format given to SetVertexShader, 32 for MESH_VERTEX_FVF, or
    // vertices after the first are read from the wrong place.
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
    // The base is added to every index: base 100 turns index 3 into vertex 103.
    virtual HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
    // minIndex and numVertices describe the vertices the indices reach, not the indices: for
    // indices 4 to 7 they are 4 and 4.
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                         UINT startIndex, UINT primitiveCount) = 0;
    // Reads the vertices from the caller's memory. In Direct3D this also clears stream 0, so a
    // later draw from a buffer needs SetStreamSource again.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                    const void* vertices, UINT stride) = 0;
    // 16-bit indices only.
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                           UINT primitiveCount, const void* indices,
                                           D3DFORMAT indexFormat, const void* vertices,
                                           UINT stride) = 0;
};

class IDirect3D8 : public RefCounted {
  public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                         D3DADAPTER_IDENTIFIER8* identifier) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter) = 0;
    // mode runs from 0 to GetAdapterModeCount - 1.
    virtual HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) = 0;
    virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, BOOL windowed) = 0;
    virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                      DWORD usage, D3DRESOURCETYPE resourceType,
                                      D3DFORMAT checkFormat) = 0;
    // Tests whether a depth format works with a render target; whether the adapter has that depth
    // format at all is a question for CheckDeviceFormat.
    virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                           D3DFORMAT renderTargetFormat,
                                           D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                                 DWORD behaviourFlags, D3DPRESENT_PARAMETERS* params,
                                 IDirect3DDevice8** device) = 0;
};

// The Direct3D object; nullptr when no OpenGL can be had.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
