// The menus' large pictures: the backdrop with its maze, the drifting glass
// panels, the main menu's top layer, and the frames of the help, settings,
// high-score, level-complete, load and save screens, each laid out around
// the places where those screens put their buttons and texts.
#include <cmath>
#include <vector>

#include "art_interface.h"
#include "icons.h"
#include "rng.h"
#include "soft_render.h"
#include "vec.h"

namespace ui_art {

namespace {

// A maze of `columns` x `rows` cells carved by a depth-first walk; wall[i]
// tells whether the right (0) and lower (1) side of cell i stands.
struct Maze {
    // Cells are numbered row by row: cell (x, y) has index y * columns + x.
    int columns, rows;
    // A cell's left and upper sides are stored with its neighbours: the left side of cell c is
    // wall[c - 1][0], the upper one wall[c - columns][1].
    std::vector<std::array<bool, 2>> wall;
};

// Starts with every wall standing and opens one whenever the walk enters an unseen cell, so any
// two cells end up joined by exactly one path. Needs at least one cell, because the walk begins in
// cell 0. The same seed gives the same maze.
Maze carveMaze(int columns, int rows, uint64_t seed) {
    Maze m{columns, rows, std::vector<std::array<bool, 2>>(columns * rows, {true, true})};
    Rng rng(seed);
    std::vector<bool> seen(columns * rows, false);
    std::vector<int> stack = {0};
    seen[0] = true;
    while (!stack.empty()) {
        int c = stack.back(), x = c % columns, y = c / columns;
        int options[4], n = 0;
        // The tests on x and y must come before the look into `seen`: they keep the walk from
        // stepping off a row's end into the next row, or outside the vector.
        if (x + 1 < columns && !seen[c + 1]) options[n++] = c + 1;
        if (x > 0 && !seen[c - 1]) options[n++] = c - 1;
        if (y + 1 < rows && !seen[c + columns]) options[n++] = c + columns;
        if (y > 0 && !seen[c - columns]) options[n++] = c - columns;
        // A dead end: step back to the cell we came from, which may still have unseen neighbours.
        // The walk is over when even cell 0 has been popped.
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        int next = options[rng.below(n)];
        // Going right or down opens the current cell's own wall; going left or up opens the wall
        // kept by the cell being entered. With 17 columns, going from cell 20 up to cell 3 clears
        // wall[3][1].
        if (next == c + 1) m.wall[c][0] = false;
        if (next == c - 1) m.wall[next][0] = false;
        if (next == c + columns) m.wall[c][1] = false;
        if (next == c - columns) m.wall[next][1] = false;
        seen[next] = true;
        stack.push_back(next);
    }
    return m;
}

// The maze's walls as glowing lines, with a dot in some of its corridors.
void drawMaze(Image& img, const Maze& m, float x0, float y0, float cell, Rgba line, float dotShare,
              uint64_t seed) {
    // The glow is drawn at a quarter of the size and spread out smoothly.
    Image glow(img.width() / 4, img.height() / 4, withAlpha(line, 0));
    // Draws a wall twice: wide and faint on the small glow image, thin and at full strength on the
    // picture. With a cell of 64 the glow stroke is 3.84 pixels wide there, about 15 once
    // enlarged, against 3.2 for the sharp line.
    auto wall = [&](float ax, float ay, float bx, float by) {
        strokeLine(glow, ax / 4, ay / 4, bx / 4, by / 4, cell * 0.06f,
                   solid(withAlpha(line, line.a * 0.25f)));
        strokeLine(img, ax, ay, bx, by, std::max(1.5f, cell * 0.05f), solid(line));
    };
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.columns; ++x) {
            float cx = x0 + x * cell, cy = y0 + y * cell;
            // The maze's outermost sides are left out, so the pattern has no border. The tests on
            // x and y pick the last column and the last row.
            if (m.wall[y * m.columns + x][0] && x + 1 < m.columns)
                wall(cx + cell, cy, cx + cell, cy + cell);
            if (m.wall[y * m.columns + x][1] && y + 1 < m.rows)
                wall(cx, cy + cell, cx + cell, cy + cell);
        }
    // The glow goes on after the last wall is drawn, in one piece, so it lies over the sharp lines
    // too.
    drawImage(img, enlarged(glow, img.width(), img.height()), 0, 0);
    // The dots have a random sequence of their own, so they can be reseeded without changing the
    // maze.
    Rng rng(seed);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.columns; ++x) {
            // One number is drawn per cell, whether or not it gets a dot, so the order of these
            // loops decides where the dots fall. A share of 0.16 over 17 x 13 = 221 cells gives
            // about 35 dots.
            if (rng.uniform() >= dotShare) continue;
            float cx = x0 + (x + 0.5f) * cell, cy = y0 + (y + 0.5f) * cell, r = cell * 0.09f;
            fillCircle(img, cx, cy, r * 3.5f,
                       radialGradient(cx, cy, r * 3.5f, hex(0xffc820, 0.35f), hex(0xffc820, 0)));
            fillCircle(img, cx, cy, r,
                       radialGradient(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f, hex(0xfff6b0),
                                      hex(0xffa010)));
        }
}

void vignette(Image& img, float strength) {
    float w = img.width(), h = img.height();
    shade(img, [=](float x, float y, const Rgba& c) {
        float dx = (x / w - 0.5f) * 2, dy = (y / h - 0.5f) * 2;
        float k = smoothstep(0.55f, 1.45f, std::sqrt(dx * dx * 0.8f + dy * dy));
        // The max keeps an opaque picture opaque, while on a clear one the target's alpha grows
        // with k, leaving the centre see-through and the edges dark.
        return mix(c, withAlpha(deep(), std::max(c.a, k * strength)), k * strength);
    });
}

// Paints from back to front: sky, maze, then the vignette, which has to come last so that the maze
// fades towards the edges as well.
Image backdrop() {
    Image img(1024, 768);
    Image nebula = noiseField(256, 192, 4, 4, 91);
    shade(img, [&](float x, float y, const Rgba&) {
        // Blue turns to violet down to y = 480, and from 380 on both sink into near black. The two
        // ranges overlap, which hides the seam.
        Rgba c = mix(hex(0x0c1640), hex(0x140c38), smoothstep(0, 480, y));
        c = mix(c, hex(0x050816), smoothstep(380, 768, y));
        float n = nebula.sample(x / 1024, y / 768).r;
        // Noise up to 0.45 leaves the sky as it is; above that the violet grows with it, so n =
        // 0.95 mixes in 45 percent. Coming after the darkening, the clouds also show in the lower
        // part.
        c = mix(c, hex(0x3a1c70), clamp01(n - 0.45f) * 0.9f);
        // A soft oval light around (760, 250): 35 percent at its centre, about 13 percent at 420
        // pixels to the side or 300 up or down.
        float gx = (x - 760) / 420, gy = (y - 250) / 300;
        c = mix(c, hex(0x2a3a90), 0.35f * std::exp(-(gx * gx + gy * gy)));
        return c;
    });
    // 17 x 13 cells of 64 pixels, begun at (-32, -24), reach to (1056, 808). The maze thus runs
    // past all four edges of the 1024 x 768 picture, and its missing outer walls are out of sight.
    Maze maze = carveMaze(17, 13, 5);
    drawMaze(img, maze, -32, -24, 64, cyan(0.16f), 0.16f, 6);
    vignette(img, 0.8f);
    return img;
}

// A drifting panel: a tile of faint glass with a bend of maze walls and a dot.
Image driftingPanel() {
    Image img(128, 128, cyan(0));
    // The rim is a full rectangle whose inside is then overwritten. Blend::Replace matters here:
    // ordinary blending would leave the half-opaque cyan under the glass. The inner corner radius
    // is smaller by the inset, 18 - 2 = 16, to keep the rim even.
    fillRect(img, 2, 2, 126, 126, solid(cyan(0.5f)), 18);
    fillRect(img, 4, 4, 124, 124,
             linearGradient(0, 0, hex(0x203070, 0.32f), 128, 128, hex(0x0a1030, 0.18f)), 16,
             Blend::Replace);
    // Two sides of a 64-pixel cell, the backdrop's cell size. The cell spans (24, 40) to (88,
    // 104), which puts its centre, and the dot below, at (56, 72).
    std::vector<Point> walls = {{24, 40}, {88, 40}, {88, 104}};
    strokePolyline(img, walls, 9, solid(cyan(0.12f)));
    strokePolyline(img, walls, 3, solid(cyan(0.35f)));
    // A sheen on the upper part, fading out by y = 52.
    fillRect(img, 8, 8, 120, 52,
             linearGradient(0, 8, hex(0xffffff, 0.14f), 0, 52, hex(0xffffff, 0)), 12);
    fillCircle(img, 56, 72, 20, radialGradient(56, 72, 20, gold(0.4f), gold(0)));
    fillCircle(img, 56, 72, 6, radialGradient(54, 70, 8, hex(0xfff6b0), hex(0xffa010)));
    return img;
}

// Virtual-screen rectangle to image pixels.
struct Box {
    float x0, y0, x1, y1;
};
// Converts the corners, not the width and height, so boxes that touch on the virtual screen also
// touch in pixels. Offsets added to the result afterwards are plain pixels.
Box px(float x, float y, float w, float h) {
    return {sx(x), sx(y), sx(x + w), sx(y + h)};
}

// The hero as the emblem of the main menu, seen from the front.
Image heroEmblem(const ArtShelf& shelf, int size) {
    const Geometry& g = shelf.model("model/vop1.mdl").shape;
    Camera cam = framingCamera(g, V3(0.45f, 0.3f, 1), 0.8f);
    return portrait(g, shelf.modelSkins("model/vop1.mdl", 0), Shading::Model, cam, size);
}

// The vignette is put on the empty picture first, so it dims what lies behind this layer but not
// the frame, the hero or the lights drawn after it.
Image mainMenuTop(const ArtShelf& shelf) {
    Image img = clearScreen();
    vignette(img, 0.55f);
    // The frame of the sliding picture.
    Box s = px(180, 210, 230, 450);
    glowAround(img, s.x0 - 16, s.y0 - 16, s.x1 + 16, s.y1 + 16, 20, 24, cyan(0.35f));
    glassPanel(img, s.x0 - 16, s.y0 - 16, s.x1 + 16, s.y1 + 16, 20, cyan(), 0.95f);
    // Filled, not outlined: 3 pixels of gold stay visible around a picture that covers the box
    // `s`.
    fillRect(img, s.x0 - 3, s.y0 - 3, s.x1 + 3, s.y1 + 3, solid(gold()), 5);
    // Four rivets, centred in the 16-pixel margin between the box and the panel's edge.
    for (float y : {s.y0 + 30, s.y1 - 30})
        for (float x : {s.x0 - 8, s.x1 + 8})
            fillCircle(img, x, y, 3.5f, solid(ice()));
    // The hero stands on top of the frame in a ring of light.
    float cx = (s.x0 + s.x1) / 2, cy = sx(112);
    fillCircle(img, cx, cy, 105, radialGradient(cx, cy, 105, gold(0.35f), gold(0)));
    fillRing(img, cx, cy, 78, 5, solid(gold(0.8f)));
    fillRing(img, cx, cy, 70, 2, solid(ice(0.5f)));
    // Twelve lamps, 30 degrees apart. With radius 92 and a glow of 9 they stay between the gold
    // ring at 78 and the end of the halo at 105.
    for (int k = 0; k < 12; ++k) {
        float a = k * kPi / 6, dx = cx + std::cos(a) * 92, dy = cy + std::sin(a) * 92;
        fillCircle(img, dx, dy, 9, radialGradient(dx, dy, 9, gold(0.5f), gold(0)));
        fillCircle(img, dx, dy, 4, solid(hex(0xfff0a0)));
    }
    Image hero = heroEmblem(shelf, 170);
    // Half of 170 is 85, so the hero is centred sideways; 92 lifts him 7 pixels above the ring's
    // centre.
    drawImage(img, hero, static_cast<int>(cx - 85), static_cast<int>(cy - 92));
    // A pedestal of light under the more-games button.
    Box b = px(850, 610, 130, 130);
    float bx = (b.x0 + b.x1) / 2, by = (b.y0 + b.y1) / 2;
    fillCircle(img, bx, by, 80, radialGradient(bx, by, 80, violet(0.6f), violet(0)));
    return img;
}

// The help pages' panel: a large window with a seal for the page number.
Image helpFrame() {
    Image img = clearScreen();
    // Tall enough for the lowest line and picture of a page (down to y 640).
    Box p = px(50, 62, 900, 588);
    glassPanel(img, p.x0, p.y0, p.x1, p.y1, 30, cyan());
    // Maze corners in the panel's corners; the pages set their titles and
    // lines at heights of their own, so the middle stays plain.
    Rgba line = cyan(0.3f);
    for (int corner = 0; corner < 4; ++corner) {
        float x = corner % 2 ? p.x1 - 22 : p.x0 + 22, y = corner / 2 ? p.y1 - 22 : p.y0 + 22;
        float dx = corner % 2 ? -1 : 1, dy = corner / 2 ? -1 : 1;
        strokePolyline(img, {{x + dx * 70, y}, {x, y}, {x, y + dy * 70}}, 3, solid(line));
        strokePolyline(
            img,
            {{x + dx * 40, y + dy * 14}, {x + dx * 14, y + dy * 14}, {x + dx * 14, y + dy * 40}}, 2,
            solid(line));
    }
    // The seal that holds the page number.
    float cx = sx(910), cy = sx(675);
    fillCircle(img, cx, cy, 64, radialGradient(cx, cy, 64, gold(0.35f), gold(0)));
    fillCircle(img, cx, cy, 50, solid(gold()));
    fillCircle(img, cx, cy, 46, radialGradient(cx - 10, cy - 14, 64, violet(), deep()));
    fillRing(img, cx, cy, 40, 1.5f, solid(gold(0.6f)));
    return img;
}

// A small picture for a row of the settings: a note, a speaker, a screen.
void noteIcon(Image& img, float cx, float cy, float s, Rgba c) {
    fillEllipse(img, cx - s * 0.25f, cy + s * 0.3f, s * 0.2f, s * 0.15f, solid(c));
    fillEllipse(img, cx + s * 0.3f, cy + s * 0.2f, s * 0.2f, s * 0.15f, solid(c));
    // The stems overlap the right edges of the heads: the left head ends at -0.05 s and its stem
    // covers -0.11 s to -0.03 s.
    strokeLine(img, cx - s * 0.07f, cy + s * 0.3f, cx - s * 0.07f, cy - s * 0.4f, s * 0.08f,
               solid(c));
    strokeLine(img, cx + s * 0.48f, cy + s * 0.2f, cx + s * 0.48f, cy - s * 0.5f, s * 0.08f,
               solid(c));
    // The slanted beam runs from the left stem's outer edge to the right stem's, and covers both
    // stem tops.
    fillPolygon(img,
                {{cx - s * 0.11f, cy - s * 0.44f},
                 {cx + s * 0.52f, cy - s * 0.56f},
                 {cx + s * 0.52f, cy - s * 0.36f},
                 {cx - s * 0.11f, cy - s * 0.24f}},
                solid(c));
}

void speakerIcon(Image& img, float cx, float cy, float s, Rgba c) {
    fillRect(img, cx - s * 0.5f, cy - s * 0.15f, cx - s * 0.25f, cy + s * 0.15f, solid(c));
    fillPolygon(img,
                {{cx - s * 0.3f, cy - s * 0.15f},
                 {cx + s * 0.05f, cy - s * 0.45f},
                 {cx + s * 0.05f, cy + s * 0.45f},
                 {cx - s * 0.3f, cy + s * 0.15f}},
                solid(c));
    // Two sound waves, arcs of about 41 degrees to either side of the axis. Their middles lie at
    // 0.25 s and 0.45 s from the centre, so the icon stays within half of s on the right.
    for (int k = 1; k <= 2; ++k) {
        std::vector<Point> arc;
        for (int i = -4; i <= 4; ++i) {
            float a = i * 0.18f;
            arc.push_back({cx + s * (0.05f + 0.2f * k) * std::cos(a),
                           cy + s * (0.2f * k) * std::sin(a) * 1.2f});
        }
        strokePolyline(img, arc, s * 0.07f, solid(c));
    }
}

// The smaller dark rectangle leaves a frame of 0.08 s. The foot starts 0.02 s above the neck's
// end, so no gap shows between them.
void screenIcon(Image& img, float cx, float cy, float s, Rgba c) {
    fillRect(img, cx - s * 0.5f, cy - s * 0.38f, cx + s * 0.5f, cy + s * 0.25f, solid(c),
             s * 0.06f);
    fillRect(img, cx - s * 0.42f, cy - s * 0.3f, cx + s * 0.42f, cy + s * 0.17f, solid(deep()),
             s * 0.03f);
    fillRect(img, cx - s * 0.08f, cy + s * 0.25f, cx + s * 0.08f, cy + s * 0.38f, solid(c));
    fillRect(img, cx - s * 0.28f, cy + s * 0.36f, cx + s * 0.28f, cy + s * 0.44f, solid(c),
             s * 0.03f);
}

// The rays begin at 0.32 s, leaving a gap of 0.1 s around the disc.
void sunIcon(Image& img, float cx, float cy, float s, Rgba c) {
    fillCircle(img, cx, cy, s * 0.22f, solid(c));
    for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4;
        strokeLine(img, cx + std::cos(a) * s * 0.32f, cy + std::sin(a) * s * 0.32f,
                   cx + std::cos(a) * s * 0.46f, cy + std::sin(a) * s * 0.46f, s * 0.08f, solid(c));
    }
}

Image settingsFrame() {
    Image img = clearScreen();
    Box l = px(120, 160, 370, 460), r = px(515, 160, 365, 460);
    glassPanel(img, l.x0, l.y0, l.x1, l.y1, 26, cyan());
    glassPanel(img, r.x0, r.y0, r.x1, r.y1, 26, cyan());
    // Separators between the groups of each panel.
    for (float y : {sx(300), sx(460)}) {
        fillRect(img, l.x0 + 24, y, l.x1 - 24, y + 2, solid(cyan(0.35f)));
        fillRect(img, r.x0 + 24, y, r.x1 - 24, y + 2, solid(cyan(0.35f)));
    }
    Rgba icon = gold(0.9f);
    noteIcon(img, sx(155), sx(225), sx(34), icon);
    speakerIcon(img, sx(158), sx(365), sx(34), icon);
    // Centred over the resolution slot, whose middle is at 222 + 107 = 329. Its foot reaches about
    // 450 + 0.44 * 34 = 465, across the separator at 460, so it must be drawn after that line.
    screenIcon(img, sx(330), sx(450), sx(34), icon);
    noteIcon(img, sx(537), sx(205), sx(24), ice(0.5f));
    speakerIcon(img, sx(539), sx(345), sx(24), ice(0.5f));
    sunIcon(img, sx(539), sx(520), sx(26), ice(0.5f));
    // The slot in which the resolution is shown, between its arrows.
    Box s = px(222, 548, 214, 56);
    // A 3-pixel rim made as on the drifting panel: the dark inside replaces the cyan.
    fillRect(img, s.x0, s.y0, s.x1, s.y1, solid(cyan(0.6f)), 12);
    fillRect(img, s.x0 + 3, s.y0 + 3, s.x1 - 3, s.y1 - 3,
             linearGradient(0, s.y0, hex(0x000000, 0.9f), 0, s.y1, navy(0.9f)), 9, Blend::Replace);
    return img;
}

// A cup for the high scores.
void trophy(Image& img, float cx, float cy, float s) {
    fillCircle(img, cx, cy, s * 0.9f, radialGradient(cx, cy, s * 0.9f, gold(0.35f), gold(0)));
    Paint metal = linearGradient(cx - s * 0.4f, 0, hex(0xfff0a0), cx + s * 0.4f, 0, hex(0xb07000));
    // The handles come before the bowl, which then hides their inner halves.
    for (int side : {-1, 1})
        fillRing(img, cx + side * s * 0.36f, cy - s * 0.2f, s * 0.17f, s * 0.07f,
                 solid(hex(0xd09000)));
    std::vector<Point> cup;
    // The bowl is half an ellipse: a runs from 0 to pi, so x goes from the left rim to the right
    // one while y dips to cy + 0.08 s at a = pi / 2. The polygon's closing edge is the rim, and
    // the stem starts at 0.05 s to overlap the bottom.
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.0f, a = kPi * t;
        cup.push_back({cx - s * 0.4f * std::cos(a), cy - s * 0.42f + s * 0.5f * std::sin(a)});
    }
    fillPolygon(img, cup, metal);
    fillRect(img, cx - s * 0.07f, cy + s * 0.05f, cx + s * 0.07f, cy + s * 0.3f, metal);
    fillRect(img, cx - s * 0.28f, cy + s * 0.28f, cx + s * 0.28f, cy + s * 0.42f, metal, s * 0.04f);
    fillEllipse(img, cx, cy - s * 0.42f, s * 0.4f, s * 0.06f, solid(hex(0x805000)));
    fillPolygon(img, placeOutline(starOutline(5, 0.45f), cx, cy - s * 0.18f, s * 0.3f),
                solid(hex(0xfff8d0)));
}

// Two ribbons cross behind a disc. The disc is centred 0.2 r below cy and drawn last to hide the
// ribbons' lower ends; its inner circle of 0.8 r leaves a darker rim.
void medal(Image& img, float cx, float cy, float r, Rgba c) {
    fillPolygon(img,
                {{cx - r * 0.7f, cy - r * 1.4f},
                 {cx - r * 0.1f, cy - r * 1.4f},
                 {cx + r * 0.2f, cy},
                 {cx - r * 0.4f, cy}},
                solid(hex(0xc02030)));
    fillPolygon(img,
                {{cx + r * 0.1f, cy - r * 1.4f},
                 {cx + r * 0.7f, cy - r * 1.4f},
                 {cx + r * 0.4f, cy},
                 {cx - r * 0.2f, cy}},
                solid(hex(0x2040c0)));
    fillCircle(img, cx, cy + r * 0.2f, r, solid(scaled(c, 0.55f)));
    fillCircle(
        img, cx, cy + r * 0.2f, r * 0.8f,
        radialGradient(cx - r * 0.3f, cy - r * 0.1f, r * 1.3f, mix(c, hex(0xffffff), 0.5f), c));
}

Image highScoreFrame() {
    Image img = clearScreen();
    Box p = px(85, 148, 830, 530);
    glassPanel(img, p.x0, p.y0, p.x1, p.y1, 28, cyan());
    // Drawn after the panel, because its halo of 0.9 * 120 = 108 units reaches down to 188, past
    // the panel's top edge at 148. The foot ends near 130, just above that edge.
    trophy(img, sx(500), sx(80), sx(120));
    Rgba medals[] = {hex(0xffc820), hex(0xd0d8e8), hex(0xd08040)};
    // Ten rows, 50 units apart: medals for the first three, dots for the rest. The dots' 199
    // instead of 195 allows for the medal's disc hanging 0.2 * 13 = 2.6 units below its centre.
    for (int k = 0; k < 3; ++k)
        medal(img, sx(120), sx(195 + 50 * k), sx(13), medals[k]);
    for (int k = 3; k < 10; ++k)
        fillCircle(img, sx(120), sx(199 + 50 * k), sx(5), solid(cyan(0.6f)));
    return img;
}

Image levelCompleteFrame() {
    Image img = clearScreen();
    Box p = px(70, 140, 860, 500);
    glassPanel(img, p.x0, p.y0, p.x1, p.y1, 30, hex(0x50e070));
    // The title band, brightest under the middle of the title.
    Box t = px(200, 160, 620, 56);
    float mid = (t.x0 + t.x1) / 2, half = (t.x1 - t.x0) / 2;
    // The paint is computed per pixel: its alpha is 0.3 at the middle and falls evenly to 0.05 at
    // both ends.
    fillRect(
        img, t.x0, t.y0, t.x1, t.y1,
        [=](float x, float) {
            return hex(0x50e070, 0.05f + 0.25f * (1 - std::abs(x - mid) / half));
        },
        20);
    // The column where the burst monsters come to rest, and a plate per row.
    Box c = px(80, 220, 78, 240);
    fillRect(img, c.x0, c.y0, c.x1, c.y1,
             linearGradient(c.x0, 0, violet(0.2f), c.x1, 0, violet(0.6f)), 18);
    // Takes the height of a row and starts the plate 6 units above it. A row at 230 gets a plate
    // from 224 to 271, which leaves 13 units to the next one.
    auto plate = [&](float x, float y, float w) {
        Box b = px(x, y - 6, w, 47);
        fillRect(img, b.x0, b.y0, b.x1, b.y1, solid(cyan(0.35f)), 12);
        fillRect(img, b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2,
                 linearGradient(0, b.y0, hex(0x000000, 0.55f), 0, b.y1, navy(0.6f)), 10,
                 Blend::Replace);
    };
    for (float y : {230.0f, 290.0f, 350.0f, 410.0f})
        plate(178, y, 290);
    // The right rows sit half a step lower than the left ones, each between two of them: 260 lies
    // between 230 and 290.
    for (float y : {260.0f, 320.0f, 380.0f})
        plate(625, y, 290);
    // Starts at 462, below the last left plate, which ends at 451.
    Box b = px(230, 462, 540, 165);
    fillRect(img, b.x0, b.y0, b.x1, b.y1, solid(gold(0.45f)), 20);
    fillRect(img, b.x0 + 2, b.y0 + 2, b.x1 - 2, b.y1 - 2,
             linearGradient(0, b.y0, hex(0x000000, 0.5f), 0, b.y1, violet(0.5f)), 18,
             Blend::Replace);
    return img;
}

// The load and save screens: a window around the five slots with a sign on top.
Image slotsFrame(bool saving) {
    Image img = clearScreen();
    Box p = px(200, 95, 600, 545);
    glassPanel(img, p.x0, p.y0, p.x1, p.y1, 30, cyan());
    float cx = sx(500), cy = sx(137), s = sx(62);
    fillCircle(img, cx, cy, s * 0.85f, radialGradient(cx, cy, s * 0.85f, gold(0.3f), gold(0)));
    // A disc with its label and shutter.
    fillRect(img, cx - s * 0.45f, cy - s * 0.42f, cx + s * 0.45f, cy + s * 0.45f,
             solid(hex(0x2a4c9a)), s * 0.06f);
    fillRect(img, cx - s * 0.3f, cy - s * 0.42f, cx + s * 0.22f, cy - s * 0.12f,
             solid(hex(0xc8d0e0)));
    // The opening in the shutter is painted in the disc's colour, so it looks like a hole.
    fillRect(img, cx + s * 0.05f, cy - s * 0.37f, cx + s * 0.15f, cy - s * 0.17f,
             solid(hex(0x2a4c9a)));
    fillRect(img, cx - s * 0.32f, cy + s * 0.02f, cx + s * 0.32f, cy + s * 0.4f,
             solid(hex(0xf0f0f0)), s * 0.03f);
    // The arrow: into the disc to save, out of it to load.
    float dir = saving ? 1 : -1, ax = cx + s * 0.62f;
    // As y grows downwards, dir = 1 puts the tip below the tail. With s = 62 units the tip is at
    // about 159 and the tail at 115 when saving, and the other way round when loading.
    float tip = cy + dir * s * 0.35f, tail = cy - dir * s * 0.35f;
    // The shaft stops 0.15 s before the tip, inside the head, whose base lies at 0.18 s; this way
    // the two join without a gap.
    strokeLine(img, ax, tail, ax, tip - dir * s * 0.15f, s * 0.12f, solid(gold()));
    fillPolygon(img,
                {{ax - s * 0.18f, tip - dir * s * 0.18f},
                 {ax + s * 0.18f, tip - dir * s * 0.18f},
                 {ax, tip + dir * s * 0.05f}},
                solid(gold()));
    return img;
}

} // namespace

// The backdrop can be a JPEG, which stores no transparency, as it fills its whole picture. The
// others are PNGs because they need their clear parts to let the layers behind show through.
void writeScreens(DataTree& tree, const ArtShelf& shelf) {
    writePicture(tree, "win_mainmenu1.int", "menu_backdrop.jpg", backdrop());
    writePicture(tree, "win_mainmenu2.int", "menu_panel.png", driftingPanel());
    writePicture(tree, "win_mainmenu3.int", "menu_top.png", mainMenuTop(shelf));
    writePicture(tree, "win_help.int", "frame_help.png", helpFrame());
    writePicture(tree, "win_settings.int", "frame_settings.png", settingsFrame());
    writePicture(tree, "win_highscore.int", "frame_highscore.png", highScoreFrame());
    writePicture(tree, "win_levelcomplete.int", "frame_levelcomplete.png", levelCompleteFrame());
    writePicture(tree, "win_loadgame.int", "frame_loadgame.png", slotsFrame(false));
    writePicture(tree, "win_savegame.int", "frame_savegame.png", slotsFrame(true));
}

} // namespace ui_art
