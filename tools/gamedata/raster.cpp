/*
 * Paints shapes, gradients, noise and scaled copies into images of float colours. A shape function
 * describes itself as a signed distance and a bounding box and passes both to fillShape, which
 * turns the distance into edge coverage and asks the paint for a colour at each covered pixel
 * centre. Shapes, single pixels and whole images all end in composite, where the blend mode is
 * applied. Colours are stored without being multiplied by their alpha, so averaging and blending
 * have to weight them. Image::at checks no bounds, and the drawing functions clip before they call
 * it.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

#include "vec.h"

// Each byte is divided by 255, so 0x640064 gives red and blue of 100 / 255 = 0.392. Bits above the
// lowest 24 are ignored.
Rgba hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

// t is not clamped here; a value outside 0..1 extrapolates, which is why the gradients clamp
// first.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

Rgba scaled(const Rgba& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Rgba withAlpha(const Rgba& c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

Rgba Image::sample(float u, float v) const {
    // Texel centres lie at half positions, hence the 0.5. In an image 4 wide, u = 0.125 hits texel
    // 0 exactly, while u = 0 gives fx = -0.5, an even mix of texels 3 and 0.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: -1 with n = 4 becomes 3. An empty image would divide by zero here.
    auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
    const Rgba& a = at(wrap(x0, width_), wrap(y0, height_));
    const Rgba& b = at(wrap(x0 + 1, width_), wrap(y0, height_));
    const Rgba& c = at(wrap(x0, width_), wrap(y0 + 1, height_));
    const Rgba& d = at(wrap(x0 + 1, width_), wrap(y0 + 1, height_));
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

Paint solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint linearGradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        // Projects the point onto the line from start to end, giving 0 at the first and 1 at the
        // second. If the two coincide, the first colour is used throughout.
        float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
        return mix(c0, c1, clamp01(t));
    };
}

Paint radialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        // The radius must be above zero, as it divides the distance.
        float t = std::hypot(x - cx, y - cy) / radius;
        return mix(inner, outer, clamp01(t));
    };
}

static void composite(Rgba& dst, const Rgba& src, float coverage, Blend blend) {
    float sa = src.a * coverage;
    switch (blend) {
    case Blend::Over: {
        float outA = sa + dst.a * (1 - sa);
        // Both layers are fully transparent, so the division below would be by zero. The source
        // colour is kept with alpha 0.
        if (outA <= 0) {
            dst = {src.r, src.g, src.b, 0};
            return;
        }
        // The share of the old colour that still shows through. Half-transparent paint on an
        // opaque pixel gives sa = 0.5, k = 0.5 and outA = 1, an even mix that stays opaque.
        float k = dst.a * (1 - sa);
        dst.r = (src.r * sa + dst.r * k) / outA;
        dst.g = (src.g * sa + dst.g * k) / outA;
        dst.b = (src.b * sa + dst.b * k) / outA;
        dst.a = outA;
        return;
    }
    // Sums are not limited to 1 here. Alpha takes the larger of the two values instead of growing.
    case Blend::Add:
        dst.r += src.r * sa;
        dst.g += src.g * sa;
        dst.b += src.b * sa;
        dst.a = std::max(dst.a, sa);
        return;
    // Only coverage weights the mix, and alpha is mixed like the colours, so a transparent source
    // can clear pixels that were opaque.
    case Blend::Replace:
        dst = mix(dst, src, coverage);
        return;
    }
}

void blendPixel(Image& img, int x, int y, const Rgba& c, float coverage, Blend blend) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    composite(img.at(x, y), c, coverage, blend);
}

void fillShape(Image& img, float x0, float y0, float x1, float y1, const Distance& d,
               const Paint& paint, Blend blend) {
    // The box grows by a pixel on each side because the soft edge reaches half a pixel beyond the
    // shape, and is then clipped to the image.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    int ix1 = std::min(img.width() - 1, static_cast<int>(std::ceil(x1 + 1)));
    int iy1 = std::min(img.height() - 1, static_cast<int>(std::ceil(y1 + 1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // A distance of -0.5 or less gives full coverage, 0 gives half and 0.5 or more gives
            // none, so the edge is one pixel wide.
            float coverage = clamp01(0.5f - d(px, py));
            if (coverage > 0) composite(img.at(x, y), paint(px, py), coverage, blend);
        }
}

void fillRect(Image& img, float x0, float y0, float x1, float y1, const Paint& paint, float radius,
              Blend blend) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half sizes of the inner box that the radius is added back onto: a 20 x 10 rectangle with
    // radius 3 has hx = 7 and hy = 2. Keep the radius within half the shorter side, or these turn
    // negative.
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    auto d = [=](float x, float y) {
        float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // The first term measures outside the inner box and the second is negative inside it. At
        // the centre of the 20 x 10 example this is 0 - 2 - 3 = -5, the distance to the nearest
        // side.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
    fillShape(img, x0, y0, x1, y1, d, paint, blend);
}

void fillCircle(Image& img, float cx, float cy, float r, const Paint& paint, Blend blend) {
    auto d = [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
    fillShape(img, cx - r, cy - r, cx + r, cy + r, d, paint, blend);
}

void fillEllipse(Image& img, float cx, float cy, float rx, float ry, const Paint& paint,
                 Blend blend) {
    // Scaled circle distance: exact on the axes, close enough for drawing.
    float k = std::min(rx, ry);
    auto d = [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * k; };
    fillShape(img, cx - rx, cy - ry, cx + rx, cy + ry, d, paint, blend);
}

void fillRing(Image& img, float cx, float cy, float r, float width, const Paint& paint,
              Blend blend) {
    // Distance from the middle line of the band, less half its width: r = 10 and width = 4 cover
    // radii 8 to 12.
    auto d = [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
    float e = r + width / 2;
    fillShape(img, cx - e, cy - e, cx + e, cy + e, d, paint, blend);
}

static float segmentDistance(float px, float py, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point on the segment, which gives stroked lines round ends. A
    // segment of no length is treated as the point a.
    float t = len2 > 0 ? clamp01(((px - a.x) * dx + (py - a.y) * dy) / len2) : 0;
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

void fillPolygon(Image& img, const std::vector<Point>& pts, const Paint& paint, Blend blend) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Capturing the points by reference is enough, since fillShape finishes with the function
    // before this call returns.
    auto d = [&pts](float x, float y) {
        float best = 1e30f;
        bool inside = false;
        // j trails i and starts at the last point, so the edge that closes the outline is
        // included.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Point &a = pts[i], &b = pts[j];
            best = std::min(best, segmentDistance(x, y, a, b));
            // Counts edges crossed by a ray to the right; an odd count means inside. A horizontal
            // edge fails the first test, so the division is never by zero, and a corner shared by
            // two edges is not counted twice when the outline passes through it.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -best : best;
    };
    fillShape(img, x0, y0, x1, y1, d, paint, blend);
}

void strokeLine(Image& img, float x0, float y0, float x1, float y1, float width, const Paint& paint,
                Blend blend) {
    Point a{x0, y0}, b{x1, y1};
    auto d = [=](float x, float y) { return segmentDistance(x, y, a, b) - width / 2; };
    float e = width / 2;
    fillShape(img, std::min(x0, x1) - e, std::min(y0, y1) - e, std::max(x0, x1) + e,
              std::max(y0, y1) + e, d, paint, blend);
}

void strokePolyline(Image& img, const std::vector<Point>& pts, float width, const Paint& paint,
                    Blend blend) {
    if (pts.size() < 2) return;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The nearest segment decides, so the whole line is painted in one pass and translucent paint
    // does not darken where segments meet. The last point is not joined to the first.
    auto d = [&pts, width](float x, float y) {
        float best = 1e30f;
        for (size_t i = 1; i < pts.size(); ++i)
            best = std::min(best, segmentDistance(x, y, pts[i - 1], pts[i]));
        return best - width / 2;
    };
    float e = width / 2;
    fillShape(img, x0 - e, y0 - e, x1 + e, y1 + e, d, paint, blend);
}

void shade(Image& img, const std::function<Rgba(float, float, const Rgba&)>& f) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.at(x, y) = f(x + 0.5f, y + 0.5f, img.at(x, y));
}

// Hashes a grid point to a fixed value in 0..1, both ends included. The arithmetic is unsigned, so
// overflow wraps in a defined way, and the 24 bits kept fit a float exactly.
static float lattice(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / 16777215.0f;
}

float valueNoise(float x, float y, int period, uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float tx = x - xi, ty = y - yi;
    // Eases the fraction so that the slope is zero at grid points and the cells join without
    // creases: 0.25 becomes 0.0625 x 2.5 = 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Cell number `period` reads the same value as cell 0, which makes the noise repeat without a
    // seam. The period must be above zero.
    auto w = [period](int i) { return ((i % period) + period) % period; };
    float a = lattice(w(xi), w(yi), seed), b = lattice(w(xi + 1), w(yi), seed);
    float c = lattice(w(xi), w(yi + 1), seed), d = lattice(w(xi + 1), w(yi + 1), seed);
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float fractalNoise(float u, float v, int basePeriod, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    int period = basePeriod;
    for (int i = 0; i < octaves; ++i) {
        // The frequency equals the period, so each octave repeats over exactly one image. The seed
        // shifts so that octaves do not share one pattern.
        sum += amp * valueNoise(u * period, v * period, period, seed + i * 101u);
        weight += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Brings the sum back to 0..1; three octaves weigh 1 + 0.5 + 0.25 = 1.75. At least one octave
    // is needed, or this is 0 / 0.
    return sum / weight;
}

void drawImage(Image& dst, const Image& src, int ox, int oy, Blend blend) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            int dx = ox + x, dy = oy + y;
            // Offsets may be negative or run past the edge; the part outside is cropped.
            if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
            composite(dst.at(dx, dy), src.at(x, y), 1, blend);
        }
}

Image resized(const Image& src, int width, int height) {
    Image out(width, height);
    float sx = static_cast<float>(src.width()) / width,
          sy = static_cast<float>(src.height()) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The source columns this pixel averages. From 5 to 2 wide, sx = 2.5, so pixel 0 takes
            // columns 0 and 1 and pixel 1 takes 2 to 4. When enlarging, the range is held to at
            // least one column, which repeats texels without smoothing.
            int xa = static_cast<int>(x * sx),
                xb = std::max(xa + 1, static_cast<int>((x + 1) * sx));
            int ya = static_cast<int>(y * sy),
                yb = std::max(ya + 1, static_cast<int>((y + 1) * sy));
            Rgba sum;
            float n = 0;
            for (int j = ya; j < yb && j < src.height(); ++j)
                for (int i = xa; i < xb && i < src.width(); ++i) {
                    const Rgba& c = src.at(i, j);
                    // Weight colour by alpha so transparent texels do not darken edges.
                    sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
                    n += 1;
                }
            // Colour is divided by the summed alpha, but alpha by the number of texels: one opaque
            // red texel among three clear ones gives full red at alpha 0.25. With no alpha at all
            // the pixel stays clear.
            if (sum.a > 0) out.at(x, y) = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n};
        }
    return out;
}
