// Pictures drawn over the game: the head-up display panels and power-up
// icons, the boss's life bar, the loading picture and the loading bar.
#include <cmath>
#include <string>

#include "art.h"
#include "icons.h"
#include "rng.h"
#include "vec.h"

namespace {

// Image pixels per virtual screen unit of the head-up display.
constexpr float kScale = 1.1f;

// Rounds to the nearest whole pixel, so px(80) gives 88 and px(48), 52.8 before rounding, gives
// 53.
int px(float virtualUnits) {
    return static_cast<int>(std::lround(virtualUnits * kScale));
}

// A translucent dark panel with a coloured rim, as the score, time, lives,
// level and dots panels share.
Image panel(float w, float h, Rgba accent) {
    // The clear ground keeps the accent's RGB, so filtering at the rounded corners mixes in the
    // rim's hue and no foreign colour.
    Image img(px(w), px(h), withAlpha(accent, 0));
    float W = img.width(), H = img.height();
    fillRect(img, 1, 1, W - 1, H - 1, solid(scaled(accent, 0.55f)), H * 0.28f);
    // Replace is needed here: the interior is translucent, and blending it over the accent
    // rectangle would leave it opaque and tinted. What remains of the accent is a rim 3 pixels
    // wide, from 1 to 4.
    fillRect(img, 4, 4, W - 4, H - 4,
             linearGradient(0, 4, hex(0x1c2438, 0.82f), 0, H - 4, hex(0x070a12, 0.82f)), H * 0.24f,
             Blend::Replace);
    return img;
}

// Centres text on `cx`, with the shadow drawn first so that the text covers it. Positions and size
// are in image pixels, so callers working in virtual units convert them with px().
void label(Image& img, Typeface& face, const std::string& text, float cx, float baseline,
           float size, Rgba colour) {
    face.drawCentred(img, text, cx + 1.5f, baseline + 1.5f, size, solid(hex(0x000000, 0.8f)));
    face.drawCentred(img, text, cx, baseline, size, solid(colour));
}

// Each block paints one panel and writes it out. Sizes and main positions go through px() and
// follow kScale, but small offsets such as `r - 4` and the stroke widths are plain pixels and do
// not.
void writePanels(DataTree& tree, Typeface& face) {
    {
        Image img = panel(230, 80, hex(0x40a0ff));
        label(img, face, "SCORE", px(52), px(50), px(19), hex(0x80c8ff));
        tree.writeImage("textures/score.tga", img);
    }
    {
        Image img = panel(200, 80, hex(0x50e070));
        float cx = px(48), cy = px(40), r = px(24);
        fillCircle(img, cx, cy, r, solid(hex(0x50e070)));
        // The smaller pale disc leaves a green ring 4 pixels wide as the clock's case.
        fillCircle(img, cx, cy, r - 4,
                   radialGradient(cx - 6, cy - 6, r * 1.5f, hex(0xffffff), hex(0xb8c8c0)));
        strokeLine(img, cx, cy, cx, cy - r * 0.7f, 4, solid(hex(0x183020)));
        strokeLine(img, cx, cy, cx + r * 0.5f, cy + r * 0.15f, 4, solid(hex(0x183020)));
        tree.writeImage("textures/time.tga", img);
    }
    {
        Image img = panel(200, 80, hex(0xffc820));
        // The hero's head: a yellow dome with a blue visor.
        float cx = px(55), cy = px(42), r = px(25);
        fillCircle(img, cx, cy, r,
                   radialGradient(cx - 8, cy - 10, r * 1.6f, hex(0xfff0a0), hex(0xd09000)));
        fillRect(img, cx - r * 0.8f, cy - r * 0.1f, cx + r * 0.8f, cy + r * 0.4f,
                 linearGradient(0, cy - r * 0.1f, hex(0x80e0ff), 0, cy + r * 0.4f, hex(0x1040a0)),
                 r * 0.25f);
        label(img, face, "x", px(95), px(52), px(22), hex(0xffe080));
        tree.writeImage("textures/lives.tga", img);
    }
    {
        Image img = panel(80, 80, hex(0xff7040));
        label(img, face, "LEVEL", img.width() / 2.0f, px(22), px(15), hex(0xffb090));
        tree.writeImage("textures/Level.tga", img);
    }
    {
        Image img = panel(100, 100, hex(0xffa020));
        float cx = px(30), cy = px(40), r = px(18);
        // The halo fades to nothing exactly at its own radius, so it shows no hard edge. It goes
        // down before the dot, which would otherwise be tinted by it.
        fillCircle(img, cx, cy, r * 1.5f,
                   radialGradient(cx, cy, r * 1.5f, hex(0xffa020, 0.6f), hex(0xffa020, 0)));
        fillCircle(
            img, cx, cy, r,
            radialGradient(cx - r * 0.3f, cy - r * 0.3f, r * 1.3f, hex(0xfff6a0), hex(0xff8010)));
        label(img, face, "DOTS", px(50), px(88), px(15), hex(0xffd090));
        tree.writeImage("textures/Points.tga", img);
    }
}

// A round dark badge with the emblem on it.
Image icon(Emblem e) {
    // The outer disc stops one pixel short of the image border, and the inner one leaves a ring 3
    // pixels wide in the emblem's dimmed colour.
    Image img(64, 64, withAlpha(emblemColour(e), 0));
    fillCircle(img, 32, 32, 31, solid(scaled(emblemColour(e), 0.6f)));
    fillCircle(img, 32, 32, 28,
               radialGradient(26, 24, 40, hex(0x283048, 0.9f), hex(0x080a14, 0.9f)));
    paintEmblem(img, e, 32, 32, 44);
    return img;
}

void writeIcons(DataTree& tree) {
    tree.writeImage("textures/2bullet.tga", icon(Emblem::DoubleBullet));
    tree.writeImage("textures/4sides.tga", icon(Emblem::QuadBullet));
    tree.writeImage("textures/armour.tga", icon(Emblem::Shield));
    tree.writeImage("textures/glue.tga", icon(Emblem::Glue));
    tree.writeImage("textures/superspeed.tga", icon(Emblem::Speed));
    // This picture is written under two names, here and in the next line; a change to one must be
    // made to both to keep them alike.
    tree.writeImage("textures/fastshot.tga", icon(Emblem::Burst));
    tree.writeImage("textures/fastShoot.tga", icon(Emblem::Burst));
}

void writeBossBar(DataTree& tree) {
    // The frame is drawn over the fill: open in the middle.
    Image frame(1000, 20, hex(0x400000, 0));
    fillRect(frame, 0, 0, 1000, 20, solid(hex(0x200000, 0.9f)), 6);
    fillRect(frame, 1, 1, 999, 19, linearGradient(0, 0, hex(0xd04020), 0, 20, hex(0x501008)), 5);
    // Cuts the window the fill shows through. Replace does the cutting, as blending a fully
    // transparent colour would change nothing.
    fillRect(frame, 5, 4, 995, 16, solid(hex(0x000000, 0)), 3, Blend::Replace);
    // 21 rivets run from x = 12 to 12 + 20 * 48.8 = 988. At y 2.5 with radius 1.3 they end at 3.8,
    // just above the window, which starts at 4.
    for (int k = 0; k <= 20; ++k)
        fillCircle(frame, 12 + k * 48.8f, 2.5f, 1.3f, solid(hex(0xffc080)));
    tree.writeImage("textures/bomb_lifebar.tga", frame);
    Image fill(64, 16);
    shade(fill, [](float x, float y, const Rgba&) {
        Rgba c = mix(hex(0xffd040), hex(0xd01000), y / 16);
        // Diagonal stripes vary the brightness between 0.7 and 1.
        float stripe = 0.85f + 0.15f * std::sin((x + y) * 0.8f);
        return scaled(c, stripe);
    });
    tree.writeImage("textures/bomb_lifebar_progress.jpg", fill);
}

} // namespace

void writeHudImages(DataTree& tree, Typeface& face) {
    writePanels(tree, face); // score, time, lives, Level, Points
    writeIcons(tree);        // 2bullet, 4sides, armour, glue, superspeed, fastshot, fastShoot
    writeBossBar(tree);      // bomb_lifebar, bomb_lifebar_progress
}

// Paints back to front: background, walls and dots, darkening, then text, which comes last so that
// it is not dimmed. The seeds are fixed, so the maze comes out the same on each run.
void writeLoadingImages(DataTree& tree, Typeface& face) {
    // The loading picture: a maze seen from above, lit by its dots, under the title.
    const int W = 1024, H = 768, cell = 48;
    Image img(W, H);
    shade(img, [&](float x, float y, const Rgba&) {
        float n = fractalNoise(x / W, y / H, 4, 4, 77);
        return mix(hex(0x06101e), hex(0x142a48),
                   clamp01(0.3f + 0.6f * n - 0.4f * std::abs(y / H - 0.45f)));
    });
    // A perfect maze by depth-first carving with our own generator.
    const int cols = W / cell + 1, rows = H / cell + 1;
    std::vector<int> open(cols * rows, 0); // bit 1: right, bit 2: down
    std::vector<bool> seen(cols * rows, false);
    Rng rng(2024);
    std::vector<int> stack = {0};
    seen[0] = true;
    // The stack holds the path back to cell 0. A cell is marked seen as it is pushed, so it enters
    // the stack once; the loop ends with all 374 cells joined by 373 passages and no cycles.
    while (!stack.empty()) {
        int c = stack.back(), x = c % cols, y = c / cols;
        int options[4], n = 0;
        // The column tests also stop a step from wrapping: c + 1 at the end of a row is the first
        // cell of the next one.
        if (x + 1 < cols && !seen[c + 1]) options[n++] = 0;
        if (x > 0 && !seen[c - 1]) options[n++] = 1;
        if (y + 1 < rows && !seen[c + cols]) options[n++] = 2;
        if (y > 0 && !seen[c - cols]) options[n++] = 3;
        // A dead end steps back to the previous cell, and must do so before the draw below, which
        // needs at least one option.
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        int d = options[rng.below(n)];
        int next = d == 0 ? c + 1 : d == 1 ? c - 1 : d == 2 ? c + cols : c - cols;
        // A passage is stored once, in its left or upper cell. Going left from cell 25 to 24
        // therefore sets the bit in 24, not 25.
        if (d == 0) open[c] |= 1;
        if (d == 1) open[next] |= 1;
        if (d == 2) open[c] |= 2;
        if (d == 3) open[next] |= 2;
        seen[next] = true;
        stack.push_back(next);
    }
    Paint wall = linearGradient(0, 0, hex(0x3a6ab0), 0, H, hex(0x1a3060));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            float x0 = x * cell, y0 = y * cell;
            // Only right and lower walls are drawn, since a neighbour's bits cover the other two
            // sides. Walls are 10 pixels thick, centred on the cell border, and run 5 pixels past
            // each end so that corners join.
            if (!(open[y * cols + x] & 1))
                fillRect(img, x0 + cell - 5, y0 - 5, x0 + cell + 5, y0 + cell + 5, wall, 3);
            if (!(open[y * cols + x] & 2))
                fillRect(img, x0 - 5, y0 + cell - 5, x0 + cell + 5, y0 + cell + 5, wall, 3);
            float cx = x0 + cell / 2.0f, cy = y0 + cell / 2.0f;
            fillCircle(img, cx, cy, 11,
                       radialGradient(cx, cy, 11, hex(0xffb030, 0.35f), hex(0xffb030, 0)));
            fillCircle(img, cx, cy, 4, solid(hex(0xffd060)));
        }
    // Darken the edges, clear a band for the title.
    shade(img, [&](float x, float y, const Rgba& c) {
        float dx = x / W - 0.5f, dy = y / H - 0.5f;
        // Falls from 1 at the centre to 0.35 in the corners, where dx and dy are both 0.5 in size.
        float v = 1 - 1.3f * (dx * dx + dy * dy);
        // The band is darkest at y = 300, where it keeps 0.35 of the brightness; 120 pixels away
        // it keeps about 0.76.
        float band = 1 - 0.65f * std::exp(-std::pow((y - 300) / 120, 2));
        return scaled(c, clamp01(v) * band);
    });
    float size = 170;
    float width = face.measure("TOBRIK", size);
    // draw() is given the left edge, unlike label(), so the title is centred by hand; the width
    // must be measured at the size used for drawing.
    float x0 = (W - width) / 2;
    face.draw(img, "TOBRIK", x0 + 8, 358, size, solid(hex(0x000000, 0.7f)));
    face.draw(img, "TOBRIK", x0, 350, size,
              linearGradient(0, 200, hex(0xfff4a0), 0, 350, hex(0xff8a10)));
    label(img, face, "a maze of dots, traps and monsters", W / 2.0f, 420, 34, hex(0xb8d8ff));
    label(img, face, "Loading...", 818, 672, 30, hex(0xffffff));
    tree.writeImage("textures/intro.jpg", img);

    // The bar grows from the left; only its left part shows until loading ends.
    Image bar(256, 64);
    shade(bar, [](float x, float y, const Rgba&) {
        Rgba c = mix(hex(0xffe060), hex(0xff6010), x / 256);
        float gloss = y < 22 ? 0.25f : 0;
        float stripe = std::fmod(x + y, 32.0f) < 16 ? 1.0f : 0.85f;
        // Full brightness at the middle row, 0.75 at y = 16 and half at the top. The gloss is
        // mixed in afterwards so that this shading does not dim it.
        Rgba s = scaled(c, stripe * (1 - 0.5f * std::abs(y - 32) / 32));
        return mix(s, hex(0xffffff), gloss);
    });
    tree.writeImage("textures/loadingBar.tga", bar, 24);
}
