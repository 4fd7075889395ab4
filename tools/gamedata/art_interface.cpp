// The menus' controls and windows: buttons in idle, hover and pressed, check
// and radio buttons, the slider, text boxes, arrows, the pointer and the
// dialog window, all in one look of dark glass lit in cyan, gold when chosen.
#include "art_interface.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "art.h"
#include "vec.h"

namespace ui_art {

namespace {

// Signed distance to a rounded rectangle (negative inside).
float roundedBoxDistance(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // The point is folded into one quarter of the box, then measured against the box shrunk by r,
    // whose corners are the centres of the rounding. For a box 0..100 by 0..40 with r 10, the
    // point (50, 45) gives qx -40 and qy 15.
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float qx = std::abs(x - cx) - ((x1 - x0) / 2 - r), qy = std::abs(y - cy) - ((y1 - y0) / 2 - r);
    // Only the positive parts count here, so beside a straight edge this is the plain distance and
    // at a corner the diagonal one.
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // The middle term is below 0 only when both q are, which makes the result keep falling towards
    // the middle: (50, 45) gives 15 + 0 - 10 = 5, the centre (50, 20) gives 0 - 10 - 10 = -20.
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

} // namespace

// The panel is built from the outside in: the rim fills the whole area, a pale line starts 2
// pixels in and the glass body 4 pixels in, so what stays visible of the outer two is a thin
// border each.
void glassPanel(Image& img, float x0, float y0, float x1, float y1, float radius, Rgba rim,
                float opacity) {
    float h = y1 - y0;
    fillRect(img, x0, y0, x1, y1,
             solid(withAlpha(scaled(rim, 0.8f), std::min(1.0f, opacity + 0.1f))), radius);
    // Replace puts this translucent layer in the rim's place; blended over it, the rim's colour
    // would shine through the whole panel. The radius shrinks with the inset to keep the corners
    // concentric.
    fillRect(img, x0 + 2, y0 + 2, x1 - 2, y1 - 2, solid(withAlpha(ice(), opacity)), radius - 2,
             Blend::Replace);
    fillRect(img, x0 + 4, y0 + 4, x1 - 4, y1 - 4,
             linearGradient(0, y0, withAlpha(mix(navy(), violet(), 0.25f), opacity), 0, y1,
                            deep(opacity)),
             std::max(1.0f, radius - 4), Blend::Replace);
    // The sheen: a light band over the upper part, fading downwards.
    float sheen = std::min(h * 0.45f, 90.0f);
    // The band takes 45 percent of the height but at most 90 pixels: the dialog window is 504
    // high, which would give 227, so its sheen stops at 90. The gradient starts at y0, 7 pixels
    // above the band, so the band begins slightly below full strength.
    fillRect(img, x0 + 7, y0 + 7, x1 - 7, y0 + 7 + sheen,
             linearGradient(0, y0, hex(0xffffff, 0.13f), 0, y0 + 7 + sheen, hex(0xffffff, 0)),
             std::max(1.0f, radius - 7));
}

// Changes only pixels outside the shape and nearer than `reach`; the shape's own area stays as it
// was, and the caller paints that itself.
void glowAround(Image& img, float x0, float y0, float x1, float y1, float radius, float reach,
                Rgba colour) {
    shade(img, [=](float x, float y, const Rgba& c) {
        float d = roundedBoxDistance(x, y, x0, y0, x1, y1, radius);
        if (d <= 0 || d >= reach) return c;
        float k = 1 - d / reach;
        Rgba out = c;
        // The squared falloff makes the light drop quickly near the edge and fade out without a
        // visible border: halfway out, k is 0.5 and a quarter of the colour's alpha is left.
        float a = colour.a * k * k;
        // The glow is laid over the old pixel with colours not premultiplied by alpha, hence the
        // division by the resulting alpha below. On a clear pixel this leaves the pure glow colour
        // at alpha a.
        float outA = a + c.a * (1 - a);
        // Both alphas are 0 when a clear glow meets a clear pixel; returning here avoids dividing
        // by zero.
        if (outA <= 0) return c;
        out.r = (colour.r * a + c.r * c.a * (1 - a)) / outA;
        out.g = (colour.g * a + c.g * c.a * (1 - a)) / outA;
        out.b = (colour.b * a + c.b * c.a * (1 - a)) / outA;
        out.a = outA;
        return out;
    });
}

Image clearScreen() {
    return Image(1024, 768, deep(0));
}

// `factor` must not be 0. A side shorter than `factor` would divide down to 0, so it is held at 1
// pixel. A 96 x 128 picture with factor 4 passes through 24 x 32.
Image softened(const Image& img, int factor) {
    return enlarged(
        resized(img, std::max(1, img.width() / factor), std::max(1, img.height() / factor)),
        img.width(), img.height());
}

Image enlarged(const Image& small, int width, int height) {
    Image out(width, height);
    // Clamped at the edges (sample() would wrap).
    float hu = 0.5f / small.width(), hv = 0.5f / small.height();
    // hu and hv are half a source pixel, so the clamp stops at the centres of the outermost
    // pixels, where no neighbour from the opposite side is mixed in. A source one pixel wide still
    // works: both limits are then 0.5.
    shade(out, [&](float x, float y, const Rgba&) {
        return small.sample(std::clamp(x / width, hu, 1 - hu), std::clamp(y / height, hv, 1 - hv));
    });
    return out;
}

Image noiseField(int width, int height, int basePeriod, int octaves, uint32_t seed) {
    Image field(width, height);
    // The noise is read at fractions of the width and height, so a larger field holds the same
    // pattern in finer steps, not more of it.
    shade(field, [=](float x, float y, const Rgba&) {
        float n = fractalNoise(x / width, y / height, basePeriod, octaves, seed);
        return Rgba{n, n, n, 1};
    });
    return field;
}

void writePicture(DataTree& tree, const std::string& intName, const std::string& image,
                  const Image& img) {
    // The image is stored under "int/", but the interface file gets the bare name, since its lists
    // are relative to that folder.
    tree.writeImage("int/" + image, img);
    writeInterfaceFile(tree, intName, {{image}, {image}, {image}});
}

namespace {

// ---- buttons ----

enum class Look { Idle, Hover, Pressed };

// The arguments are worked out before the call whichever look is asked for, so they must be valid
// in every state, and all three must have the same type.
template <class T> T byLook(Look look, T idle, T hover, T pressed) {
    return look == Look::Idle ? idle : look == Look::Hover ? hover : pressed;
}

// The common button: a rounded bar of glass. `glow` 0..1 is the strength of
// the hover light (the hover list pulses through several strengths).
Image buttonImage(int w, int h, Look look, float glow) {
    Image img(w, h, cyan(0));
    // With h 120 the margin is 14.4 and the glow reaches 15.8, a little past the image. At the
    // image's edge it is down to under 1 percent of its strength, so no cut shows.
    float m = h * 0.12f; // room for the glow
    float x0 = m, y0 = m, x1 = w - m, y1 = h - m, r = (y1 - y0) * 0.32f;
    if (look == Look::Hover)
        glowAround(img, x0, y0, x1, y1, r, m * 1.1f, cyan(0.35f + 0.4f * glow));
    Rgba rim = byLook(look, hex(0x2a8cc0), mix(cyan(), ice(), glow * 0.6f), gold());
    fillRect(img, x0, y0, x1, y1, solid(rim), r);
    // Idle and hover run from light at the top to dark at the bottom; pressed turns this round,
    // which makes the bar look hollow.
    Rgba top = byLook(look, hex(0x28467e), mix(hex(0x3462a8), hex(0x4a80c8), glow), hex(0x0c1634));
    Rgba bottom = byLook(look, hex(0x0a1430), hex(0x122a60), hex(0x23407a));
    float in = std::max(2.0f, h * 0.035f);
    fillRect(img, x0 + in, y0 + in, x1 - in, y1 - in, linearGradient(0, y0, top, 0, y1, bottom),
             r - in, Blend::Replace);
    if (look == Look::Pressed) {
        // Pushed in: a shadow under the upper rim instead of the sheen.
        fillRect(img, x0 + in, y0 + in, x1 - in, y0 + (y1 - y0) * 0.3f,
                 linearGradient(0, y0 + in, hex(0x000000, 0.45f), 0, y0 + (y1 - y0) * 0.3f,
                                hex(0x000000, 0)),
                 r - in);
    } else {
        float s = (y1 - y0) * 0.42f;
        fillRect(img, x0 + in * 2.5f, y0 + in * 1.6f, x1 - in * 2.5f, y0 + s,
                 linearGradient(0, y0, hex(0xffffff, look == Look::Hover ? 0.30f : 0.20f), 0,
                                y0 + s, hex(0xffffff, 0.02f)),
                 r * 0.8f);
    }
    // Light studs at both ends.
    Rgba stud = byLook(look, hex(0x58b8e0), ice(), gold());
    for (float cx : {x0 + r * 0.9f, x1 - r * 0.9f}) {
        float cy = (y0 + y1) / 2, sr = (y1 - y0) * 0.08f;
        // The halo goes down before the stud so that the stud stays crisp on top of it.
        if (look != Look::Idle)
            fillCircle(
                img, cx, cy, sr * 2.6f,
                radialGradient(cx, cy, sr * 2.6f, withAlpha(stud, 0.6f), withAlpha(stud, 0)));
        fillCircle(img, cx, cy, sr, solid(stud));
    }
    return img;
}

// Writes name_idle, name_hover1..n (a pulse played forth and back) and
// name_pressed, and the interface file that lists them.
void writeButton(DataTree& tree, const std::string& intName, const std::string& stem,
                 const std::function<Image(Look, float)>& paint, const std::string& ext = ".png") {
    // `paint` is called with glow 0 for idle and pressed; only the hover images vary it.
    InterfaceLists lists;
    std::string idle = stem + "_idle" + ext, pressed = stem + "_pressed" + ext;
    tree.writeImage("int/" + idle, paint(Look::Idle, 0));
    tree.writeImage("int/" + pressed, paint(Look::Pressed, 0));
    const int steps = 5;
    std::vector<std::string> pulse;
    for (int i = 0; i < steps; ++i) {
        std::string name = stem + "_hover" + std::to_string(i + 1) + ext;
        // Dividing by steps - 1 makes the series include both ends: 0, 0.25, 0.5, 0.75 and 1. It
        // needs at least two steps.
        tree.writeImage("int/" + name, paint(Look::Hover, static_cast<float>(i) / (steps - 1)));
        pulse.push_back(name);
    }
    // Up and down the pulse, each image for two steps: one swell in 0.8 s.
    lists.idle = {idle};
    // With 5 steps this runs 8 times and picks the images 0 1 2 3 4 3 2 1. The two ends appear
    // once per round, so the pulse neither halts at the top nor stutters when the list starts
    // again.
    for (int i = 0; i < 2 * steps - 2; ++i) {
        const std::string& name = pulse[i < steps ? i : 2 * steps - 2 - i];
        lists.hover.insert(lists.hover.end(), {name, name});
    }
    lists.pressed = {pressed};
    writeInterfaceFile(tree, intName, lists);
}

// A save slot: the common button, longer, with a slot light at its right end
// (the caption stands left of the middle).
Image slotButtonImage(Look look, float glow) {
    Image img = buttonImage(512, 84, look, glow);
    // The position is fixed for the 512 x 84 size above: 42 is half the height, and the socket
    // ends at 472, short of the right stud at about 483. Another button size needs new numbers
    // here.
    float cx = 446, cy = 42;
    Rgba light = byLook(look, hex(0x2a8cc0), mix(cyan(), ice(), glow), gold());
    fillRect(img, cx - 26, cy - 15, cx + 26, cy + 15, solid(hex(0x040816, 0.9f)), 7);
    fillRect(img, cx - 22, cy - 11, cx + 22, cy + 11,
             solid(withAlpha(light, look == Look::Idle ? 0.35f : 0.9f)), 5);
    fillRect(img, cx - 18, cy - 8, cx + 18, cy - 2, solid(hex(0xffffff, 0.35f)), 3);
    return img;
}

// The more-games button: a round badge with a game pad.
Image moreGamesImage(Look look, float glow) {
    Image img(128, 128, cyan(0));
    float c = 64, r = 50;
    if (look == Look::Hover)
        fillCircle(img, c, c, 63, radialGradient(c, c, 63, cyan(0.5f + 0.4f * glow), cyan(0)));
    fillCircle(img, c, c, r + 4, solid(byLook(look, hex(0x2a8cc0), ice(), gold())));
    // `glow` counts only in hover; idle passes 0 to mix and keeps plain violet.
    Rgba in0 = look == Look::Pressed ? hex(0x2a1454)
                                     : mix(violet(), hex(0x7050c0), look == Look::Hover ? glow : 0);
    fillCircle(img, c, c, r, radialGradient(c - 14, c - 18, r * 1.5f, in0, deep()));
    // Pressed moves the pad 3 pixels down while the badge stays put, so every shape of the pad has
    // to add dy or it would come loose from the rest.
    float dy = look == Look::Pressed ? 3 : 0;
    // The pad: a rounded body with two grips, a cross and four buttons.
    Rgba pad = gold(), padDark = hex(0x805000);
    // All dark shapes come first and the gold ones after them, a little smaller. Drawn part by
    // part instead, the dark edge of one would cut across the gold of another where grips and body
    // join.
    fillCircle(img, c - 24, c + 10 + dy, 13, solid(padDark));
    fillCircle(img, c + 24, c + 10 + dy, 13, solid(padDark));
    fillRect(img, c - 34, c - 16 + dy, c + 34, c + 14 + dy, solid(padDark), 14);
    fillCircle(img, c - 24, c + 8 + dy, 11, solid(pad));
    fillCircle(img, c + 24, c + 8 + dy, 11, solid(pad));
    fillRect(img, c - 32, c - 14 + dy, c + 32, c + 12 + dy,
             linearGradient(0, c - 14, hex(0xffe890), 0, c + 12, pad), 12);
    fillRect(img, c - 24, c - 5 + dy, c - 10, c - 1 + dy, solid(deep()));
    fillRect(img, c - 19, c - 10 + dy, c - 15, c + 4 + dy, solid(deep()));
    fillCircle(img, c + 14, c - 3 + dy, 3.2f, solid(hex(0xe81830)));
    fillCircle(img, c + 22, c - 8 + dy, 3.2f, solid(hex(0x30d8ff)));
    fillCircle(img, c + 22, c + 2 + dy, 3.2f, solid(hex(0x40d030)));
    fillCircle(img, c + 30, c - 3 + dy, 3.2f, solid(hex(0x9a50ff)));
    // Sheen over the badge.
    fillEllipse(img, c, c - 26, 34, 16,
                solid(hex(0xffffff, look == Look::Pressed ? 0.06f : 0.14f)));
    return img;
}

// An arrow for paging: a chunky triangle pointing right (or left), glossy.
Image arrowButtonImage(bool right, Look look, float glow) {
    int w = 96, h = 128;
    Image img(w, h, cyan(0));
    float dy = look == Look::Pressed ? 4 : 0;
    // Gives the triangle moved inwards by `inset`, or outwards if it is negative. The sharp tip
    // moves further than the other corners to keep the border even: inset 6 puts it at x 75.6 and
    // the upper corner at (22.2, 21.2).
    auto pts = [&](float inset) {
        std::vector<Point> p = {{18 + inset * 0.7f, 14 + inset * 1.2f},
                                {84 - inset * 1.4f, 64},
                                {18 + inset * 0.7f, 114 - inset * 1.2f}};
        for (Point& q : p) {
            // The left arrow is the right one mirrored in the image's width, its tip at x 12
            // instead of 84.
            if (!right) q.x = w - q.x;
            q.y += dy;
        }
        return p;
    };
    Rgba body = byLook(look, hex(0x2a9cd0), mix(cyan(), ice(), glow * 0.7f), gold());
    // The halo needs an image of its own because softened blurs everything in it. It is the arrow
    // grown by 8, whose tip at x 95.2 just fits the width of 96.
    if (look == Look::Hover) {
        Image halo(w, h, cyan(0));
        fillPolygon(halo, pts(-8), solid(cyan(0.25f + 0.3f * glow)));
        drawImage(img, softened(halo, 4), 0, 0);
    }
    fillPolygon(img, pts(0), solid(hex(0x061028)));
    fillPolygon(img, pts(6),
                linearGradient(0, 20, mix(body, hex(0xffffff), 0.45f), 0, 110, scaled(body, 0.6f)));
    fillPolygon(img, pts(16), solid(hex(0xffffff, 0.12f)));
    return img;
}

// ---- check boxes, radio buttons, slider, text boxes ----

Image checkImage(bool ticked, Look look) {
    Image img(64, 64, cyan(0));
    Rgba rim = byLook(look, hex(0x2a9cd0), ice(), gold());
    // The reach equals the 8 pixel margin, so the glow ends exactly at the image's edge.
    if (look == Look::Hover) glowAround(img, 8, 8, 56, 56, 10, 8, cyan(0.5f));
    fillRect(img, 8, 8, 56, 56, solid(rim), 10);
    fillRect(img, 12, 12, 52, 52, linearGradient(0, 12, hex(0x02040c), 0, 52, navy()), 7,
             Blend::Replace);
    if (ticked) {
        std::vector<Point> tick = {{18, 33}, {29, 45}, {50, 17}};
        // The same line is drawn twice, 10 wide in brown and 6.5 wide in gold, which leaves a dark
        // edge of 1.75 pixels on both sides.
        strokePolyline(img, tick, 10, solid(hex(0x5a3a00)));
        strokePolyline(img, tick, 6.5f, solid(look == Look::Pressed ? hex(0xffe890) : gold()));
    }
    return img;
}

Image radioImage(bool chosen, Look look) {
    Image img(64, 64, cyan(0));
    Rgba rim = byLook(look, hex(0x2a9cd0), ice(), gold());
    // The rim drawn next covers the light up to radius 24, so only the ring from there to 31 is
    // seen.
    if (look == Look::Hover)
        fillCircle(img, 32, 32, 31, radialGradient(32, 32, 31, cyan(0.6f), cyan(0)));
    fillCircle(img, 32, 32, 24, solid(rim));
    fillCircle(img, 32, 32, 20, radialGradient(28, 26, 26, navy(), hex(0x02040c)), Blend::Replace);
    if (chosen) {
        fillCircle(img, 32, 32, 16, radialGradient(32, 32, 16, gold(0.7f), gold(0)));
        fillCircle(img, 32, 32, 10, radialGradient(28, 28, 13, hex(0xfff0b0), hex(0xd08000)));
    }
    return img;
}

Image sliderTrack() {
    Image img(512, 32, cyan(0));
    fillRect(img, 2, 6, 510, 26, solid(hex(0x2a9cd0)), 10);
    fillRect(img, 5, 9, 507, 23, linearGradient(0, 9, hex(0x010208), 0, 23, navy()), 7,
             Blend::Replace);
    // A thin light along the groove, brighter to the right (more).
    fillRect(img, 14, 15, 498, 17, linearGradient(14, 0, cyan(0.15f), 498, 0, cyan(0.8f)), 1);
    // Eleven marks divide the light's length evenly, from 14 to 14 + 10 * 48.4 = 498. Those at 0,
    // 5 and 10 leave no remainder and become the long, brighter ones.
    for (int k = 0; k <= 10; ++k) {
        float x = 14 + k * 48.4f;
        strokeLine(img, x, 10, x, k % 5 ? 13 : 22, 2, solid(ice(k % 5 ? 0.35f : 0.6f)));
    }
    return img;
}

Image knobImage(Look look) {
    Image img(50, 60, gold(0));
    Rgba body = byLook(look, gold(), hex(0xffe060), hex(0xff8a1c));
    // Pressed glows too here, in its own orange. The reach of 6 is all the room there is above and
    // below the knob.
    if (look != Look::Idle) glowAround(img, 9, 6, 41, 54, 12, 6, withAlpha(body, 0.55f));
    fillRect(img, 9, 6, 41, 54, solid(hex(0x3a2400)), 12);
    fillRect(img, 11, 8, 39, 52,
             linearGradient(11, 0, mix(body, hex(0xffffff), 0.5f), 39, 0, scaled(body, 0.6f)), 10);
    for (float y : {22.0f, 30.0f, 38.0f})
        strokeLine(img, 17, y, 33, y, 2.5f, solid(hex(0x5a3a00, 0.8f)));
    return img;
}

// A sunken field for a line of text; `accent` tints the rim.
Image fieldImage(int w, int h, Rgba accent, Look look) {
    Image img(w, h, cyan(0));
    Rgba rim = byLook(look, scaled(accent, 0.7f), mix(accent, hex(0xffffff), 0.4f), gold());
    // The accent shows in idle, dimmed, and in hover, lightened; pressed is gold for every field.
    fillRect(img, 3, 5, w - 3, h - 5, solid(rim), 10);
    fillRect(img, 6, 8, w - 6, h - 8,
             linearGradient(0, 8, hex(0x000000, 0.95f), 0, h - 8, hex(0x0c1636, 0.9f)), 8,
             Blend::Replace);
    // A shadow falling from the upper rim makes the field look sunken.
    fillRect(img, 8, 10, w - 8, 18,
             linearGradient(0, 10, hex(0x000000, 0.5f), 0, 18, hex(0x000000, 0)), 6);
    if (look == Look::Hover)
        fillRect(img, 8, h - 14, w - 8, h - 10, solid(withAlpha(accent, 0.35f)), 2);
    return img;
}

void writeField(DataTree& tree, const std::string& intName, const std::string& stem, int w, int h,
                Rgba accent) {
    std::string idle = stem + "_idle.png", hover = stem + "_hover.png",
                pressed = stem + "_pressed.png";
    tree.writeImage("int/" + idle, fieldImage(w, h, accent, Look::Idle));
    tree.writeImage("int/" + hover, fieldImage(w, h, accent, Look::Hover));
    tree.writeImage("int/" + pressed, fieldImage(w, h, accent, Look::Pressed));
    writeInterfaceFile(tree, intName, {{idle}, {hover}, {pressed}});
}

// Each state gets a single still picture, so hover does not pulse as it does with writeButton.
// `paint` is any callable that takes a Look and returns an Image.
template <class F>
void writeThreeLooks(DataTree& tree, const std::string& intName, const std::string& stem, F paint) {
    std::string idle = stem + "_idle.png", hover = stem + "_hover.png",
                pressed = stem + "_pressed.png";
    tree.writeImage("int/" + idle, paint(Look::Idle));
    tree.writeImage("int/" + hover, paint(Look::Hover));
    tree.writeImage("int/" + pressed, paint(Look::Pressed));
    writeInterfaceFile(tree, intName, {{idle}, {hover}, {pressed}});
}

// ---- the pointer and the dialog window ----

Image pointerImage() {
    Image img(64, 64, gold(0));
    // The tip is the hot spot: the top-left corner is where the mouse points.
    std::vector<Point> arrow = {{2, 2}, {2, 46}, {13, 36}, {22, 56}, {31, 52}, {22, 33}, {37, 33}};
    std::vector<Point> shadow;
    for (Point p : arrow)
        shadow.push_back({p.x + 3, p.y + 3});
    fillPolygon(img, shadow, solid(hex(0x000000, 0.45f)));
    // The outline is stroked before the fill, which covers its inner half and leaves 2 pixels
    // outside the shape. With the tip at (2, 2) it just reaches the image's corner.
    strokePolyline(img, arrow, 4, solid(deep()));
    // The polyline stays open after its last point, so the edge back to the tip is drawn
    // separately.
    strokeLine(img, arrow.back().x, arrow.back().y, arrow[0].x, arrow[0].y, 4, solid(deep()));
    fillPolygon(img, arrow, linearGradient(3, 3, hex(0xfff4b0), 30, 50, hex(0xe09000)));
    strokeLine(img, 5, 9, 5, 38, 2, solid(hex(0xffffff, 0.8f)));
    return img;
}

Image dialogWindow() {
    Image img(512, 512, cyan(0));
    // Opaque: nothing of the screen behind shows through the dialog's text.
    glassPanel(img, 4, 4, 508, 508, 44, cyan(), 1.0f);
    // An inner line and bolts in the corners.
    Image frame(512, 512, cyan(0));
    fillRect(frame, 18, 18, 494, 494, solid(cyan(0.45f)), 32);
    fillRect(frame, 20, 20, 492, 492, solid(cyan(0)), 30, Blend::Replace);
    drawImage(img, frame, 0, 0);
    for (float x : {34.0f, 478.0f})
        for (float y : {34.0f, 478.0f}) {
            fillCircle(img, x, y, 6, solid(hex(0x0a1838)));
            fillCircle(img, x - 1, y - 1, 4, radialGradient(x - 2, y - 2, 5, ice(), hex(0x2a8cc0)));
        }
    return img;
}

} // namespace

void writeControls(DataTree& tree) {
    writeButton(tree, "button_blank.int", "button",
                [](Look l, float g) { return buttonImage(512, 120, l, g); });
    // slotButtonImage and moreGamesImage already take a look and a glow and are passed as they
    // are; the others need a lambda to fix their size or direction.
    writeButton(tree, "button_lsgame.int", "slot", slotButtonImage);
    writeButton(tree, "button_moregames.int", "moregames", moreGamesImage);
    writeButton(tree, "next.int", "arrow_next",
                [](Look l, float g) { return arrowButtonImage(true, l, g); });
    writeButton(tree, "prev.int", "arrow_prev",
                [](Look l, float g) { return arrowButtonImage(false, l, g); });
    writeThreeLooks(tree, "check_free.int", "check_free",
                    [](Look l) { return checkImage(false, l); });
    writeThreeLooks(tree, "check_full.int", "check_full",
                    [](Look l) { return checkImage(true, l); });
    writeThreeLooks(tree, "radio_free.int", "radio_free",
                    [](Look l) { return radioImage(false, l); });
    writeThreeLooks(tree, "radio_full.int", "radio_full",
                    [](Look l) { return radioImage(true, l); });
    writeThreeLooks(tree, "pimpochka.int", "slider_knob", knobImage);
    writePicture(tree, "slider.int", "slider_track.png", sliderTrack());
    writeField(tree, "edit.int", "field_name", 512, 64, cyan());
    writeField(tree, "edit2.int", "field_score", 256, 64, gold());
    writePicture(tree, "arrow.int", "pointer.png", pointerImage());
    writePicture(tree, "win_small.int", "window_small.png", dialogWindow());
}

} // namespace ui_art

void writeInterface(DataTree& tree, const ArtShelf& shelf) {
    // The controls are painted from shapes and colours alone and need no shelf; the other two
    // sections are handed it for their source art.
    ui_art::writeControls(tree);
    ui_art::writeScreens(tree, shelf);
    ui_art::writePictures(tree, shelf);
}
