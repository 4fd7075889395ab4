// The recorded device state and its defaults, which the game relies on.
#include <cstring>

#include "platform/gpu/device_internal.h"

namespace gpu {

static void setIdentity(D3DMATRIX& m) {
    std::memset(&m, 0, sizeof m);
    m._11 = m._22 = m._33 = m._44 = 1;
}

// Render states are stored as DWORDs, so a float setting is kept as its bit pattern and not
// converted to an integer: 1.0f becomes 0x3f800000. Copying the bytes does this without breaking
// the aliasing rules.
static DWORD floatBits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// Bindings are released before anything is reset, so the texture, stream and index pointers must
// already be null or hold a counted reference when this is called.
void DeviceState::setDefaults(bool depthBuffer) {
    unbindAll();
    // A state not set below reads as 0, which leaves alpha blending, alpha test and fog switched
    // off.
    std::memset(render, 0, sizeof render);
    render[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    render[D3DRS_FILLMODE] = D3DFILL_SOLID;
    render[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    render[D3DRS_ZWRITEENABLE] = TRUE;
    render[D3DRS_LASTPIXEL] = TRUE;
    render[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    render[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    render[D3DRS_CULLMODE] = D3DCULL_CCW;
    render[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    render[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    render[D3DRS_FOGSTART] = floatBits(0.0f);
    render[D3DRS_FOGEND] = floatBits(1.0f);
    render[D3DRS_FOGDENSITY] = floatBits(1.0f);
    render[D3DRS_TEXTUREFACTOR] = 0xffffffff;
    render[D3DRS_LIGHTING] = TRUE;
    render[D3DRS_COLORVERTEX] = TRUE;
    render[D3DRS_LOCALVIEWER] = TRUE;
    render[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    render[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    render[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    render[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;

    std::memset(stage, 0, sizeof stage);
    // Only stage 0 starts active: it multiplies the texture with D3DTA_CURRENT, which in the first
    // stage means the diffuse colour, and takes alpha from the texture alone. The first disabled
    // stage ends the chain, so the arguments of later stages matter only once their operation is
    // set.
    for (DWORD s = 0; s < STAGE_COUNT; ++s) {
        DWORD* st = stage[s];
        st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        st[D3DTSS_TEXCOORDINDEX] = s;
        st[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        st[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        st[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        st[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        setIdentity(textureTransforms[s]);
    }
    setIdentity(world);
    setIdentity(view);
    setIdentity(projection);
    std::memset(&material, 0, sizeof material);
    lights.clear();
    fvf = 0;
    streamStride = 0;
    baseVertexIndex = 0;
}

// Each bound slot owns one reference, so a texture bound to two stages is released twice. Setting
// the pointers to null makes a second call do nothing.
void DeviceState::unbindAll() {
    for (auto*& t : textures) {
        if (t) t->Release();
        t = nullptr;
    }
    if (stream) stream->Release();
    stream = nullptr;
    if (indices) indices->Release();
    indices = nullptr;
}

// Maps a render state to the dirty bit of its group. A state outside the groups, such as
// D3DRS_LASTPIXEL, gives 0, which marks nothing when or-ed into a mask.
uint32_t renderStateGroup(D3DRENDERSTATETYPE state) {
    switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
        return kDirtyDepth;
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
        return kDirtyBlend;
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
        return kDirtyAlphaTest;
    case D3DRS_FILLMODE:
    case D3DRS_SHADEMODE:
    case D3DRS_CULLMODE:
    case D3DRS_DITHERENABLE:
        return kDirtyRaster;
    case D3DRS_FOGENABLE:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_FOGVERTEXMODE:
        return kDirtyFog;
    case D3DRS_LIGHTING:
    case D3DRS_AMBIENT:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_SPECULARENABLE:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
        return kDirtyLighting;
    // The texture factor is an input of the stage operations, hence it goes with the stages.
    case D3DRS_TEXTUREFACTOR:
        return kDirtyStages;
    default:
        return 0;
    }
}

} // namespace gpu
