/*
 * Builds each texture from a base layer, filled flat or shaded pixel by pixel, with shapes, seams
 * and highlights laid over it in painting order. Bricks, planks, metal and rock derive further
 * seeds from the one they are given, so their layers differ while equal arguments repeat the same
 * picture. The last two functions change an existing image in place; bricks and metal end with
 * grime so that joints and rivets wear along with the surface.
 */
#include "materials.h"

#include <cmath>

#include "rng.h"
#include "vec.h"

Image bricks(int w, int h, int rows, int columns, Rgba base, Rgba mortar, bool offset,
             uint32_t seed) {
    Image img(w, h, mortar);
    Rng rng(seed);
    float bh = static_cast<float>(h) / rows, bw = static_cast<float>(w) / columns;
    // The joint is 7% of the shorter block side but at least 1.5 pixels: 64 by 64 blocks get 4.48,
    // 32 by 16 blocks get 1.5 because 7% would be 1.12.
    float gap = std::max(1.5f, std::min(bw, bh) * 0.07f);
    for (int r = 0; r < rows; ++r) {
        float shift = offset && (r % 2) ? bw / 2 : 0;
        // Column -1 fills the half block that the shift opens at the left edge of odd rows. Its
        // tints are drawn from the generator in unshifted rows too, so switching `offset` keeps
        // the colours of the other blocks.
        for (int c = -1; c <= columns; ++c) {
            float x0 = c * bw + shift, y0 = r * bh;
            Rgba tint = scaled(base, rng.range(0.82f, 1.1f));
            tint.r *= rng.range(0.95f, 1.05f);
            fillRect(img, x0 + gap / 2, y0 + gap / 2, x0 + bw - gap / 2, y0 + bh - gap / 2,
                     linearGradient(x0, y0, mix(tint, hex(0xffffff), 0.12f), x0, y0 + bh,
                                    scaled(tint, 0.85f)),
                     gap * 0.8f);
        }
    }
    grime(img, 0.18f, 8, seed + 1);
    return img;
}

Image planks(int w, int h, int count, Rgba base, uint32_t seed) {
    Image img(w, h);
    Rng rng(seed);
    float ph = static_cast<float>(h) / count;
    for (int k = 0; k < count; ++k) {
        Rgba tint = scaled(base, rng.range(0.85f, 1.1f));
        // Each plank has its own seed, so the grain does not run on across a seam.
        uint32_t grainSeed = seed + 10 + k;
        float y0 = k * ph;
        fillRect(img, 0, y0 + 1, static_cast<float>(w), y0 + ph - 1, [=](float x, float y) {
            float g = valueNoise(x / w * 2, (y - y0) / ph * 6, 1 << 20, grainSeed);
            // The sine follows y, which lays the bands along the plank; the noise bends them into
            // grain.
            float rings = 0.5f + 0.5f * std::sin((y - y0) * 0.9f + g * 9 + x * 0.01f);
            return scaled(tint, 0.78f + 0.25f * rings);
        });
        fillRect(img, 0, y0, static_cast<float>(w), y0 + 1.5f, solid(scaled(base, 0.35f)));
        for (float x : {ph * 0.5f, w - ph * 0.5f})
            fillCircle(img, x, y0 + ph / 2, 2.2f, solid(hex(0x505050)));
    }
    return img;
}

Image metal(int w, int h, Rgba base, int panels, uint32_t seed) {
    Image img(w, h);
    shade(img, [=](float x, float y, const Rgba&) {
        // Sampling 64 units across but 2 down stretches the noise into fine vertical streaks.
        float brush = valueNoise(x / w * 64, y / h * 2, 64, seed) * 0.12f;
        return scaled(base, 0.9f + brush - 0.06f);
    });
    float pw = static_cast<float>(w) / panels;
    // `panels` is a count, not a spacing: a width of 128 with 4 panels puts a seam every 32
    // pixels.
    for (int p = 0; p < panels; ++p) {
        float x0 = p * pw;
        fillRect(img, x0, 0, x0 + 2, static_cast<float>(h), solid(scaled(base, 0.45f)));
        fillRect(img, x0 + 2, 0, x0 + 3, static_cast<float>(h),
                 solid(mix(base, hex(0xffffff), 0.35f)));
        for (float y : {6.0f, h - 6.0f})
            for (float x : {x0 + 8, x0 + pw - 8}) {
                fillCircle(img, x, y, 2.6f, solid(scaled(base, 0.5f)));
                fillCircle(img, x - 0.6f, y - 0.6f, 1.6f, solid(mix(base, hex(0xffffff), 0.5f)));
            }
    }
    grime(img, 0.12f, 4, seed + 3);
    return img;
}

Image rock(int w, int h, Rgba light, Rgba dark, uint32_t seed) {
    Image img(w, h);
    shade(img, [=](float x, float y, const Rgba&) {
        float n = fractalNoise(x / w, y / h, 4, 5, seed);
        // Cracks are the thin contour where a second noise field passes through 0.5.
        float cracks = std::abs(fractalNoise(x / w, y / h, 3, 3, seed + 5) - 0.5f);
        Rgba c = mix(dark, light, clamp01(n * 1.4f - 0.2f));
        return scaled(c, cracks < 0.02f ? 0.6f : 1.0f);
    });
    return img;
}

Image hazard(int w, int h, Rgba a, Rgba b, float stripeWidth) {
    Image img(w, h);
    shade(img, [=](float x, float y, const Rgba&) {
        // Adding 500 whole periods leaves the pattern in place and keeps the argument of fmod
        // positive. With stripes 8 wide, x + y = 20 leaves 4, which is below 8 and gives `a`.
        return std::fmod(x + y + 1000 * stripeWidth, 2 * stripeWidth) < stripeWidth ? a : b;
    });
    return img;
}

Image gloss(int size, Rgba colour) {
    Image img(size, size);
    float face = size * 0.75f;
    shade(img, [=](float x, float y, const Rgba&) {
        if (y >= face)
            return mix(scaled(colour, 0.42f), scaled(colour, 0.62f),
                       std::fmod(y, 4.0f) < 2 ? 0 : 1);
        float t = (x / size + y / face) * 0.5f;
        Rgba c = mix(mix(colour, hex(0xffffff), 0.3f), scaled(colour, 0.7f), t);
        float hx = (x - size * 0.32f) / (size * 0.18f), hy = (y - face * 0.3f) / (face * 0.14f);
        float spot = std::exp(-(hx * hx + hy * hy));
        return mix(c, hex(0xffffff), spot * 0.75f);
    });
    return img;
}

Image roundBar(int w, int h, Rgba colour, float topU, int bands) {
    Image img(w, h);
    shade(img, [=](float x, float y, const Rgba&) {
        float u = x / w;
        float facing = std::cos(2 * kPi * (u - topU));
        Rgba c = mix(scaled(colour, 0.35f), colour, clamp01(0.5f + 0.6f * facing));
        c = mix(c, hex(0xffffff), std::pow(clamp01(facing), 12.0f) * 0.7f);
        // The test for bands > 0 matters: with 0 the remainder would be 0 for all rows and the
        // whole bar would darken.
        if (bands > 0 && std::fmod(y / h * bands, 1.0f) < 0.12f) c = scaled(c, 0.6f);
        return c;
    });
    return img;
}

void bevel(Image& img, int width, float strength) {
    int w = img.width(), h = img.height();
    shade(img, [=](float x, float y, const Rgba& c) {
        float d = std::min({x, y, w - x, h - y});
        if (d > width) return c;
        bool lit = x < y ? x < w - y : y < w - x; // top or left edge
        // Full strength at the very edge, fading to nothing `width` pixels in, so the frame has no
        // inner line.
        float k = strength * (1 - d / width);
        return lit ? mix(c, hex(0xffffff), k) : scaled(c, 1 - k);
    });
}

void grime(Image& img, float amount, int period, uint32_t seed) {
    int w = img.width(), h = img.height();
    shade(img, [=](float x, float y, const Rgba& c) {
        float n = fractalNoise(x / w, y / h, period, 4, seed);
        // Noise of 0.5 leaves the colour alone; an amount of 0.18 scales it by 0.82 at noise 0 and
        // 1.18 at noise 1.
        return scaled(c, 1 + (n - 0.5f) * 2 * amount);
    });
}
