// The vertex layouts the graphics resources write, with their format bits.
#pragma once

#include "base/types.h"
#include "platform/gpu/d3d8.h"

// Pre-transformed: pixels, y down (screen quads, font).
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD SCREEN_VERTEX_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A position with a colour (billboards, soft-light-baked meshes).
struct ColouredVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD COLOURED_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The vertices of every loaded .x mesh.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float u, v;
};
constexpr DWORD MESH_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The level mesh: a colour and two texture-coordinate pairs (own, light map).
struct LevelVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
    float lightMapU, lightMapV;
};
constexpr DWORD LEVEL_VERTEX_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

static_assert(sizeof(ScreenVertex) == 28 && sizeof(ColouredVertex) == 24 &&
              sizeof(MeshVertex) == 32 && sizeof(LevelVertex) == 32);

// Channels on the 0..255 scale, truncated toward zero and kept to 0..255.
inline D3DCOLOR packColour(float r, float g, float b, float a) {
    return Color4{r, g, b, a}.toArgb();
}
inline D3DCOLOR packColour(const Color4& c) {
    return c.toArgb();
}
