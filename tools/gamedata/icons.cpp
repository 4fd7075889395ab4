/*
 * Turns an emblem value into its colour, its unit outline and a painted picture. The outline
 * functions return closed polygons whose last point is not repeated, with y up. paintEmblem picks
 * the recipe for an emblem: most shapes go through paintOutlined, which scales them with
 * placeOutline, draws a dark edge and fills with emblemShine, while bullets and the clock are
 * built straight in pixel space. Pixel y runs down, so upward offsets are subtracted there. Later
 * shapes cover earlier ones, so the order of the calls is part of the design.
 */
#include "icons.h"

#include <cmath>

#include "vec.h"

Rgba emblemColour(Emblem e) {
    switch (e) {
    case Emblem::Speed:
        return hex(0x30d8ff);
    case Emblem::DoubleBullet:
        return hex(0xff8a1c);
    case Emblem::QuadBullet:
        return hex(0x9a50ff);
    case Emblem::Coin:
        return hex(0xf0c030);
    case Emblem::Heart:
        return hex(0xe81830);
    case Emblem::Shield:
        return hex(0x3060e8);
    case Emblem::Glue:
        return hex(0x40d030);
    case Emblem::Clock:
        return hex(0xf0f0f0);
    case Emblem::Bolt:
        return hex(0xfff020);
    case Emblem::Burst:
        return hex(0xff40c0);
    }
    // Reached only by a value outside the named enumerators, since the switch handles those ten.
    return hex(0xffffff);
}

// Samples a parametric curve clockwise from the notch at the top. The raw height at the bottom tip
// is -17, so adding 2.5 and dividing by 17 puts it at about -0.85, which roughly centres the heart
// and keeps it within the unit square.
std::vector<Point> heartOutline() {
    std::vector<Point> pts;
    for (int i = 0; i < 48; ++i) {
        float t = 2 * kPi * i / 48;
        float x = 16 * std::pow(std::sin(t), 3);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({x / 17, (y + 2.5f) / 17});
    }
    return pts;
}

std::vector<Point> shieldOutline() {
    std::vector<Point> pts = {{-0.8f, 0.85f}, {0, 0.95f}, {0.8f, 0.85f}};
    for (int i = 0; i <= 12; ++i) { // the right flank curving down to the point
        float t = i / 12.0f;
        pts.push_back(
            {0.8f * std::cos(t * kPi / 2) * (1 - 0.1f * t), 0.85f - 1.8f * std::sin(t * kPi / 2)});
    }
    // Mirrors the right flank back up. The tip (i = 12) and the top left corner (i = 0) are left
    // out because they are already in the list.
    for (int i = 11; i >= 1; --i) {
        float t = i / 12.0f;
        pts.push_back(
            {-0.8f * std::cos(t * kPi / 2) * (1 - 0.1f * t), 0.85f - 1.8f * std::sin(t * kPi / 2)});
    }
    return pts;
}

std::vector<Point> boltOutline() {
    return {{0.15f, 1.0f}, {-0.55f, -0.05f}, {-0.05f, -0.05f}, {-0.3f, -1.0f},
            {0.6f, 0.25f}, {0.08f, 0.25f},   {0.45f, 1.0f}};
}

std::vector<Point> chevronOutline() {
    return {{0, 0.9f}, {0.85f, 0.05f},   {0.85f, -0.45f},
            {0, 0.4f}, {-0.85f, -0.45f}, {-0.85f, 0.05f}};
}

// Outer points at radius 1 alternate with notches at `inner`, starting straight up. Five points
// give ten vertices, 36 degrees apart.
std::vector<Point> starOutline(int points, float inner) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * i / points, r = i % 2 ? inner : 1;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

std::vector<Point> dropOutline() {
    // A teardrop: round below, drawn to a point at the top.
    std::vector<Point> pts;
    for (int i = 0; i < 40; ++i) {
        float t = 2 * kPi * i / 40;
        // t stays below a full turn, so sin(t / 2) is never negative and the fractional power is
        // defined. The same factor falls to 0 at t = 0, which draws the top to a point.
        pts.push_back({0.8f * std::sin(t) * std::pow(std::sin(t / 2), 1.3f), 0.95f * std::cos(t)});
    }
    return pts;
}

// Runs counterclockwise, as the star and bolt do, while the heart, shield, chevron and drop run
// clockwise; code using these outlines must not rely on one winding.
std::vector<Point> circleOutline(int segments) {
    std::vector<Point> pts;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        pts.push_back({std::cos(a), std::sin(a)});
    }
    return pts;
}

// Half of `size` is one unit, and y is flipped for the image: (0, 1) at centre (32, 32) with size
// 64 lands on (32, 0).
std::vector<Point> placeOutline(const std::vector<Point>& unit, float cx, float cy, float size) {
    std::vector<Point> out;
    for (const Point& p : unit)
        out.push_back({cx + p.x * size / 2, cy - p.y * size / 2});
    return out;
}

namespace {

// A lying bullet seen from above, nose toward `angle` (radians, 0 = up).
void paintBullet(Image& img, float cx, float cy, float length, float angle, Rgba colour) {
    float w = length * 0.4f;
    float s = std::sin(angle), c = std::cos(angle);
    // Maps bullet coordinates to pixels: at angle 0 `along` points up and `across` right; at a
    // quarter turn `along` points right and `across` down.
    auto at = [&](float along, float across) {
        return Point{cx + across * c + along * s, cy + across * s - along * c};
    };
    std::vector<Point> body = {at(-length / 2, -w / 2), at(length * 0.1f, -w / 2),
                               at(length * 0.1f, w / 2), at(-length / 2, w / 2)};
    std::vector<Point> nose;
    for (int i = 0; i <= 10; ++i) {
        float a = kPi * i / 10;
        // Half an ellipse from one side of the body to the other, starting where the body ends at
        // 0.1 of the length and reaching 0.5 at the tip.
        nose.push_back(at(length * 0.1f + std::sin(a) * length * 0.4f, -std::cos(a) * w / 2));
    }
    Paint shine = [=](float x, float y) {
        // Undoes the rotation to find the distance from the bullet's axis, so the highlight turns
        // with the bullet. It peaks at 0.2 w left of the axis (k = 1) and has almost faded at the
        // right edge (k = 0.02).
        float across = (x - cx) * c + (y - cy) * s;
        float k = 1 - std::abs(across / w + 0.2f) * 1.4f;
        return mix(scaled(colour, 0.45f), mix(colour, hex(0xffffff), 0.5f), clamp01(k));
    };
    fillPolygon(img, body, shine);
    fillPolygon(img, nose, shine);
    Point r0 = at(-length / 2 + length * 0.12f, -w / 2),
          r1 = at(-length / 2 + length * 0.12f, w / 2);
    strokeLine(img, r0.x, r0.y, r1.x, r1.y, length * 0.06f, solid(scaled(colour, 0.4f)));
}

Paint emblemShine(Rgba colour, float cx, float cy, float size) {
    // Lit from the upper left: brighter there, deeper toward the lower right.
    return [=](float x, float y) {
        // The centre gives 0.5. With size 64, a pixel 16 left and 16 above it gives 0, the
        // brightest tone; beyond that the clamp holds.
        float t = ((x - cx) + (y - cy)) / size + 0.5f;
        return mix(mix(colour, hex(0xffffff), 0.45f), scaled(colour, 0.55f), clamp01(t));
    };
}

// The edge is stroked before the fill, which then covers its inner part and leaves a rim outside
// the shape. `unit` must not be empty, because the closing line reads its first and last points.
void paintOutlined(Image& img, const std::vector<Point>& unit, Rgba colour, float cx, float cy,
                   float size) {
    std::vector<Point> pts = placeOutline(unit, cx, cy, size);
    strokePolyline(img, pts, size * 0.05f, solid(scaled(colour, 0.35f)));
    strokeLine(img, pts.back().x, pts.back().y, pts.front().x, pts.front().y, size * 0.05f,
               solid(scaled(colour, 0.35f)));
    fillPolygon(img, pts, emblemShine(colour, cx, cy, size));
}

} // namespace

void paintEmblem(Image& img, Emblem e, float cx, float cy, float size) {
    Rgba col = emblemColour(e);
    switch (e) {
    case Emblem::Speed:
        // The lower chevron goes first, so the upper one overlaps it.
        paintOutlined(img, chevronOutline(), col, cx, cy + size * 0.2f, size * 0.8f);
        paintOutlined(img, chevronOutline(), col, cx, cy - size * 0.2f, size * 0.8f);
        break;
    case Emblem::DoubleBullet:
        paintBullet(img, cx - size * 0.2f, cy, size * 0.85f, 0, col);
        paintBullet(img, cx + size * 0.2f, cy, size * 0.85f, 0, col);
        break;
    case Emblem::QuadBullet:
        for (int k = 0; k < 4; ++k) {
            float a = k * kPi / 2;
            // Moves each bullet outward along its own heading, so the four noses point away from
            // the centre. Bases lie 0.05 of the size from the centre, under the disc painted
            // afterwards.
            paintBullet(img, cx + std::sin(a) * size * 0.27f, cy - std::cos(a) * size * 0.27f,
                        size * 0.44f, a, col);
        }
        fillCircle(img, cx, cy, size * 0.1f, solid(mix(col, hex(0xffffff), 0.4f)));
        break;
    case Emblem::Coin:
        fillCircle(img, cx, cy, size * 0.48f, solid(scaled(col, 0.6f)));
        fillCircle(img, cx, cy, size * 0.43f, emblemShine(col, cx, cy, size));
        paintOutlined(img, starOutline(5, 0.45f), hex(0xfff0a0), cx, cy, size * 0.55f);
        break;
    case Emblem::Heart:
        paintOutlined(img, heartOutline(), col, cx, cy, size * 0.95f);
        break;
    case Emblem::Shield:
        // A larger pale shield goes underneath and shows as a border around the coloured one.
        paintOutlined(img, shieldOutline(), hex(0xc8d0e0), cx, cy, size * 0.95f);
        paintOutlined(img, shieldOutline(), col, cx, cy - size * 0.02f, size * 0.72f);
        break;
    case Emblem::Glue:
        paintOutlined(img, dropOutline(), col, cx, cy, size * 0.95f);
        fillEllipse(img, cx - size * 0.12f, cy + size * 0.02f, size * 0.07f, size * 0.11f,
                    solid(hex(0xffffff, 0.7f)));
        break;
    case Emblem::Clock: {
        float r = size * 0.42f;
        // The bells come before the case, which hides their lower parts.
        fillCircle(img, cx - r * 0.7f, cy - r * 0.95f, r * 0.35f, solid(hex(0xd03030)));
        fillCircle(img, cx + r * 0.7f, cy - r * 0.95f, r * 0.35f, solid(hex(0xd03030)));
        fillCircle(img, cx, cy, r, solid(hex(0xd03030)));
        fillCircle(
            img, cx, cy, r * 0.82f,
            radialGradient(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, hex(0xffffff), hex(0xc8c8d0)));
        for (int k = 0; k < 12; ++k) {
            // Ticks end at 0.74 r; those at the quarter hours (k = 0, 3, 6, 9) start further in
            // and so are twice as long.
            float a = k * kPi / 6, r0 = r * (k % 3 ? 0.66f : 0.58f);
            strokeLine(img, cx + std::sin(a) * r0, cy - std::cos(a) * r0,
                       cx + std::sin(a) * r * 0.74f, cy - std::cos(a) * r * 0.74f, size * 0.025f,
                       solid(hex(0x202020)));
        }
        strokeLine(img, cx, cy, cx, cy - r * 0.55f, size * 0.05f, solid(hex(0x101010)));
        strokeLine(img, cx, cy, cx + r * 0.4f, cy + r * 0.1f, size * 0.05f, solid(hex(0x101010)));
        fillCircle(img, cx, cy, size * 0.04f, solid(hex(0xd03030)));
        break;
    }
    case Emblem::Bolt:
        paintOutlined(img, boltOutline(), col, cx, cy, size * 0.95f);
        break;
    case Emblem::Burst:
        paintOutlined(img, starOutline(8, 0.5f), col, cx, cy, size * 0.95f);
        fillCircle(img, cx, cy, size * 0.16f,
                   radialGradient(cx, cy, size * 0.16f, hex(0xffffff), hex(0xffc0f0)));
        break;
    }
}
