// Drawing: the recorded state is turned into fixed-function GL state at each
// draw (only the groups that changed), then the vertices are drawn from memory.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>

#include "platform/gpu/d3dx8.h"
#include "platform/gpu/device_internal.h"

namespace gpu {

namespace {

// Turns the recorded Direct3D state into fixed-function GL calls and joins neighbouring draws into
// fewer GL draws. The public draw calls check their arguments and pass raw vertices to
// Device::draw, which copies them into pending_. Three records steer it: state_ is what the
// program asked for, applied_ is what GL was last given, and dirty_ marks the groups that may
// differ between them. Waiting vertices belong to the applied state, so flushDraws must run before
// applyState changes it. A batch stays queued until a draw that cannot join it, or another call of
// flushDraws, sends it.
float asFloat(DWORD bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void argbToFloats(DWORD argb, float out[4]) {
    // The packed colour has alpha in its top byte, while GL wants red first: 0x80ff0000 becomes 1,
    // 0, 0, 0.502.
    out[0] = float((argb >> 16) & 0xff) / 255;
    out[1] = float((argb >> 8) & 0xff) / 255;
    out[2] = float(argb & 0xff) / 255;
    out[3] = float(argb >> 24) / 255;
}

GLenum compareFunction(DWORD f) {
    switch (f) {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

// The back buffer has no alpha: destination alpha reads as 1, so the factors
// that use it become constants.
GLenum blendFactor(DWORD b) {
    switch (b) {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_ONE;
    case D3DBLEND_INVDESTALPHA:
        return GL_ZERO;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_ZERO; // min(source alpha, 1 - 1)
    default:
        return GL_ONE;
    }
}

// Vertices (or indices) that `count` primitives of the type use; 0 for an unknown type.
UINT elementCount(D3DPRIMITIVETYPE type, UINT count) {
    // Three triangles take 9 elements as a list but 5 as a strip or fan, since each triangle after
    // the first adds one.
    switch (type) {
    case D3DPT_POINTLIST:
        return count;
    case D3DPT_LINELIST:
        return count * 2;
    case D3DPT_LINESTRIP:
        return count + 1;
    case D3DPT_TRIANGLELIST:
        return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count + 2;
    default:
        return 0;
    }
}

GLint minFilter(DWORD min, DWORD mip) {
    bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
    if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    // Without a mip filter only GL_LINEAR or GL_NEAREST can result, the two values GL accepts for
    // magnification. applyStages passes D3DTEXF_NONE to use this function for that filter too.
    return linear ? GL_LINEAR : GL_NEAREST;
}

GLint addressMode(DWORD a) {
    if (a == D3DTADDRESS_CLAMP) return GL_CLAMP_TO_EDGE;
    if (a == D3DTADDRESS_MIRROR) return GL_MIRRORED_REPEAT;
    return GL_REPEAT;
}

GLenum combineSource(DWORD arg) {
    // The low four bits select the source. D3DTA_CURRENT takes the default; on unit 0 GL's
    // previous colour is the primary colour, which matches Direct3D, where the current colour of
    // stage 0 is the diffuse one.
    switch (arg & 0xf) {
    case D3DTA_DIFFUSE:
        return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    default:
        return GL_PREVIOUS;
    }
}

// One half (colour or alpha) of a stage's operation as a GL combiner.
void setCombine(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    const GLenum function = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
    const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    // The alpha half reads the alpha of its sources and the colour half reads their colour, so one
    // code path serves both.
    const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, operand);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, operand);
    GLfloat scale = 1;
    switch (op) {
    case D3DTOP_DISABLE: // alpha only: the previous alpha goes through
        glTexEnvi(GL_TEXTURE_ENV, function, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_PREVIOUS);
        break;
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
        glTexEnvi(GL_TEXTURE_ENV, function, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, combineSource(op == D3DTOP_SELECTARG1 ? arg1 : arg2));
        break;
    default:
        // An operation that is not named in this switch or tested here ends up as a plain
        // modulate.
        glTexEnvi(GL_TEXTURE_ENV, function, op == D3DTOP_ADD ? GL_ADD : GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, src0, combineSource(arg1));
        glTexEnvi(GL_TEXTURE_ENV, src1, combineSource(arg2));
        // GL multiplies the combined result by this scale: MODULATE2X of 0.5 and 0.75 gives 0.375
        // * 2 = 0.75.
        scale = op == D3DTOP_MODULATE2X ? 2.0f : op == D3DTOP_MODULATE4X ? 4.0f : 1.0f;
        break;
    }
    // Set for each operation, because the unit would otherwise keep a scale of 2 or 4 from an
    // earlier one.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// GL transforms a light's position and spot direction by the model-view matrix current at the
// call. Direct3D lights are given in world space, so the view alone must be loaded when this runs;
// applyTransforms arranges that.
void setGlLight(GLenum id, const D3DLIGHT8& l) {
    const float diffuse[4] = {l.Diffuse.r, l.Diffuse.g, l.Diffuse.b, l.Diffuse.a};
    const float specular[4] = {l.Specular.r, l.Specular.g, l.Specular.b, l.Specular.a};
    const float ambient[4] = {l.Ambient.r, l.Ambient.g, l.Ambient.b, l.Ambient.a};
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_SPECULAR, specular);
    glLightfv(id, GL_AMBIENT, ambient);
    if (l.Type == D3DLIGHT_DIRECTIONAL) {
        // GL wants the direction toward the light.
        const float toward[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0};
        // A fourth component of 0 marks the light as directional, so GL takes the vector as a
        // direction and applies no attenuation.
        glLightfv(id, GL_POSITION, toward);
        // 180 means no cone. It has to be set again because the same GL light may have been a spot
        // before.
        glLightf(id, GL_SPOT_CUTOFF, 180);
        return;
    }
    const float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1};
    glLightfv(id, GL_POSITION, position);
    // Three zero factors would make GL divide by zero; a constant factor of 1 leaves the light at
    // full strength at any distance.
    bool noAttenuation = l.Attenuation0 == 0 && l.Attenuation1 == 0 && l.Attenuation2 == 0;
    glLightf(id, GL_CONSTANT_ATTENUATION, noAttenuation ? 1.0f : l.Attenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, l.Attenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
    if (l.Type == D3DLIGHT_SPOT) {
        const float direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
        glLightfv(id, GL_SPOT_DIRECTION, direction);
        // Phi is the whole cone in radians and GL wants half of it in degrees: 1.5708 becomes 45.
        // Besides 180, GL accepts only 0 to 90.
        glLightf(id, GL_SPOT_CUTOFF, std::clamp(l.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
        glLightf(id, GL_SPOT_EXPONENT, std::clamp(l.Falloff, 0.0f, 128.0f));
    } else {
        glLightf(id, GL_SPOT_CUTOFF, 180);
    }
}

} // namespace

void Device::applyDepth() {
    const DWORD* r = state_.render;
    // GL writes no depth while the test is off, so the mask set below only has effect with the
    // test enabled.
    if (hasDepth_ && r[D3DRS_ZENABLE] != D3DZB_FALSE)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(compareFunction(r[D3DRS_ZFUNC]));
    glDepthMask(r[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
}

void Device::applyBlend() {
    const DWORD* r = state_.render;
    // The factors can be left alone while blending is off. Turning it on again changes a state of
    // this group, so the function runs again and sets both.
    if (!r[D3DRS_ALPHABLENDENABLE]) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(blendFactor(r[D3DRS_SRCBLEND]), blendFactor(r[D3DRS_DESTBLEND]));
}

void Device::applyAlphaTest() {
    const DWORD* r = state_.render;
    if (!r[D3DRS_ALPHATESTENABLE]) {
        glDisable(GL_ALPHA_TEST);
        return;
    }
    // The reference is a byte; moving it half a step keeps the comparison of
    // byte-valued alphas exact in floating point.
    DWORD func = r[D3DRS_ALPHAFUNC];
    float ref = float(r[D3DRS_ALPHAREF] & 0xff);
    // GREATEREQUAL with 128 compares against 127.5: byte 128 passes and 127 fails, whatever the
    // rounding. GREATER moves the other way, to 128.5, so 128 itself fails. EQUAL and NOTEQUAL
    // keep the exact value.
    if (func == D3DCMP_GREATEREQUAL || func == D3DCMP_LESS) ref -= 0.5f;
    if (func == D3DCMP_GREATER || func == D3DCMP_LESSEQUAL) ref += 0.5f;
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(compareFunction(func), ref / 255);
}

void Device::applyRaster() {
    const DWORD* r = state_.render;
    // Front faces are clockwise on screen (glFrontFace is set so at creation).
    if (r[D3DRS_CULLMODE] == D3DCULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Culling clockwise faces drops GL's front faces; any other culling mode drops the back
        // ones.
        glCullFace(r[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    }
    glShadeModel(r[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    if (r[D3DRS_DITHERENABLE])
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);
    GLenum fill = r[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                  : r[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                           : GL_FILL;
    glPolygonMode(GL_FRONT_AND_BACK, fill);
}

void Device::applyFog(bool pretransformed) {
    const DWORD* r = state_.render;
    // Table fog takes precedence, and the vertex fog mode is used only when no table mode is set.
    // Both end up as the same GL fog.
    DWORD mode =
        r[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? r[D3DRS_FOGTABLEMODE] : r[D3DRS_FOGVERTEXMODE];
    // Pretransformed vertices get no fog, so the result depends on the vertex layout as well as
    // the states. groupDiffers compares the draw mode for that reason.
    if (pretransformed || !r[D3DRS_FOGENABLE] || mode == D3DFOG_NONE) {
        glDisable(GL_FOG);
        return;
    }
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, mode == D3DFOG_EXP ? GL_EXP : mode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
    // Start, end and density are floats whose bits were stored in a DWORD, so they are
    // reinterpreted and not converted.
    glFogf(GL_FOG_START, asFloat(r[D3DRS_FOGSTART]));
    glFogf(GL_FOG_END, asFloat(r[D3DRS_FOGEND]));
    glFogf(GL_FOG_DENSITY, asFloat(r[D3DRS_FOGDENSITY]));
    float colour[4];
    argbToFloats(r[D3DRS_FOGCOLOR], colour);
    glFogfv(GL_FOG_COLOR, colour);
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
    // The distance mode belongs to an NV extension, and the call is made only where it was found.
    // Radial measures the true distance from the eye, plane only the depth.
    if (hasFogDistance_)
        glFogi(GL_FOG_DISTANCE_MODE_NV,
               r[D3DRS_RANGEFOGENABLE] ? GL_EYE_RADIAL_NV : GL_EYE_PLANE_ABSOLUTE_NV);
}

void Device::applyLighting(const VertexLayout& layout) {
    const DWORD* r = state_.render;
    // Tracking must be off before the material is set: while it is on, the tracked colour follows
    // the vertex colour and glMaterial cannot change it. It also clears a target left by an
    // earlier layout.
    glDisable(GL_COLOR_MATERIAL);
    if (layout.pretransformed || !r[D3DRS_LIGHTING]) {
        glDisable(GL_LIGHTING);
        return;
    }
    glEnable(GL_LIGHTING);
    float ambient[4];
    argbToFloats(r[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, r[D3DRS_LOCALVIEWER] ? 1 : 0);
    bool specular = r[D3DRS_SPECULARENABLE] != FALSE;
    // Without specular light the second colour is black: one colour is enough.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                  specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    if (r[D3DRS_NORMALIZENORMALS])
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);

    const D3DMATERIAL8& m = state_.material;
    const float diffuse[4] = {m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a};
    const float ambientColour[4] = {m.Ambient.r, m.Ambient.g, m.Ambient.b, m.Ambient.a};
    const float emissive[4] = {m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a};
    // GL has no switch for specular light, so a black specular material removes it when the state
    // is off.
    const float specularColour[4] = {specular ? m.Specular.r : 0, specular ? m.Specular.g : 0,
                                     specular ? m.Specular.b : 0, specular ? m.Specular.a : 0};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambientColour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emissive);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specularColour);
    // GL rejects a shininess outside 0 to 128 and would keep the previous value.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));

    // With colour vertex on, the material colours whose source is the vertex
    // colour follow it (GL tracks one target, or ambient and diffuse together).
    if (!r[D3DRS_COLORVERTEX] || layout.diffuse < 0) return;
    bool diffuseFromVertex = r[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    bool ambientFromVertex = r[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    // Only one target can be chosen, so the order decides: diffuse and ambient together, then
    // either alone, then emissive, and specular last and only if enabled. The remaining colours
    // keep their material values.
    GLenum target = diffuseFromVertex && ambientFromVertex             ? GL_AMBIENT_AND_DIFFUSE
                    : diffuseFromVertex                                ? GL_DIFFUSE
                    : ambientFromVertex                                ? GL_AMBIENT
                    : r[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1 ? GL_EMISSION
                    : specular && r[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1 ? GL_SPECULAR
                                                                                   : GL_NONE;
    if (target == GL_NONE) return;
    // The target is chosen before tracking is enabled. The other way round, the current colour
    // would briefly overwrite whichever target was set before.
    glColorMaterial(GL_FRONT_AND_BACK, target);
    glEnable(GL_COLOR_MATERIAL);
}

void Device::applyLights() {
    int n = 0;
    // Enabled lights are packed into consecutive GL lights in the container's order. With lights
    // 0, 3 and 7 recorded and 3 switched off, 0 and 7 become GL_LIGHT0 and GL_LIGHT1. Lights
    // beyond MAX_GL_LIGHTS are passed over, and GL lights left over are disabled.
    for (const auto& [index, slot] : state_.lights) {
        if (!slot.enabled || n == MAX_GL_LIGHTS) continue;
        setGlLight(GLenum(GL_LIGHT0 + n), slot.light);
        glEnable(GLenum(GL_LIGHT0 + n));
        ++n;
    }
    for (; n < MAX_GL_LIGHTS; ++n)
        glDisable(GLenum(GL_LIGHT0 + n));
}

// Direct3D puts pixel centres on whole screen coordinates and fills the
// pixels whose centres lie on a left or top edge. GL's centres are half a
// pixel further, so pictures move by half a pixel, less a small bias that
// settles centres lying on an edge the way Direct3D does.
constexpr float CENTRE_SHIFT = 0.5f - 1.0f / 128;

namespace {

// The render states each group is made from (as renderStateGroup sorts them).
constexpr D3DRENDERSTATETYPE DEPTH_STATES[] = {D3DRS_ZENABLE, D3DRS_ZWRITEENABLE, D3DRS_ZFUNC};
constexpr D3DRENDERSTATETYPE BLEND_STATES[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND,
                                               D3DRS_DESTBLEND};
constexpr D3DRENDERSTATETYPE ALPHA_TEST_STATES[] = {D3DRS_ALPHATESTENABLE, D3DRS_ALPHAREF,
                                                    D3DRS_ALPHAFUNC};
constexpr D3DRENDERSTATETYPE RASTER_STATES[] = {D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_CULLMODE,
                                                D3DRS_DITHERENABLE};
constexpr D3DRENDERSTATETYPE FOG_STATES[] = {
    D3DRS_FOGENABLE, D3DRS_FOGCOLOR,   D3DRS_FOGTABLEMODE,   D3DRS_FOGSTART,
    D3DRS_FOGEND,    D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE, D3DRS_FOGVERTEXMODE};
constexpr D3DRENDERSTATETYPE LIGHTING_STATES[] = {D3DRS_LIGHTING,
                                                  D3DRS_AMBIENT,
                                                  D3DRS_COLORVERTEX,
                                                  D3DRS_LOCALVIEWER,
                                                  D3DRS_NORMALIZENORMALS,
                                                  D3DRS_SPECULARENABLE,
                                                  D3DRS_DIFFUSEMATERIALSOURCE,
                                                  D3DRS_SPECULARMATERIALSOURCE,
                                                  D3DRS_AMBIENTMATERIALSOURCE,
                                                  D3DRS_EMISSIVEMATERIALSOURCE};

// groupDiffers and rememberGroup both walk these lists. A render state that an apply function
// reads must be in its group's list, or a change to it alone would never reach GL. Groups without
// a list get an empty span.
std::span<const D3DRENDERSTATETYPE> groupStates(uint32_t group) {
    switch (group) {
    case kDirtyDepth:
        return DEPTH_STATES;
    case kDirtyBlend:
        return BLEND_STATES;
    case kDirtyAlphaTest:
        return ALPHA_TEST_STATES;
    case kDirtyRaster:
        return RASTER_STATES;
    case kDirtyFog:
        return FOG_STATES;
    case kDirtyLighting:
        return LIGHTING_STATES;
    default:
        return {};
    }
}

constexpr uint32_t RENDER_GROUPS[] = {kDirtyDepth,  kDirtyBlend, kDirtyAlphaTest,
                                      kDirtyRaster, kDirtyFog,   kDirtyLighting};

} // namespace

void Device::applyTransforms(bool pretransformed, int mode) {
    float w = float(present_.width()), h = float(present_.height());
    float dx = 2 * CENTRE_SHIFT / w, dy = 2 * CENTRE_SHIFT / h;
    if (pretransformed) {
        // Pixels with y down; z 0..1.
        const float pixels[16] = {2 / w, 0, 0, 0, 0,      -2 / h, 0,  0,
                                  0,     0, 2, 0, dx - 1, 1 - dy, -1, 1};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(pixels);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        applied_.known |= kDirtyTransforms;
        ++stats_.stateApplied;
        return;
    }
    bool all = !(applied_.known & kDirtyTransforms) || applied_.mode != mode;
    bool projection = all || !sameMatrix(applied_.projection, state_.projection);
    bool modelView = all || !sameMatrix(applied_.view, state_.view) ||
                     !sameMatrix(applied_.world, state_.world) || (dirty_ & kDirtyLights);
    stats_.stateApplied += projection + modelView;
    if (projection) {
        // Direct3D's clip depth 0..w becomes GL's -w..w.
        const float fix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, dx, -dy, -1, 1};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(fix);
        glMultMatrixf(&state_.projection._11);
        glMatrixMode(GL_MODELVIEW);
    }
    if (modelView) {
        glLoadMatrixf(&state_.view._11);
        if (dirty_ & kDirtyLights) {
            applyLights();
            dirty_ &= ~kDirtyLights;
        }
        glMultMatrixf(&state_.world._11);
    }
    applied_.projection = state_.projection;
    applied_.view = state_.view;
    applied_.world = state_.world;
    applied_.known |= kDirtyTransforms;
}

// Whether stage s is in use: every stage before it is, and its colour
// operation is not disabled.
static bool stageOn(const DeviceState& state, int s, int unitsBefore) {
    // unitsBefore stops growing at the first disabled stage. With stage 1 disabled it stays 1, so
    // stage 2 compares 1 with 2 and is off even if its own operation is set.
    return unitsBefore == s && state.stage[s][D3DTSS_COLOROP] != D3DTOP_DISABLE;
}

bool Device::stageDiffers(int s, bool on) const {
    // The first draw after forgetAppliedState ends here for each stage, as no bit in stagesKnown
    // is set.
    if (!(applied_.stagesKnown & (1u << s)) || applied_.stageOn[s] != on) return true;
    // For a unit that is off and known to be off, changes to its other states do not matter until
    // it is switched on.
    if (!on) return false;
    auto* t = static_cast<Texture*>(state_.textures[s]);
    // The same texture pointer is not enough, since its texels may have been rewritten and still
    // wait for upload.
    return applied_.textures[s] != state_.textures[s] || (t && t->needsUpload()) ||
           applied_.factor[s] != state_.render[D3DRS_TEXTUREFACTOR] ||
           std::memcmp(applied_.stage[s], state_.stage[s], sizeof applied_.stage[s]) != 0;
}

// Sets up the texture units from the stages whose inputs changed; answers
// how many units are in use.
int Device::applyStages() {
    float factor[4];
    argbToFloats(state_.render[D3DRS_TEXTUREFACTOR], factor);
    int units = 0;
    for (int s = 0; s < textureUnits_; ++s) {
        const DWORD* st = state_.stage[s];
        bool on = stageOn(state_, s, units);
        if (on) units = s + 1;
        if (!stageDiffers(s, on)) continue;
        // What is recorded here is what stageDiffers compares with next time, and bindArrays reads
        // the texture coordinate set from it, so it must match the GL calls that follow.
        applied_.stagesKnown |= 1u << s;
        applied_.stageOn[s] = on;
        applied_.textures[s] = state_.textures[s];
        applied_.factor[s] = state_.render[D3DRS_TEXTUREFACTOR];
        std::memcpy(applied_.stage[s], st, sizeof applied_.stage[s]);
        ++stats_.stateApplied;
        // The enable, bind and environment calls below act on the active unit only.
        glActiveTexture(GLenum(GL_TEXTURE0 + s));
        if (!on) {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        glEnable(GL_TEXTURE_2D);
        // A stage without a texture reads opaque white.
        auto* t = static_cast<Texture*>(state_.textures[s]);
        // Binding comes before setSampler because GL keeps filters and addressing with the bound
        // texture object, while Direct3D keeps them with the stage.
        if (t && t->bind()) {
            t->setSampler(minFilter(st[D3DTSS_MINFILTER], st[D3DTSS_MIPFILTER]),
                          minFilter(st[D3DTSS_MAGFILTER], D3DTEXF_NONE),
                          addressMode(st[D3DTSS_ADDRESSU]), addressMode(st[D3DTSS_ADDRESSV]));
        } else {
            glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        }
        // The settings made by setCombine only have effect in GL_COMBINE mode.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        setCombine(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
        setCombine(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
    }
    return units;
}

// Packs the layout traits that affect fixed-function state into 0 to 7: a pretransformed vertex
// with colour is 3, an untransformed one with only a normal is 4. forgetAppliedState uses -1,
// which no layout can give.
int Device::drawMode(const VertexLayout& layout) {
    return (layout.pretransformed ? 1 : 0) | (layout.diffuse >= 0 ? 2 : 0) |
           (layout.normal >= 0 ? 4 : 0);
}

bool Device::groupDiffers(uint32_t group, int mode) const {
    if (!(applied_.known & group)) return true;
    // applyFog and applyLighting read the vertex layout too, so equal render states are not enough
    // for these two groups.
    if ((group == kDirtyFog || group == kDirtyLighting) && mode != applied_.mode) return true;
    for (D3DRENDERSTATETYPE s : groupStates(group))
        if (state_.render[s] != applied_.render[s]) return true;
    // The material is no render state, so it is compared and remembered apart from the lists.
    return group == kDirtyLighting &&
           std::memcmp(&applied_.material, &state_.material, sizeof applied_.material) != 0;
}

void Device::rememberGroup(uint32_t group) {
    for (D3DRENDERSTATETYPE s : groupStates(group))
        applied_.render[s] = state_.render[s];
    if (group == kDirtyLighting) applied_.material = state_.material;
    applied_.known |= group;
}

bool Device::transformsDiffer(int mode, bool worldCounts) const {
    if (!(applied_.known & kDirtyTransforms) || mode != applied_.mode) return true;
    if (mode & 1) return false; // pixels: only the back buffer's size counts
    // worldCounts is false when vertices are to be moved into world space first; the world then no
    // longer has to match.
    return !sameMatrix(applied_.projection, state_.projection) ||
           !sameMatrix(applied_.view, state_.view) ||
           (worldCounts && !sameMatrix(applied_.world, state_.world));
}

// Asks whether GL, as it is set now, would also serve this draw. It makes the comparisons
// applyState makes but changes nothing, so waiting draws can be kept. A state that applyState
// learns to handle must be tested here as well, or draws with different state would be joined.
bool Device::stateDiffers(const VertexLayout& layout, bool worldCounts) {
    int mode = drawMode(layout);
    if (mode != applied_.mode) return true;
    for (uint32_t group : RENDER_GROUPS)
        if ((dirty_ & group) && groupDiffers(group, mode)) return true;
    if ((dirty_ & kDirtyTransforms) && transformsDiffer(mode, worldCounts)) return true;
    // Pretransformed draws are not lit, so a change of lights does not keep them apart.
    if ((dirty_ & kDirtyLights) && !layout.pretransformed) return true;
    if (dirty_ & kDirtyStages) {
        int units = 0;
        for (int s = 0; s < textureUnits_; ++s) {
            bool on = stageOn(state_, s, units);
            if (on) units = s + 1;
            if (stageDiffers(s, on)) return true;
        }
        return false;
    }
    // With no stage changed, new texels still count: uploading them now would alter the picture of
    // draws that wait to use the old ones.
    for (int s = 0; s < activeUnits_; ++s)
        if (auto* t = static_cast<Texture*>(state_.textures[s]); t && t->needsUpload()) return true;
    return false;
}

void Device::applyState(const VertexLayout& layout) {
    int mode = drawMode(layout);
    // A new kind of vertex can need other fog, lighting or matrices although the program changed
    // none of them, so these groups are compared again.
    if (mode != applied_.mode) dirty_ |= kDirtyFog | kDirtyLighting | kDirtyTransforms;
    auto apply = [&](uint32_t group, auto&& how) {
        // A dirty group whose values ended up as they were costs only the comparison.
        // rememberGroup must follow the GL calls of the same group so that applied_ keeps matching
        // GL.
        if (!(dirty_ & group) || !groupDiffers(group, mode)) return;
        how();
        rememberGroup(group);
        ++stats_.stateApplied;
    };
    apply(kDirtyDepth, [&] { applyDepth(); });
    apply(kDirtyBlend, [&] { applyBlend(); });
    apply(kDirtyAlphaTest, [&] { applyAlphaTest(); });
    apply(kDirtyRaster, [&] { applyRaster(); });
    apply(kDirtyFog, [&] { applyFog(layout.pretransformed); });
    apply(kDirtyLighting, [&] { applyLighting(layout); });
    if (layout.pretransformed) {
        if ((dirty_ & kDirtyTransforms) && transformsDiffer(mode)) applyTransforms(true, mode);
        // lights wait for a transformed draw
    } else if ((dirty_ & kDirtyLights) || ((dirty_ & kDirtyTransforms) && transformsDiffer(mode))) {
        applyTransforms(false, mode);
    }
    if (dirty_ & kDirtyStages) {
        // flushDraws later passes this count to bindArrays; the units before it need texture
        // coordinates.
        activeUnits_ = applyStages();
    } else {
        // Texels unlocked since the last draw are uploaded.
        for (int s = 0; s < activeUnits_; ++s)
            if (auto* t = static_cast<Texture*>(state_.textures[s]); t && t->needsUpload()) {
                glActiveTexture(GLenum(GL_TEXTURE0 + s));
                t->bind();
            }
    }
    // Updated last, because the comparisons above need the mode of the previous draw.
    applied_.mode = mode;
    // All groups except the lights are settled now. A transformed draw has already cleared the
    // light bit in applyTransforms; after a pretransformed one it stays set for the next draw that
    // needs lights.
    dirty_ &= kDirtyLights;
}

void Device::forgetAppliedState() {
    // With nothing known and a mode that no layout has, each comparison reports a difference, so
    // the next draw sets GL afresh.
    applied_.known = 0;
    applied_.stagesKnown = 0;
    applied_.mode = -1;
    dirty_ = kDirtyAll;
}

// Points GL at client memory and does not copy it into GL. The vertices and positions_ must stay
// unchanged until the GL draw, which flushDraws issues directly after this.
void Device::bindArrays(const VertexLayout& layout, const BYTE* vertices, UINT stride, UINT count,
                        int units) {
    if (layout.pretransformed) {
        // x, y, z, 1/w with w = 1/rhw so that GL interpolates as Direct3D does;
        // z is held to 0..1 instead of being clipped.
        positions_.resize(size_t(count) * 4);
        for (UINT i = 0; i < count; ++i) {
            float v[4];
            std::memcpy(v, vertices + size_t(i) * stride, sizeof v);
            // An rhw of 0 has no inverse; 1 then leaves the position as given.
            float w = v[3] != 0 ? 1 / v[3] : 1;
            float z = std::clamp(v[2], 0.0f, 1.0f);
            float* p = &positions_[size_t(i) * 4];
            // GL divides by w again after the projection, so the pixel position comes back: x =
            // 100 with rhw 0.5 gives w = 2 and x = 200, and 200 / 2 = 100. Only the interpolation
            // of colours and texture coordinates feels the w.
            p[0] = v[0] * w;
            p[1] = v[1] * w;
            p[2] = z * w;
            p[3] = w;
        }
        glVertexPointer(4, GL_FLOAT, 0, positions_.data());
    } else {
        glVertexPointer(3, GL_FLOAT, GLsizei(stride), vertices);
    }
    if (layout.normal >= 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, GLsizei(stride), vertices + layout.normal);
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
        // A zero normal makes the diffuse term of each light 0, leaving ambient and emissive light
        // for vertices without a normal.
        glNormal3f(0, 0, 0);
    }
    if (layout.diffuse >= 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        // A packed ARGB colour lies in little-endian memory as blue, green, red, alpha, which is
        // the order GL_BGRA reads.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), vertices + layout.diffuse);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1); // a vertex without colour is opaque white
    }
    // The stages as they were applied for these draws.
    for (int u = 0; u < textureUnits_; ++u) {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + u));
        // The low 16 bits hold the number of the coordinate set; flags lie above them. -1 marks a
        // unit that is not in use.
        int set = u < units ? int(applied_.stage[u][D3DTSS_TEXCOORDINDEX] & 0xffff) : -1;
        if (set >= 0 && set < layout.texCount) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), vertices + layout.tex[set]);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            // A unit whose coordinate set the vertices do not carry samples at 0, 0 throughout.
            if (u < units) glMultiTexCoord2f(GLenum(GL_TEXTURE0 + u), 0, 0);
        }
    }
}

namespace {

// Draws up to this size are moved into world space to be joined: moving costs
// about what a GL draw of that many vertices saves.
constexpr UINT MAX_WORLD_MOVED_VERTICES = 256;

// A world that keeps w = 1 and does not flatten space.
bool isMovableWorld(const D3DMATRIX& m) {
    D3DXMATRIX inverse, world(m);
    // With a fourth column of 0, 0, 0, 1 a moved position still has w = 1 and fits into its three
    // floats. The inverse must exist because moveIntoWorld needs it for normals; D3DXMatrixInverse
    // answers null when there is none.
    return m._14 == 0 && m._24 == 0 && m._34 == 0 && m._44 == 1 &&
           D3DXMatrixInverse(&inverse, nullptr, &world);
}

} // namespace

bool Device::joinsInWorld(const VertexLayout& layout, UINT vertexCount) {
    if (layout.pretransformed || !(state_.fvf & D3DFVF_XYZ)) return false;
    const D3DMATRIX& waiting = applied_.world;
    bool movesWaiting = !pending_.inWorld() && !isIdentity(waiting);
    if (movesWaiting &&
        (pending_.vertexCount() > MAX_WORLD_MOVED_VERTICES || !isMovableWorld(waiting)))
        return false;
    if (!isIdentity(state_.world) &&
        (vertexCount > MAX_WORLD_MOVED_VERTICES || !isMovableWorld(state_.world)))
        return false;
    return !stateDiffers(layout, false);
}

void Device::flushDraws() {
    if (pending_.empty()) return;
    ++stats_.glDraws;
    makeCurrent();
    if (pending_.inWorld()) {
        // Drawn with the view alone; the next draw sets its own world again.
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&applied_.view._11);
        applied_.world = IDENTITY_MATRIX;
        dirty_ |= kDirtyTransforms;
    }
    bindArrays(vertexLayout(pending_.fvf()), pending_.vertices(), pending_.stride(),
               pending_.vertexCount(), activeUnits_);
    if (drawFromCopy()) return;
    pending_.draw();
}

bool Device::drawFromCopy() {
    VertexLayout layout = vertexLayout(pending_.fvf());
    auto* texture = static_cast<Texture*>(applied_.textures[0]);
    const DWORD* stage = applied_.stage[0];
    int set = int(stage[D3DTSS_TEXCOORDINDEX] & 0xffff);
    if (!copiesQuads_ || !layout.pretransformed || layout.diffuse < 0 || set >= layout.texCount ||
        activeUnits_ != 1 || !texture || pending_.draws() != 1 || !pending_.drawsTriangles() ||
        pending_.vertexCount() != 4 || applied_.render[D3DRS_ALPHATESTENABLE])
        return false;
    ScreenQuad quad{pending_.vertices(),
                    pending_.stride(),
                    layout.diffuse,
                    texture,
                    texture->contents(),
                    stage,
                    CENTRE_SHIFT,
                    {},
                    present_.drawsIntoWindow(),
                    present_.targetHeight(),
                    applied_.render};
    present_.viewport(quad.viewport);
    if (!copies_.drawFromCopy(quad, pending_)) return false;
    ++stats_.copiedQuads;
    // Stage 0 is bound to the copy now.
    applied_.stagesKnown &= ~1u;
    dirty_ |= kDirtyStages;
    return true;
}

// A draw waits to be joined with the next ones when they share every state;
// the first draw with other state draws what waits.
HRESULT Device::draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const BYTE* vertices, UINT stride,
                     UINT vertexCount, const uint16_t* indices) {
    VertexLayout layout = vertexLayout(state_.fvf);
    if (state_.fvf == 0 || stride < UINT(layout.size)) return D3DERR_INVALIDCALL;
    UINT elements = elementCount(type, primitiveCount);
    if (elements == 0) return primitiveCount == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    makeCurrent();
    bool joinable = pending_.joins(type, state_.fvf, stride, indices != nullptr, vertexCount);
    if (joinable && !pending_.inWorld() && !stateDiffers(layout)) {
        dirty_ &= kDirtyLights;
    } else if (joinable && joinsInWorld(layout, vertexCount)) {
        if (!pending_.inWorld()) pending_.moveIntoWorld(0, applied_.world);
        dirty_ &= kDirtyLights;
    } else {
        flushDraws();
        applyState(layout);
    }
    UINT before = pending_.vertexCount();
    pending_.add(type, state_.fvf, elements, vertices, stride, vertexCount, indices);
    if (pending_.inWorld()) pending_.moveIntoWorld(before, state_.world);
    return D3D_OK;
}

// Answers how many vertices the indices reach, 0 for none. The sum is made in UINT, so index 65535
// gives 65536 and does not wrap to 0.
static UINT maxIndexPlusOne(const uint16_t* indices, UINT count) {
    UINT top = 0;
    for (UINT i = 0; i < count; ++i)
        top = std::max<UINT>(top, indices[i] + 1u);
    return top;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
    auto* buffer = static_cast<VertexBuffer*>(state_.stream);
    UINT stride = state_.streamStride;
    UINT count = elementCount(type, primitiveCount);
    if (!buffer || stride == 0) return D3DERR_INVALIDCALL;
    // Computed in 64 bits so that large arguments cannot wrap past the check. Two listed triangles
    // from vertex 10 at stride 24 need (10 + 6) * 24 = 384 bytes.
    if ((uint64_t(startVertex) + count) * stride > buffer->data.size()) return D3DERR_INVALIDCALL;
    return draw(type, primitiveCount, buffer->data.data() + size_t(startVertex) * stride, stride,
                count, nullptr);
}

// The two unnamed arguments, the caller's own vertex range, are not used; the range is found from
// the indices themselves.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
    auto* buffer = static_cast<VertexBuffer*>(state_.stream);
    auto* indexBuffer = static_cast<IndexBuffer*>(state_.indices);
    UINT stride = state_.streamStride;
    UINT count = elementCount(type, primitiveCount);
    if (!buffer || !indexBuffer || stride == 0) return D3DERR_INVALIDCALL;
    // The index range is checked before the indices are read, at two bytes each.
    if ((uint64_t(startIndex) + count) * 2 > indexBuffer->data.size()) return D3DERR_INVALIDCALL;
    const auto* indices = reinterpret_cast<const uint16_t*>(indexBuffer->data.data()) + startIndex;
    // Every index must name a vertex inside the buffer.
    UINT used = maxIndexPlusOne(indices, count);
    uint64_t base = state_.baseVertexIndex;
    // The base shifts each index: a highest index of 5 with base 100 and stride 32 needs (100 + 6)
    // * 32 = 3392 bytes. The vertex pointer passed on starts at the base, so the indices go along
    // unchanged.
    if ((base + used) * stride > buffer->data.size()) return D3DERR_INVALIDCALL;
    return draw(type, primitiveCount, buffer->data.data() + base * stride, stride, used, indices);
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
    // The size of the caller's memory is not known here, so it must hold all the vertices the
    // primitive count implies at the given stride.
    if (!vertices) return D3DERR_INVALIDCALL;
    HRESULT result = draw(type, primitiveCount, static_cast<const BYTE*>(vertices), stride,
                          elementCount(type, primitiveCount), nullptr);
    // Draws may still be waiting at this point, which does no harm because queueDraw has copied
    // their vertices.
    SetStreamSource(0, nullptr, 0); // as Direct3D leaves it after a draw from memory
    return result;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT, UINT, UINT primitiveCount,
                                       const void* indices, D3DFORMAT indexFormat,
                                       const void* vertices, UINT stride) {
    // The indices are read as 16-bit values below, so any other format is refused.
    if (!vertices || !indices || indexFormat != D3DFMT_INDEX16) return D3DERR_INVALIDCALL;
    const auto* index = static_cast<const uint16_t*>(indices);
    UINT used = maxIndexPlusOne(index, elementCount(type, primitiveCount));
    HRESULT result =
        draw(type, primitiveCount, static_cast<const BYTE*>(vertices), stride, used, index);
    // Unlike DrawPrimitiveUP this also drops the index buffer, so the program has to set both
    // again before its next buffered indexed draw, even if this one failed in draw.
    SetStreamSource(0, nullptr, 0);
    SetIndices(nullptr, 0);
    return result;
}

} // namespace gpu
