// The menus' pictures drawn from the game's own meshes and models: the help
// pictures of every bonus and monster, the cast that scrolls through the
// main menu's frame, the three comic pages of the story, the closing picture
// and the tip.
#include <cmath>
#include <string>
#include <vector>

#include "art_interface.h"
#include "icons.h"
#include "rng.h"
#include "soft_render.h"
#include "vec.h"

namespace ui_art {

namespace {

// ---- the game's actors as pictures ----

struct Actor {
    const char* model; // in folder "model"
    int family;        // skin family
    Rgba colour;       // the colour the actor is known by
};

// The hero and the monster kinds 0 to 6, as the tally shows them.
const Actor kHero{"vop1.mdl", 0, hex(0xffc820)};
const Actor kMonsters[7] = {{"monster1.mdl", 0, hex(0xd82020)}, {"monster1.mdl", 1, hex(0xffd020)},
                            {"monster2.mdl", 0, hex(0x30b030)}, {"monster3.mdl", 0, hex(0x9040d0)},
                            {"monster4.mdl", 0, hex(0xa06830)}, {"monster5.mdl", 0, hex(0x30d0e0)},
                            {"monster6.mdl", 0, hex(0xf060b0)}};
const Actor kBoss{"bomba1.mdl", 0, hex(0xc02010)};

// The actor seen from `from` (its front is +z), cut out on a clear background.
Image actorPicture(const ArtShelf& shelf, const Actor& a, int size, V3 from = {0.45f, 0.3f, 1},
                   float margin = 0.85f) {
    std::string path = std::string("model/") + a.model;
    const Geometry& g = shelf.model(path).shape;
    return portrait(g, shelf.modelSkins(path, a.family), Shading::Model,
                    framingCamera(g, from, margin), size);
}

// A dark copy of a cut-out, for silhouettes and shadows.
Image silhouette(const Image& src, Rgba colour) {
    Image out = src;
    shade(out, [&](float x, float y, const Rgba&) {
        const Rgba& c = src.at(static_cast<int>(x), static_cast<int>(y));
        return withAlpha(colour, colour.a * c.a);
    });
    return out;
}

Image darkened(const Image& src, float brightness) {
    Image out = src;
    shade(out, [=](float, float, const Rgba& c) { return withAlpha(scaled(c, brightness), c.a); });
    return out;
}

// Draws a cut-out centred at (cx, cy), with a soft shadow on the ground below it.
void placeActor(Image& page, const Image& actor, float cx, float cy, bool groundShadow = true) {
    float w = actor.width(), h = actor.height();
    if (groundShadow)
        fillEllipse(page, cx, cy + h * 0.42f, w * 0.32f, h * 0.06f, solid(hex(0x000000, 0.45f)));
    drawImage(page, actor, static_cast<int>(cx - w / 2), static_cast<int>(cy - h / 2));
}

// ---- help pictures ----

// The badge the help pictures stand on: the head-up display's round badge.
void badge(Image& img, Rgba rim) {
    float c = img.width() / 2.0f, r = c - 2;
    fillCircle(img, c, c, r, solid(scaled(rim, 0.7f)));
    fillCircle(img, c, c, r - 5,
               radialGradient(c - r * 0.2f, c - r * 0.3f, r * 1.3f, hex(0x283048), hex(0x080a14)));
    fillCircle(img, c, c, r - 5,
               radialGradient(c, c * 1.1f, r, withAlpha(rim, 0.35f), withAlpha(rim, 0)));
}

struct BonusPicture {
    int number;       // bonus_N.int
    const char* mesh; // in folder "xfiles"
    Emblem emblem;
};

const BonusPicture kBonuses[10] = {
    {1, "heart1.x", Emblem::Heart},          {2, "armour1.x", Emblem::Shield},
    {3, "momentomore1.x", Emblem::Bolt},     {4, "glue1.x", Emblem::Glue},
    {5, "superspeed1.x", Emblem::Speed},     {6, "fastshot1.x", Emblem::Burst},
    {7, "2bullet1.x", Emblem::DoubleBullet}, {8, "4sides1.x", Emblem::QuadBullet},
    {9, "clock1.x", Emblem::Clock},          {10, "bucks1.x", Emblem::Coin}};

Image bonusPicture(const ArtShelf& shelf, const BonusPicture& b) {
    Image img(128, 128, hex(0x000000, 0));
    badge(img, emblemColour(b.emblem));
    std::string path = std::string("xfiles/") + b.mesh;
    const Geometry& g = shelf.mesh(path);
    // As the game's camera sees a bonus on the floor: steeply from above.
    Image shape = portrait(g, shelf.meshTextures(path), Shading::Unlit,
                           framingCamera(g, V3(0, 1.6f, -0.7f), 0.78f), 112);
    drawImage(img, silhouette(shape, hex(0x000000, 0.5f)), 11, 14);
    drawImage(img, shape, 8, 8);
    return img;
}

Image monsterPicture(const ArtShelf& shelf, const Actor& a) {
    Image img(128, 128, hex(0x000000, 0));
    badge(img, a.colour);
    Image body = actorPicture(shelf, a, 116);
    drawImage(img, body, 6, 4);
    return img;
}

// ---- the main menu's scrolling cast ----

// A tall strip that repeats from bottom to top: the hero and the seven
// monsters, each in a pool of light, between the edges of a film.
Image castStrip(const ArtShelf& shelf) {
    const int w = 256, cell = 256, count = 8;
    Image img(w, cell * count);
    Actor cast[count] = {kHero,        kMonsters[0], kMonsters[1], kMonsters[2],
                         kMonsters[3], kMonsters[4], kMonsters[5], kMonsters[6]};
    for (int i = 0; i < count; ++i) {
        float y0 = i * cell, cy = y0 + cell * 0.5f;
        Rgba tint = cast[i].colour;
        shade(img, [&](float x, float y, const Rgba& c) {
            if (y < y0 || y >= y0 + cell) return c;
            float dx = (x - w / 2.0f) / 150, dy = (y - cy - 30) / 120;
            Rgba base = mix(hex(0x080c20), hex(0x18204a), clamp01(1 - (y - y0) / cell));
            return mix(base, scaled(tint, 0.55f), 0.6f * std::exp(-(dx * dx + dy * dy)));
        });
        // A floor of maze tiles in the lower part of the cell.
        for (int k = 0; k < 5; ++k) {
            float ly = cy + 60 + k * k * 3.0f;
            fillRect(img, 20, ly, w - 20, ly + 1,
                     solid(withAlpha(scaled(tint, 1.2f), 0.25f - k * 0.04f)));
        }
        fillCircle(img, w * 0.2f, cy + 90, 5, solid(hex(0xffd040)));
        fillCircle(img, w * 0.8f, cy + 90, 5, solid(hex(0xffd040)));
        Image actor = actorPicture(shelf, cast[i], 190, {0.55f, 0.28f, 1});
        placeActor(img, actor, w / 2.0f, cy + 5);
        fillRect(img, 0, y0, w, y0 + 3, solid(hex(0x000000)));
    }
    // The film's edges with their holes, spaced to repeat seamlessly.
    for (float x : {0.0f, w - 18.0f}) {
        fillRect(img, x, 0, x + 18, img.height(), solid(hex(0x05060c)));
        for (float y = 8; y < img.height(); y += 32)
            fillRect(img, x + 5, y, x + 13, y + 16, solid(hex(0x6a7290)), 2);
    }
    return img;
}

// ---- comic pages ----

// A panel of a comic page: its picture is painted by `paint` into an image
// of the panel's size, then framed on the page.
void comicPanel(Image& page, int x0, int y0, int x1, int y1,
                const std::function<void(Image&)>& paint) {
    Image p(x1 - x0, y1 - y0, hex(0x000000));
    paint(p);
    fillRect(page, x0 - 6, y0 - 6, x1 + 6, y1 + 6, solid(hex(0x000000)), 4);
    fillRect(page, x0 - 4, y0 - 4, x1 + 4, y1 + 4, solid(hex(0xf0ecd8)), 3);
    drawImage(page, p, x0, y0);
}

Image comicPage() {
    Image page(1024, 768);
    Image cloud = noiseField(256, 192, 6, 3, 301);
    shade(page, [&](float x, float y, const Rgba&) {
        float n = cloud.sample(x / 1024, y / 768).r;
        Rgba c = mix(mix(hex(0x14183a), hex(0x06081a), y / 768), hex(0x2a1850), n * 0.35f);
        // Halftone dots, as printed comics have: a grid of 16, every other row shifted.
        float row = std::floor(y / 16), shift = static_cast<int>(row) % 2 ? 8 : 0;
        float dx = std::fmod(x - shift + 1024, 16.0f) - 8, dy = y - row * 16 - 8;
        float dot = clamp01(2.7f - std::sqrt(dx * dx + dy * dy));
        return mix(c, hex(0xffffff), dot * 0.035f);
    });
    return page;
}

void sky(Image& p, Rgba top, Rgba bottom, int stars, uint64_t seed) {
    float h = p.height();
    shade(p, [&](float, float y, const Rgba&) { return mix(top, bottom, y / h); });
    Rng rng(seed);
    for (int i = 0; i < stars; ++i) {
        float x = rng.range(0, p.width()), y = rng.range(0, h * 0.7f), r = rng.range(0.6f, 1.8f);
        fillCircle(p, x, y, r, solid(hex(0xffffff, rng.range(0.4f, 0.9f))));
    }
}

// A jagged bolt from (x0, y0) to (x1, y1).
void spark(Image& p, float x0, float y0, float x1, float y1, float width, Rgba c, Rng& rng) {
    std::vector<Point> pts = {{x0, y0}};
    for (int i = 1; i < 6; ++i) {
        float t = i / 6.0f;
        pts.push_back({lerp(x0, x1, t) + rng.range(-12, 12), lerp(y0, y1, t) + rng.range(-12, 12)});
    }
    pts.push_back({x1, y1});
    strokePolyline(p, pts, width * 3, solid(withAlpha(c, 0.25f)));
    strokePolyline(p, pts, width, solid(mix(c, hex(0xffffff), 0.5f)));
}

void cheese(Image& p, float cx, float cy, float s) {
    std::vector<Point> wedge = {{cx - s, cy + s * 0.5f},
                                {cx + s, cy + s * 0.5f},
                                {cx + s, cy - s * 0.2f},
                                {cx - s * 0.9f, cy - s * 0.05f}};
    fillPolygon(p,
                {{cx - s * 0.9f, cy - s * 0.05f},
                 {cx + s, cy - s * 0.2f},
                 {cx + s * 0.75f, cy - s * 0.45f}},
                solid(hex(0xffe880)));
    fillPolygon(p, wedge, linearGradient(cx - s, 0, hex(0xffd040), cx + s, 0, hex(0xe0a010)));
    for (auto [hx, hy, hr] : {std::tuple{-0.4f, 0.25f, 0.12f},
                              {0.3f, 0.15f, 0.16f},
                              {0.7f, 0.32f, 0.09f},
                              {0.05f, 0.36f, 0.07f}})
        fillEllipse(p, cx + hx * s, cy + hy * s, hr * s, hr * s * 0.85f, solid(hex(0xb07808)));
}

// A speech bubble with its tail toward (tx, ty).
void bubble(Image& p, float x0, float y0, float x1, float y1, float tx, float ty) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    fillPolygon(p, {{cx - 18, cy}, {cx + 18, cy}, {tx, ty}}, solid(hex(0x000000)));
    fillEllipse(p, cx, cy, (x1 - x0) / 2 + 3, (y1 - y0) / 2 + 3, solid(hex(0x000000)));
    fillPolygon(p, {{cx - 14, cy}, {cx + 14, cy}, {tx + (cx - tx) * 0.06f, ty + (cy - ty) * 0.06f}},
                solid(hex(0xfffdf0)));
    fillEllipse(p, cx, cy, (x1 - x0) / 2, (y1 - y0) / 2, solid(hex(0xfffdf0)));
}

// A round town of Voploria on its hill.
void town(Image& p, float groundY, uint64_t seed, float light) {
    Rng rng(seed);
    float w = p.width();
    for (int i = 0; i < 9; ++i) {
        float x = rng.range(0, w), r = rng.range(22, 48), h = rng.range(30, 90);
        Rgba c = scaled(mix(hex(0x6a4ab0), hex(0x3a6ac0), rng.uniform()), light);
        fillRect(p, x - r, groundY - h, x + r, groundY + 5, solid(c));
        fillCircle(p, x, groundY - h, r, solid(scaled(c, 1.15f)));
        for (int k = 0; k < 3; ++k)
            if (rng.uniform() < 0.7f)
                fillCircle(p, x - r * 0.5f + k * r * 0.5f, groundY - h * 0.5f, r * 0.13f,
                           solid(hex(0xffe080, light)));
    }
    fillEllipse(p, w / 2, groundY + p.height() * 0.45f, w * 0.8f, p.height() * 0.5f,
                solid(scaled(hex(0x2a7a40), light)));
}

// Page 1: the monsters' bomb and their demand.
Image comic1(const ArtShelf& shelf) {
    Image page = comicPage();
    comicPanel(page, 30, 30, 994, 400, [&](Image& p) {
        shade(p, [&](float x, float y, const Rgba&) {
            float dx = (x - 482) / 380, dy = (y - 200) / 220;
            return mix(hex(0x10061e), hex(0x5a1a50), std::exp(-(dx * dx + dy * dy)));
        });
        fillEllipse(p, 482, 380, 520, 90, solid(hex(0x1a0a14)));
        Rng rng(11);
        for (int i = 0; i < 7; ++i) {
            float a = rng.range(0, 2 * kPi), r0 = 110, r1 = rng.range(170, 230);
            spark(p, 482 + std::cos(a) * r0, 190 + std::sin(a) * r0 * 0.8f, 482 + std::cos(a) * r1,
                  190 + std::sin(a) * r1 * 0.8f, 3, hex(0x60e0ff), rng);
        }
        placeActor(p, actorPicture(shelf, kBoss, 300, {0.3f, 0.2f, 1}), 482, 185);
        const int order[4] = {0, 2, 3, 4};
        const float xs[4] = {110, 260, 705, 855};
        for (int i = 0; i < 4; ++i)
            placeActor(p,
                       actorPicture(shelf, kMonsters[order[i]], 150,
                                    {xs[i] < 482 ? 1.0f : -1.0f, 0.25f, 0.5f}),
                       xs[i], 285);
    });
    comicPanel(page, 30, 420, 500, 650, [&](Image& p) {
        sky(p, hex(0x0a1040), hex(0x3a3a90), 60, 12);
        town(p, 190, 13, 1);
        // The monsters' word comes down from above: the cheese, or the bomb.
        float dy = 40;
        bubble(p, 250, 16 + dy, 460, 120 + dy, 440, -10);
        cheese(p, 310, 68 + dy, 36);
        fillCircle(p, 412, 70 + dy, 28,
                   radialGradient(402, 60 + dy, 34, hex(0x606070), hex(0x101014)));
        strokeLine(p, 420, 44 + dy, 432, 28 + dy, 4, solid(hex(0x806040)));
        fillCircle(p, 434, 26 + dy, 7,
                   radialGradient(434, 26 + dy, 7, hex(0xffffa0), hex(0xff6000, 0.2f)));
        strokeLine(p, 352, 50 + dy, 370, 90 + dy, 4, solid(hex(0xc02020)));
        strokeLine(p, 370, 50 + dy, 352, 90 + dy, 4, solid(hex(0xc02020)));
    });
    comicPanel(page, 520, 420, 994, 650, [&](Image& p) {
        sky(p, hex(0x200a28), hex(0x6a2a40), 20, 14);
        fillRect(p, 0, 190, p.width(), p.height(), solid(hex(0x1a0c10)));
        cheese(p, 300, 120, 130);
        placeActor(p, actorPicture(shelf, kMonsters[6], 170, {1, 0.3f, 0.6f}), 95, 140);
    });
    return page;
}

// Page 2: Voploria sends its best secret agent, who knows nothing of it.
Image comic2(const ArtShelf& shelf) {
    Image page = comicPage();
    comicPanel(page, 30, 30, 994, 330, [&](Image& p) {
        sky(p, hex(0x040818), hex(0x203080), 120, 21);
        for (auto [x, a] : {std::pair{240.0f, -0.5f}, {720.0f, 0.45f}}) {
            float ex = x + std::sin(a) * 400, ey = -std::cos(a) * 400 + 300;
            fillPolygon(p, {{x - 6, 300}, {x + 6, 300}, {ex + 60, ey}, {ex - 60, ey}},
                        solid(hex(0x80e0ff, 0.18f)));
        }
        town(p, 270, 22, 0.8f);
        // Headquarters: a large dome with a beacon.
        fillRect(p, 420, 170, 544, 300, solid(hex(0x4a5ab0)));
        fillCircle(p, 482, 170, 62, radialGradient(460, 140, 80, hex(0x8090e0), hex(0x3a4a90)));
        fillCircle(p, 482, 102, 10, radialGradient(482, 102, 10, hex(0xffffff), hex(0xffc820)));
        fillCircle(p, 482, 102, 40, radialGradient(482, 102, 40, gold(0.5f), gold(0)));
        for (int k = 0; k < 4; ++k)
            fillRect(p, 435 + k * 28, 210, 451 + k * 28, 240, solid(hex(0xffe080)), 3);
    });
    comicPanel(page, 30, 350, 500, 650, [&](Image& p) {
        shade(p, [](float x, float y, const Rgba&) {
            float dx = (x - 235) / 170, dy = (y - 170) / 200;
            return mix(hex(0x04040c), hex(0x404a70), std::exp(-(dx * dx + dy * dy)));
        });
        fillPolygon(p, {{200, 0}, {270, 0}, {420, 300}, {50, 300}}, solid(hex(0xfff0c0, 0.12f)));
        // The agent in the spotlight, his shadow huge on the wall behind him.
        Image hero = actorPicture(shelf, kHero, 230);
        drawImage(p, silhouette(resized(hero, 380, 380), hex(0x000000, 0.55f)), 150, -70);
        placeActor(p, hero, 225, 170);
    });
    comicPanel(page, 520, 350, 994, 650, [&](Image& p) {
        sky(p, hex(0x183070), hex(0x70a0e0), 0, 23);
        fillRect(p, 0, 220, p.width(), p.height(), solid(hex(0x2a6a40)));
        placeActor(p, actorPicture(shelf, kHero, 200, {-0.7f, 0.25f, 1}), 150, 170);
        // A thought bubble holding a question mark.
        for (auto [x, y, r] : {std::tuple{235.0f, 92.0f, 7.0f}, {262.0f, 70.0f, 11.0f}})
            fillCircle(p, x, y, r + 3, solid(hex(0x000000))),
                fillCircle(p, x, y, r, solid(hex(0xfffdf0)));
        bubble(p, 280, 10, 440, 120, 300, 60);
        std::vector<Point> hook;
        for (int i = 0; i <= 12; ++i) {
            float a = kPi * (1.1f - 1.35f * i / 12);
            hook.push_back({360 + std::cos(a) * 24, 48 - std::sin(a) * 22});
        }
        hook.push_back({360, 82});
        strokePolyline(p, hook, 10, solid(hex(0x2050c0)));
        fillCircle(p, 360, 100, 6, solid(hex(0x2050c0)));
    });
    return page;
}

// A corridor of the maze in perspective, its walls of the game's stone and a
// trail of dots into its depth. The eye stands one unit above the floor of a
// corridor two units wide between walls two units high, looking along it;
// (vanishX, vanishY) is where it meets the horizon.
void corridor(Image& p, const Image& wall, float vanishX, float vanishY, int dots) {
    const float f = p.height(), eye = 1, halfWidth = 1, wallHeight = 2;
    shade(p, [&](float x, float y, const Rgba&) {
        float dx = std::abs(x - vanishX) + 0.01f, dy = y - vanishY;
        if (dy > dx * eye / halfWidth) { // the floor
            float z = f * eye / dy, across = (x - vanishX) * z / f;
            bool tile = (static_cast<int>(std::floor(across)) + static_cast<int>(z)) % 2;
            Rgba c = tile ? hex(0x2a3050) : hex(0x222840);
            return scaled(c, 1.3f / (1 + z * 0.12f));
        }
        if (dy > -dx * (wallHeight - eye) / halfWidth) { // a wall
            float z = f * halfWidth / dx, up = eye - dy * halfWidth / dx;
            Rgba c = wall.sample(z / 2, 1 - up / 2);
            return scaled(c, 0.9f / (1 + z * 0.12f) * (x < vanishX ? 0.8f : 1));
        }
        return mix(hex(0x101830), hex(0x02030a), clamp01(-dy / f * 2)); // the night above
    });
    for (int i = dots - 1; i >= 0; --i) {
        float z = 1.6f + i * 1.3f;
        float y = vanishY + f * eye / z, r = f * 0.09f / z;
        fillCircle(p, vanishX, y, r * 3, radialGradient(vanishX, y, r * 3, gold(0.4f), gold(0)));
        fillCircle(p, vanishX, y, r,
                   radialGradient(vanishX - r * 0.3f, y - r * 0.3f, r * 1.4f, hex(0xfff6b0),
                                  hex(0xffa010)));
    }
}

// Page 3: the hunt begins along the trail of cheese bits.
Image comic3(const ArtShelf& shelf) {
    const Image& wall = shelf.image("xfiles/wall_stone.jpg");
    Image page = comicPage();
    comicPanel(page, 30, 30, 994, 360, [&](Image& p) {
        corridor(p, wall, 500, 120, 14);
        // Glowing eyes far down the corridor.
        for (float x : {486.0f, 494.0f, 507.0f, 515.0f})
            fillCircle(p, x, 116, 2, solid(hex(0xff3020)));
        placeActor(p, actorPicture(shelf, kHero, 230, {-0.9f, 0.3f, -0.6f}), 380, 200);
    });
    comicPanel(page, 30, 380, 500, 650, [&](Image& p) {
        shade(p, [](float x, float y, const Rgba&) {
            bool tile = (static_cast<int>(x / 60) + static_cast<int>(y / 60)) % 2;
            return tile ? hex(0x2a3050) : hex(0x232a48);
        });
        Rng rng(31);
        for (int i = 0; i < 9; ++i) {
            float x = 40 + i * 48 + rng.range(-8, 8), y = 210 - i * 18 + rng.range(-8, 8);
            fillCircle(p, x, y, 22, radialGradient(x, y, 22, gold(0.4f), gold(0)));
            cheese(p, x, y, 10);
        }
        // Footprints of three toes along the trail.
        for (int i = 0; i < 6; ++i) {
            float x = 70 + i * 70, y = 240 - i * 25;
            for (int t = -1; t <= 1; ++t)
                fillEllipse(p, x + t * 8, y - 10 - std::abs(t) * -3, 3, 6,
                            solid(hex(0x000000, 0.5f)));
            fillEllipse(p, x, y, 8, 6, solid(hex(0x000000, 0.5f)));
        }
    });
    comicPanel(page, 520, 380, 994, 650, [&](Image& p) {
        corridor(p, wall, 330, 70, 9);
        placeActor(p, actorPicture(shelf, kMonsters[5], 100, {0.6f, 0.3f, 1}), 285, 92);
        placeActor(p, actorPicture(shelf, kMonsters[1], 120, {-0.6f, 0.3f, 1}), 372, 100);
        placeActor(p, actorPicture(shelf, kHero, 180, {0.2f, 0.5f, -1}), 200, 172);
    });
    return page;
}

// ---- the closing picture and the tip ----

void firework(Image& p, float cx, float cy, float r, Rgba c, int rays) {
    fillCircle(p, cx, cy, r * 1.2f,
               radialGradient(cx, cy, r * 1.2f, withAlpha(c, 0.25f), withAlpha(c, 0)));
    for (int k = 0; k < rays; ++k) {
        float a = 2 * kPi * k / rays;
        float x0 = cx + std::cos(a) * r * 0.25f, y0 = cy + std::sin(a) * r * 0.25f;
        float x1 = cx + std::cos(a) * r, y1 = cy + std::sin(a) * r;
        strokeLine(p, x0, y0, x1, y1, 3, solid(withAlpha(c, 0.85f)));
        fillCircle(p, x1, y1, 4, solid(mix(c, hex(0xffffff), 0.6f)));
    }
}

Image closingPicture(const ArtShelf& shelf) {
    Image img(1024, 768);
    sky(img, hex(0x0a0a30), hex(0xe07050), 80, 41);
    shade(img, [](float x, float y, const Rgba& c) {
        float dx = (x - 512) / 600, dy = (y - 560) / 260;
        return mix(c, hex(0xffd080), 0.6f * std::exp(-(dx * dx + dy * dy)));
    });
    firework(img, 190, 150, 110, hex(0xff5080), 18);
    firework(img, 820, 120, 95, hex(0x60e0ff), 16);
    firework(img, 600, 250, 70, hex(0xffd040), 14);
    town(img, 560, 42, 0.7f);
    fillRect(img, 0, 600, 1024, 768, linearGradient(0, 600, hex(0x2a6a40), 0, 768, hex(0x0a2010)));
    // The cheese of Voploria, saved, and the hero on top of it.
    fillEllipse(img, 512, 640, 260, 40, solid(hex(0x000000, 0.4f)));
    fillRect(img, 272, 470, 752, 630, linearGradient(272, 0, hex(0xe0a010), 752, 0, hex(0xffd040)));
    fillEllipse(img, 512, 630, 240, 30, solid(hex(0xc08008)));
    fillEllipse(img, 512, 470, 240, 40, solid(hex(0xffe880)));
    for (auto [hx, hy, hr] : {std::tuple{330.0f, 540.0f, 22.0f},
                              {450.0f, 580.0f, 16.0f},
                              {640.0f, 530.0f, 26.0f},
                              {710.0f, 590.0f, 14.0f}})
        fillEllipse(img, hx, hy, hr, hr * 0.8f, solid(hex(0xb07808)));
    placeActor(img, actorPicture(shelf, kHero, 260), 512, 350, false);
    // The defused bomb lies on its side, grey and harmless.
    Image bomb = darkened(actorPicture(shelf, kBoss, 220, {1, 0.1f, 0.2f}), 0.55f);
    placeActor(img, bomb, 150, 560);
    for (int i = 0; i < 3; ++i) {
        float x = 180 + i * 30, y = 440 - i * 26;
        fillCircle(img, x, y, 12 + i * 5, solid(hex(0x909098, 0.35f)));
    }
    // Confetti.
    Rng rng(43);
    Rgba colours[] = {hex(0xff5080), hex(0x60e0ff), hex(0xffd040), hex(0x50e070), hex(0x9a50ff)};
    for (int i = 0; i < 140; ++i) {
        float x = rng.range(0, 1024), y = rng.range(0, 620), a = rng.range(0, kPi);
        float dx = std::cos(a) * 5, dy = std::sin(a) * 5;
        strokeLine(img, x - dx, y - dy, x + dx, y + dy, 3, solid(colours[i % 5]));
    }
    // Monsters running off to the right.
    placeActor(img, actorPicture(shelf, kMonsters[2], 110, {-1, 0.3f, 0.1f}), 880, 600);
    placeActor(img, actorPicture(shelf, kMonsters[4], 100, {-1, 0.3f, 0.1f}), 975, 640);
    fillRect(img, 0, 650, 1024, 768,
             linearGradient(0, 650, hex(0x000000, 0), 0, 768, hex(0x000000, 0.6f)));
    return img;
}

// A key cap with an arrow (direction in quarter turns, 0 up) or, for the
// space bar, a wide cap with a bullet.
void keyCap(Image& p, float x0, float y0, float x1, float y1, int quarterTurns, bool space) {
    fillRect(p, x0, y0 + 4, x1, y1 + 4, solid(hex(0x000000, 0.5f)), 8);
    fillRect(p, x0, y0, x1, y1, linearGradient(0, y0, hex(0xe8ecf4), 0, y1, hex(0x9098b0)), 8);
    fillRect(p, x0 + 5, y0 + 4, x1 - 5, y1 - 9,
             linearGradient(0, y0, hex(0xf8faff), 0, y1, hex(0xc8d0e0)), 6);
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2 - 2, s = (y1 - y0) * 0.28f;
    if (space) {
        fillEllipse(p, cx, cy, s * 1.2f, s * 0.45f, solid(hex(0x2050c0)));
        fillRect(p, cx - s * 2.4f, cy - s * 0.15f, cx - s * 1.4f, cy + s * 0.15f,
                 solid(hex(0x2050c0, 0.6f)));
        return;
    }
    float a = quarterTurns * kPi / 2;
    auto at = [&](float u, float v) {
        return Point{cx + u * std::cos(a) - v * std::sin(a),
                     cy + u * std::sin(a) + v * std::cos(a)};
    };
    fillPolygon(p,
                {at(0, -s), at(s, 0), at(s * 0.4f, 0), at(s * 0.4f, s), at(-s * 0.4f, s),
                 at(-s * 0.4f, 0), at(-s, 0)},
                solid(hex(0x2050c0)));
}

// The tip: eat the dots with the arrow keys, shoot with the space bar. The
// card fills the left 340 of the 400 units the tip window gives the picture,
// so that it stands in the middle of the window.
Image tipPicture(const ArtShelf& shelf) {
    Image img(480, 444, hex(0x000000, 0));
    const float w = 408, h = 444;
    fillRect(img, 0, 0, w, h, solid(cyan(0.6f)), 20);
    fillRect(img, 3, 3, w - 3, h - 3, linearGradient(0, 0, hex(0x101a40), 0, h, hex(0x060a1c)), 18,
             Blend::Replace);
    // A corridor of the maze seen from above, between walls of the game's stone:
    // the hero eats his way along the dots toward a monster.
    const Image& wall = shelf.image("xfiles/wall_stone_top.jpg");
    Image scene(380, 250);
    shade(scene, [&](float x, float y, const Rgba&) {
        if (y < 75 || y > 185) return wall.sample(x / 128, y / 128);
        Rgba floor = ((int(x) / 55 + int(y - 75) / 55) % 2) ? hex(0x262c48) : hex(0x20263e);
        return y < 90 ? scaled(floor, 0.55f) : floor; // the wall's shadow
    });
    for (int k = 0; k < 4; ++k) {
        float x = 165 + k * 42;
        fillCircle(scene, x, 135, 16, radialGradient(x, 135, 16, gold(0.45f), gold(0)));
        fillCircle(scene, x, 135, 7, radialGradient(x - 2, 133, 9, hex(0xfff6b0), hex(0xffa010)));
    }
    for (float x : {30.0f, 70.0f})
        fillRing(scene, x, 135, 6, 1.5f, solid(gold(0.35f)));
    placeActor(scene, actorPicture(shelf, kHero, 130, {1, 0.7f, 0.1f}), 105, 125, false);
    placeActor(scene, actorPicture(shelf, kMonsters[0], 100, {-1, 0.7f, 0.1f}), 330, 125, false);
    fillRect(img, 12, 12, 396, 266, solid(cyan(0.5f)), 8);
    drawImage(img, scene, 14, 14);
    // The keys: arrows to run, the space bar to shoot.
    float kx = 112, ky = 290, k = 56;
    keyCap(img, kx - k / 2, ky, kx + k / 2, ky + k, 0, false);
    keyCap(img, kx - k * 1.6f, ky + k + 8, kx - k * 0.6f, ky + 2 * k + 8, 3, false);
    keyCap(img, kx - k / 2, ky + k + 8, kx + k / 2, ky + 2 * k + 8, 2, false);
    keyCap(img, kx + k * 0.6f, ky + k + 8, kx + k * 1.6f, ky + 2 * k + 8, 1, false);
    keyCap(img, 222, ky + k + 8, 392, ky + 2 * k + 8, 0, true);
    return img;
}

} // namespace

void writePictures(DataTree& tree, const ArtShelf& shelf) {
    for (const BonusPicture& b : kBonuses) {
        std::string n = std::to_string(b.number);
        writePicture(tree, "bonus_" + n + ".int", "help_bonus" + n + ".png",
                     bonusPicture(shelf, b));
    }
    for (int k = 0; k < 7; ++k) {
        std::string n = std::to_string(k);
        writePicture(tree, "monster_" + n + ".int", "help_monster" + n + ".png",
                     monsterPicture(shelf, kMonsters[k]));
    }
    writePicture(tree, "pic_slide.int", "menu_cast.jpg", castStrip(shelf));
    writePicture(tree, "win_comix1.int", "comic_page1.jpg", comic1(shelf));
    writePicture(tree, "win_comix2.int", "comic_page2.jpg", comic2(shelf));
    writePicture(tree, "win_comix3.int", "comic_page3.jpg", comic3(shelf));
    writePicture(tree, "win_youwin.int", "closing.jpg", closingPicture(shelf));
    writePicture(tree, "tip1.int", "tip1.png", tipPicture(shelf));
}

} // namespace ui_art
