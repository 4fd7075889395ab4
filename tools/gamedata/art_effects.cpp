// The effect images that the world preloads into its sprite cache: bullets,
// dots, shades and shadows, sparkles, hit flashes, explosions, glows,
// lightning and flares. Additive effects (drawn with the destination kept)
// are bright on black; blended ones carry their shape in alpha.
#include <cmath>
#include <cstdio>
#include <string>

#include "art.h"
#include "rng.h"
#include "vec.h"

namespace {

// An image whose every pixel is a function of its distance from the centre
// (0 at the centre, 1 at the edge of the inscribed circle) and its angle.
Image radial(int w, int h, const std::function<Rgba(float r, float angle)>& f) {
    Image img(w, h);
    shade(img, [&](float x, float y, const Rgba&) {
        float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
        return f(std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx));
    });
    return img;
}

// A soft glow: colour with alpha falling from the centre; `core` is the size
// of the white-hot middle, `spread` how far the halo reaches.
Image glow(int size, Rgba colour, float core, float spread) {
    return radial(size, size, [=](float r, float) {
        float halo = std::pow(clamp01(1 - r / spread), 2.2f);
        float hot = std::pow(clamp01(1 - r / core), 1.5f);
        Rgba c = mix(colour, hex(0xffffff), hot * 0.8f);
        return withAlpha(c, clamp01(halo + hot));
    });
}

// The same laid over black for additive files without alpha (jpg).
Image onBlack(const Image& src) {
    Image out = src;
    shade(out, [](float, float, const Rgba& c) {
        return Rgba{c.r * c.a, c.g * c.a, c.b * c.a, 1};
    });
    return out;
}

// A star of `points` thin rays with a round core.
Image sparkle(int size, Rgba colour, int points, float rayWidth, float turn) {
    return radial(size, size, [=](float r, float a) {
        float ray = std::pow(std::abs(std::cos((a + turn) * points / 2.0f)), 1 / rayWidth);
        float along = std::pow(clamp01(1 - r), 1.6f);
        float core = std::pow(clamp01(1 - r * 3.2f), 1.2f);
        float alpha = clamp01(ray * along + core);
        return withAlpha(mix(colour, hex(0xffffff), core), alpha);
    });
}

// A jagged bolt from a to b by midpoint displacement, drawn as a soft wide
// stroke under a bright thin one.
void bolt(Image& img, Point a, Point b, Rng& rng, float jag, float width, Rgba colour,
          int depth = 6) {
    std::vector<Point> pts = {a, b};
    float spread = jag;
    for (int level = 0; level < depth; ++level) {
        std::vector<Point> next;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            Point p = pts[i], q = pts[i + 1];
            float dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
            float off = rng.range(-spread, spread) * len;
            next.push_back(p);
            next.push_back({(p.x + q.x) / 2 - dy / len * off, (p.y + q.y) / 2 + dx / len * off});
        }
        next.push_back(pts.back());
        pts = next;
        spread *= 0.55f;
    }
    strokePolyline(img, pts, width * 4, solid(withAlpha(colour, 0.25f)), Blend::Over);
    strokePolyline(img, pts, width * 2, solid(withAlpha(colour, 0.6f)), Blend::Over);
    strokePolyline(img, pts, width, solid(mix(colour, hex(0xffffff), 0.7f)), Blend::Over);
}

std::string numbered(const char* prefix, int i, const char* ext) {
    char name[64];
    std::snprintf(name, sizeof name, "textures/%s%d.%s", prefix, i, ext);
    return name;
}

// One frame of a fireball at time t (0..1): it swells, burns from white to
// red, then thins into smoke. Noise frays the edge.
Image fireball(int size, float t, uint32_t seed, Rgba hot, Rgba cool, bool smoke) {
    float radius = 0.35f + 0.6f * std::sqrt(t);
    return radial(size, size, [=](float r, float a) {
        float u = 0.5f + std::cos(a) * r * 0.5f, v = 0.5f + std::sin(a) * r * 0.5f;
        float n = fractalNoise(u + t * 0.3f, v, 4, 4, seed);
        float edge = radius * (0.75f + 0.5f * n);
        float inside = clamp01((edge - r) / 0.18f);
        float detail = fractalNoise(u * 2 + t, v * 2, 8, 3, seed + 9);
        float heat =
            clamp01((1 - t * 1.1f) * (1.2f - r / edge) + n * 0.3f + (detail - 0.5f) * 0.5f);
        Rgba c = mix(cool, hot, heat);
        c = mix(c, hex(0xffffe0), clamp01(heat * 1.5f - 1) * (1 - t));
        if (smoke) c = mix(c, hex(0x403834), clamp01(t * 1.4f - 0.4f));
        float fade = smoke ? 1 - smoothstep(0.6f, 1.0f, t) : 1 - smoothstep(0.45f, 1.0f, t);
        return withAlpha(c, inside * fade);
    });
}

// An expanding ring with a fading core, for hit flashes (additive, on black).
Image flash(int size, float t, Rgba colour, uint32_t seed) {
    Rng rng(seed);
    float ring = 0.15f + 0.8f * t;
    Image img = radial(size, size, [=](float r, float a) {
        float band = std::exp(-std::pow((r - ring) / (0.08f + 0.1f * t), 2));
        float core = std::exp(-std::pow(r / (0.35f * (1 - t) + 0.02f), 2));
        float rays = 0.5f + 0.5f * std::cos(a * 6 + t * 4);
        float k = (band * (0.6f + 0.4f * rays) + core) * (1 - t * 0.85f);
        Rgba c = mix(colour, hex(0xffffff), clamp01(core));
        return Rgba{c.r * k, c.g * k, c.b * k, 1};
    });
    return img;
}

void writeSequence(DataTree& tree, const char* prefix, int count, const char* ext,
                   const std::function<Image(int i, float t)>& frame) {
    for (int i = 0; i < count; ++i)
        tree.writeImage(numbered(prefix, i, ext), frame(i, static_cast<float>(i) / (count - 1)));
}

void writeBullets(DataTree& tree) {
    tree.writeImage("textures/bullet.tga", glow(64, hex(0x40c0ff), 0.35f, 1.0f));
    tree.writeImage("textures/bullet_enemy.tga", glow(64, hex(0xff4020), 0.35f, 1.0f));
    // The glue blob lies along its flight with its head at the left (u = 0).
    Image glue(128, 64);
    fillEllipse(glue, 40, 32, 26, 20, radialGradient(34, 26, 30, hex(0xc0ff80), hex(0x30a010)));
    fillPolygon(glue, {{40, 14}, {120, 30}, {122, 34}, {40, 50}},
                linearGradient(40, 0, hex(0x40c020), 124, 0, hex(0x40c020, 0)));
    fillEllipse(glue, 32, 24, 8, 5, solid(hex(0xffffff, 0.7f)));
    tree.writeImage("textures/bulletglue.tga", glue);
}

void writeShadesAndDots(DataTree& tree) {
    // Dots of the maze: a warm orb with a bright centre and a clean edge.
    Image dot = radial(64, 64, [](float r, float) {
        float body = clamp01((0.78f - r) / 0.06f);
        float halo = std::pow(clamp01(1 - r), 2) * 0.55f;
        Rgba c = mix(hex(0xff9010), hex(0xfff6a0), clamp01(1.3f - r * 1.4f));
        return withAlpha(c, clamp01(body + halo));
    });
    fillEllipse(dot, 24, 22, 9, 6, solid(hex(0xffffff, 0.8f)));
    tree.writeImage("textures/fire_ball.tga", dot);
    tree.writeImage("textures/pointGlow_1.tga", glow(64, hex(0x806018), 0.2f, 1.0f));
    tree.writeImage("textures/star.tga", sparkle(64, hex(0xffe070), 4, 0.1f, 0));
    // The shade under actors (drawn with its colour doubled: black stays black).
    tree.writeImage("textures/shade.tga", radial(64, 64, [](float r, float) {
                        return withAlpha(hex(0x000000), 0.85f * std::pow(clamp01(1 - r), 1.3f));
                    }));
    // Flat drop shadows of the blocks: softened squares, and a rounder one for stones.
    for (int k = 1; k <= 4; ++k) {
        Image s(64, 64, hex(0x000000, 0));
        float radius = k == 4 ? 20 : 6 + 2 * k;
        fillRect(s, 8, 8, 56, 56, solid(hex(0x000000, 0.75f)), radius);
        Image soft = resized(resized(s, 16, 16), 64, 64);
        tree.writeImage("textures/block" + std::to_string(k) + "_shadow.tga", soft);
    }
    // Two lens flares, additive on black.
    tree.writeImage("textures/carflr10.jpg", onBlack(sparkle(128, hex(0xffd890), 6, 0.05f, 0.3f)));
    Image ring = radial(128, 128, [](float r, float) {
        float band = std::exp(-std::pow((r - 0.7f) / 0.08f, 2)) * 0.6f;
        float core = std::pow(clamp01(1 - r * 2.5f), 2);
        return Rgba{0.5f * band + core, 0.7f * band + core, band + core, 1};
    });
    tree.writeImage("textures/carflr20.jpg", ring);
}

void writeSparkles(DataTree& tree) {
    const std::pair<const char*, uint32_t> colours[] = {
        {"blue", 0x40a0ff}, {"purple", 0xc050ff}, {"green", 0x50ff60}, {"red", 0xff4030}};
    for (const auto& [name, rgb] : colours) {
        if (std::string(name) == "blue" || std::string(name) == "purple")
            tree.writeImage(std::string("textures/sparkle1_") + name + ".tga",
                            sparkle(64, hex(rgb), 4, 0.08f, 0.4f));
        tree.writeImage(std::string("textures/sparkle2_") + name + ".tga",
                        sparkle(64, hex(rgb), 8, 0.15f, 0));
    }
}

void writeGlows(DataTree& tree) {
    const std::pair<const char*, uint32_t> colours[] = {
        {"blue", 0x3080ff}, {"green", 0x30e040}, {"red", 0xff3020}, {"yellow", 0xffd020}};
    for (const auto& [name, rgb] : colours) {
        tree.writeImage(std::string("textures/glow1_") + name + ".tga",
                        glow(64, hex(rgb), 0.3f, 0.9f));
        tree.writeImage(std::string("textures/glow2_") + name + ".tga",
                        glow(64, hex(rgb), 0.15f, 1.0f));
        tree.writeImage(std::string("textures/glow3_") + name + ".tga",
                        glow(64, scaled(hex(rgb), 0.6f), 0.1f, 1.0f));
    }
}

void writeHitsAndExplosions(DataTree& tree) {
    writeSequence(tree, "me_", 16, "jpg",
                  [](int i, float t) { return flash(64, t, hex(0x3090ff), 10 + i); });
    writeSequence(tree, "glue_me_", 16, "jpg",
                  [](int i, float t) { return flash(64, t, hex(0x40e020), 30 + i); });
    writeSequence(tree, "enemy_me_", 16, "jpg",
                  [](int i, float t) { return flash(64, t, hex(0xff3010), 50 + i); });
    // The burst where a killed monster comes back: fire turning to smoke.
    writeSequence(tree, "exp_", 21, "tga", [](int, float t) {
        return fireball(96, t, 7, hex(0xffc040), hex(0xc02000), true);
    });
    // The hero's death and the box blast: big additive fire on black.
    writeSequence(tree, "explosion2_", 21, "jpg", [](int, float t) {
        return onBlack(fireball(128, t, 21, hex(0xffe080), hex(0xff3000), false));
    });
    writeSequence(tree, "blow00", 15, "jpg", [](int, float t) {
        return onBlack(fireball(128, t, 33, hex(0xfff0a0), hex(0xff6000), false));
    });
}

void writeLightning(DataTree& tree) {
    // The barrier beam: bolts from edge to edge at mid height, so cells join up.
    writeSequence(tree, "lightning1_", 5, "tga", [](int i, float) {
        Image img(192, 128, hex(0x60a0ff, 0));
        Rng rng(100 + i);
        for (int k = 0; k < 3; ++k)
            bolt(img, {0, 64}, {192, 64}, rng, 0.25f, k == 0 ? 4.0f : 2.0f,
                 hex(k == 0 ? 0x80c0ff : 0xa080ff));
        return img;
    });
    // The electric trap's discharge: arcs from the centre outward.
    writeSequence(tree, "lightning2_", 11, "tga", [](int i, float) {
        Image img(128, 128, hex(0x80c0ff, 0));
        Rng rng(200 + i);
        int arcs = 5 + rng.below(3);
        for (int k = 0; k < arcs; ++k) {
            float a = rng.range(0, 2 * kPi), len = rng.range(40, 62);
            bolt(img, {64, 64}, {64 + std::cos(a) * len, 64 + std::sin(a) * len}, rng, 0.3f, 2.0f,
                 hex(0x90d0ff), 5);
        }
        fillCircle(img, 64, 64, 10, radialGradient(64, 64, 10, hex(0xffffff), hex(0x80c0ff, 0)));
        return img;
    });
    // The lightning ball: a plasma core with filaments.
    writeSequence(tree, "lightning_ball1_", 5, "tga", [](int i, float) {
        Image img = glow(128, hex(0x8060ff), 0.3f, 0.8f);
        Rng rng(300 + i);
        for (int k = 0; k < 7; ++k) {
            float a = rng.range(0, 2 * kPi);
            bolt(img, {64, 64}, {64 + std::cos(a) * 56, 64 + std::sin(a) * 56}, rng, 0.35f, 1.6f,
                 hex(0xc0a0ff), 5);
        }
        return img;
    });
    // The ball's trails: long streaks along the image.
    writeSequence(tree, "lightning_ball_sfx1_", 5, "tga", [](int i, float) {
        Image img(256, 64, hex(0x8070ff, 0));
        Rng rng(400 + i);
        for (int k = 0; k < 3; ++k)
            bolt(img, {0, rng.range(24, 40)}, {256, rng.range(24, 40)}, rng, 0.12f, 1.5f,
                 hex(0x9080ff), 6);
        return img;
    });
}

void writeFlares(DataTree& tree) {
    // A firework burst: sparks fly out and fade.
    for (int i = 0; i < 15; ++i) {
        float t = i / 14.0f;
        Image img(64, 64, hex(0xffd060, 0));
        Rng rng(500);
        for (int k = 0; k < 14; ++k) {
            float a = 2 * kPi * k / 14 + rng.range(-0.1f, 0.1f), speed = rng.range(0.7f, 1.0f);
            float r = 26 * speed * std::sqrt(t) + 2;
            float x = 32 + std::cos(a) * r, y = 32 + std::sin(a) * r + 6 * t * t;
            Rgba c = withAlpha(mix(hex(0xfff0c0), hex(0xff8040), t), 1 - t * 0.9f);
            float tail = 6 * std::sqrt(t) + 1;
            strokeLine(img, x, y, x - std::cos(a) * tail, y - std::sin(a) * tail, 2.0f,
                       solid(withAlpha(c, c.a * 0.6f)));
            fillCircle(img, x, y, 3.4f * (1 - t * 0.5f), solid(c));
        }
        fillCircle(img, 32, 32, 10 * (1 - t),
                   radialGradient(32, 32, 10 * (1 - t) + 0.1f, hex(0xffffff), hex(0xffe080, 0)));
        char name[64];
        std::snprintf(name, sizeof name, "textures/flare1_00%d.tga", i);
        tree.writeImage(name, img);
    }
}

void writeLifeBars(DataTree& tree) {
    // Drawn with their colour doubled, so at half brightness.
    Image bar(128, 32, hex(0x20a020, 0));
    fillRect(bar, 2, 4, 126, 28, linearGradient(0, 4, hex(0x50c050), 0, 28, hex(0x106010)), 10);
    fillRect(bar, 8, 7, 120, 13, solid(hex(0xa0e0a0, 0.5f)), 3);
    tree.writeImage("textures/gunlifebar.tga", bar);
    Image frame(128, 32, hex(0x000000, 0));
    fillRect(frame, 0, 0, 128, 32, solid(hex(0x101010, 0.9f)), 12);
    fillRect(frame, 4, 4, 124, 28, solid(hex(0x000000, 0)), 10, Blend::Replace);
    tree.writeImage("textures/gunlifebar_ramka.tga", frame);
}

} // namespace

void writeEffectImages(DataTree& tree) {
    writeLifeBars(tree);      // gunlifebar, gunlifebar_ramka
    writeBullets(tree);       // bullet, bullet_enemy, bulletglue
    writeShadesAndDots(tree); // fire_ball, pointGlow_1, star, shade, block1..4_shadow, carflr10/20
    writeSparkles(tree);      // sparkle1_blue/purple, sparkle2_blue/purple/green/red
    writeHitsAndExplosions(tree); // me_, glue_me_, enemy_me_, exp_, explosion2_, blow00
    writeGlows(tree);             // glow1_, glow2_, glow3_ in blue, green, red, yellow
    writeLightning(tree); // lightning1_, lightning2_, lightning_ball1_, lightning_ball_sfx1_
    writeFlares(tree);    // flare1_000 .. flare1_0014
}
