/*
 * Darkens one vertex colour in place by a factor that grows with distance and with the normal's
 * angle to the light.
 */
#include "gfx/soft_light.h"

#include "base/helpers.h"

SoftLight::SoftLight(float x, float y, float z, float red, float green, float blue, float alpha,
                     float range_)
    : position(x, y, z), range(range_) {
    colour.set(red, green, blue, alpha);
}

void SoftLight::shadeVertex(const Vec3& vertex, float rgb[3], const Vec3& normal) const {
    if (!(range > 0)) return; // a light without reach shades nothing
    float d = distance(position, vertex);
    if (d > range) return;
    Vec3 toLight = position - vertex;
    toLight.normalize();
    float a = angleBetween(normal, toLight);
    if (a > 1.57f) return;
    // 0.6369426 is 1 / 1.57, so f stays within 0..1: halfway out, facing the light, f is 0.25.
    float f = (d / range + a * 0.6369426f) / 2;
    const float light[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i) {
        rgb[i] -= f * light[i];
        if (rgb[i] < 200) rgb[i] = 200;
    }
}
