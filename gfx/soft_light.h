// A baked light point of the level: it darkens the vertex colours of the
// meshes it is baked into.
#pragma once

#include "base/types.h"

struct SoftLight {
    Vec3 position;
    Color4 colour; // 0..255; the shading does not read alpha
    float range = 0;

    SoftLight(float x, float y, float z, float red, float green, float blue, float alpha,
              float range);

    // Darkens rgb (0..255) of a vertex at `position` with normal `normal`: by
    // nothing beyond the range or facing away, by up to the light's colour
    // at the range seen edge-on; never below 200.
    void shadeVertex(const Vec3& position, float rgb[3], const Vec3& normal) const;
};
