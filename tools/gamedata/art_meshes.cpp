// The meshes of folder "xfiles" with their textures. Sizes are in world
// units: a maze cell is 10 wide, the floor is y = 0, a mesh's own +z is the
// forward axis of the object that places it.
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "art.h"
#include "icons.h"
#include "materials.h"
#include "rng.h"

namespace {

// Builds the game's meshes in code, from bonuses and traps to blocks and walls, and writes them
// with their painted textures into a DataTree. Each writer fills a Geometry by selecting a
// material and then adding the shapes that wear it, so the order of those calls decides which
// texture a shape gets. One Shop is passed through all the writers and remembers which texture
// names are already written. Painters run at once inside the call that receives them, or not at
// all if their name is known. Shapes are made around the origin and placed by transforms that
// apply from right to left.
const UvRect kAll{0, 0, 1, 1};
const UvRect kFace{0, 0, 1, 0.75f};    // the face of a gloss() texture
// On a 128 pixel texture the face takes rows 0 to 96 and this band about rows 102 to 122, so a few
// rows separate the two.
const UvRect kEdge{0, 0.8f, 1, 0.95f}; // its edge band

// Adds materials to shapes and writes each texture once.
class Shop {
  public:
    // Only a reference is kept, so the tree must outlive the shop.
    explicit Shop(DataTree& tree) : tree_(tree) {}

    // A textured material; the texture is painted only the first time its name is used.
    int material(Geometry& g, const std::string& file, const std::function<Image()>& paint,
                 Rgba diffuse = hex(0xffffff)) {
        // insert().second is true only for a new name. A known name skips the painter, so two
        // callers that share a file name get the first caller's picture, whatever the second would
        // have painted.
        if (written_.insert(file).second) tree_.writeImage("xfiles/" + file, paint());
        Material m;
        m.diffuse = diffuse;
        m.texture = file;
        // The material is added even when the texture already exists, because indices belong to
        // one Geometry while texture files are shared by the whole run. The new index also becomes
        // the current material for the shapes that follow.
        return g.material = g.addMaterial(m);
    }
    // A material with a texture painted for an earlier mesh.
    int reuse(Geometry& g, const std::string& file) {
        // This check is what makes the null painter below harmless: material() calls its painter
        // only for names not yet in the set, and here the name is known to be there.
        if (!written_.count(file)) throw std::logic_error(file + " used before it was painted");
        return material(g, file, nullptr);
    }
    void mesh(const std::string& name, const Geometry& g) { tree_.writeMesh("xfiles/" + name, g); }

  private:
    DataTree& tree_;
    // Names without the folder prefix, in the same form as Material::texture.
    std::set<std::string> written_;
};

// Lays a flat outline on the floor plane: its y becomes z, so the top of an emblem points forward.
// The shift dz is added after scaling and is in world units; with scale 2.8 and dz 1.4 the point
// (0.5, 1) lands at x = 1.4, z = 4.2.
std::vector<V3> toXZ(const std::vector<Point>& unit, float scale, float dz = 0) {
    std::vector<V3> out;
    for (const Point& p : unit)
        out.push_back({p.x * scale, 0, p.y * scale + dz});
    return out;
}

// A paint of an outline that fills its own bounding box exactly, to match the
// planar cap texture coordinates of an extrusion.
Image capPaint(const std::vector<Point>& unit, Rgba colour, int size,
               const std::function<void(Image&, float, float, float)>& extra = nullptr) {
    // The limits start inside out so that the first point replaces all four. The outline needs at
    // least one point and some extent in both directions, since its width and height are divisors
    // below.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Point& p : unit) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Image img = gloss(size, colour);
    // Must stay the same share of the image as kFace, or the painted rim would no longer follow
    // the edge of the cap. For size 128 this is 96 rows.
    float face = size * 0.75f;
    // Image rows run downwards while outline y runs upwards, hence maxY - p.y: the highest point
    // goes to row 0 and the lowest to row 96 of a 128 pixel image.
    std::vector<Point> pts;
    for (const Point& p : unit)
        pts.push_back({(p.x - minX) / (maxX - minX) * size, (maxY - p.y) / (maxY - minY) * face});
    // A darker rim inside the outline gives the flat face an edge.
    strokePolyline(img, pts, size * 0.06f, solid(scaled(colour, 0.55f)));
    // Closes the rim from the last point back to the first.
    strokeLine(img, pts.back().x, pts.back().y, pts.front().x, pts.front().y, size * 0.06f,
               solid(scaled(colour, 0.55f)));
    if (extra) extra(img, size, face, 0);
    return img;
}

// A box with one texture on its sides and another on its top.
Geometry texturedBox(Shop& shop, const std::string& side, const std::function<Image()>& paintSide,
                     const std::string& top, const std::function<Image()>& paintTop, V3 size,
                     float y0 = 0) {
    // The Geometry is fresh, so the side material gets index 0 and the top material index 1. The
    // code below relies on that order.
    Geometry g;
    shop.material(g, side, paintSide);
    shop.material(g, top, paintTop);
    // The second material() call left index 1 selected. The box is built with the side material
    // and only its top is switched over afterwards.
    g.material = 0;
    // Raising the centre by half the height puts the bottom at y0: a wall 12 high is centred at 6
    // and stands on the floor.
    addBox(g, Xf::translate({0, y0 + size.y / 2, 0}) * Xf::scale(size), kAll);
    // One corner is enough to judge a triangle, as the corners of a flat box face share its
    // normal. The top has y near 1, the sides 0 and the bottom -1, so the bottom keeps the side
    // texture.
    for (Triangle& t : g.triangles)
        if (g.vertices[t.a].normal.y > 0.5f) t.material = 1;
    return g;
}

// ---- bonuses: unlit, about 6 units across, centred on the origin ----

Geometry emblemSlab(Shop& shop, const std::string& texture, const std::vector<Point>& outline,
                    Rgba colour, float scale, float thickness) {
    Geometry g;
    shop.material(g, texture, [&] { return capPaint(outline, colour, 128); });
    // The slab is centred on y = 0: a thickness of 1.8 reaches from -0.9 to 0.9. Callers may go on
    // adding materials and shapes to the returned geometry.
    addExtrusion(g, Xf(), toXZ(outline, scale), -thickness / 2, thickness / 2, kFace, kEdge);
    return g;
}

// A bullet lying along +z: a round body, an ogive nose and a rim at the back.
void addBullet(Geometry& g, const Xf& xf, float radius, float length) {
    // Pairs of radius and height, from the back to the tip. Starting at radius 0 closes the back.
    // For radius 1.2 and length 6.2 the rim is about 1.3 in radius and 0.5 long.
    std::vector<Point2> profile = {{0, 0},
                                   {radius * 1.08f, 0},
                                   {radius * 1.08f, length * 0.08f},
                                   {radius, length * 0.1f},
                                   {radius, length * 0.55f}};
    // The nose is a quarter of an ellipse over the last 45% of the length. The loop starts at 1
    // because i = 0 would repeat the last point of the body; at i = 8 the radius is practically 0
    // and the height is the full length.
    for (int i = 1; i <= 8; ++i) {
        float a = i / 8.0f * kPi / 2;
        profile.push_back({radius * std::cos(a), length * 0.55f + length * 0.45f * std::sin(a)});
    }
    // Lathe along +y, then laid down along +z; u = 0.75 ends up on top.
    addLathe(g, xf * Xf::rotateX(kPi / 2) * Xf::translate({0, -length / 2, 0}), profile, 16, kAll);
}

void writeBonuses(Shop& shop) {
    {
        Geometry g;
        Rgba c = emblemColour(Emblem::Speed);
        shop.material(g, "superspeed.jpg", [&] { return capPaint(chevronOutline(), c, 128); });
        // Two equal chevrons, one behind the other along the forward axis, share one material.
        for (float dz : {-1.4f, 1.4f})
            addExtrusion(g, Xf(), toXZ(chevronOutline(), 2.8f, dz), -0.6f, 0.6f, kFace, kEdge);
        shop.mesh("superspeed1.x", g);
    }
    {
        Geometry g;
        shop.material(g, "bullet_brass.jpg", [] {
            return roundBar(128, 64, emblemColour(Emblem::DoubleBullet), 0.75f, 0);
        });
        // The centres are 3 apart and each rim is about 1.3 in radius, which leaves a gap of about
        // 0.4 between the bullets.
        for (float x : {-1.5f, 1.5f})
            addBullet(g, Xf::translate({x, 0, 0}), 1.2f, 6.2f);
        shop.mesh("2bullet1.x", g);
    }
    {
        Geometry g;
        Rgba c = emblemColour(Emblem::QuadBullet);
        shop.material(g, "bullet_violet.jpg", [&] { return roundBar(128, 64, c, 0.75f, 0); });
        // Each bullet is first moved out along +z and then turned about the up axis by a quarter
        // turn more than the one before. With length 2.8 it spans 0.5 to 3.3 from the centre, so
        // the whole is 6.6 across.
        for (int k = 0; k < 4; ++k)
            addBullet(g, Xf::rotateY(k * kPi / 2) * Xf::translate({0, 0, 1.9f}), 0.75f, 2.8f);
        // Selected after the bullets, so only the hub sphere wears it.
        shop.material(g, "hub_violet.jpg", [&] { return gloss(64, mix(c, hex(0xffffff), 0.3f)); });
        addSphere(g, Xf::scale(1.0f), 16, 8, kFace);
        shop.mesh("4sides1.x", g);
    }
    {
        Geometry g;
        Rgba c = emblemColour(Emblem::Coin);
        shop.material(g, "coin.jpg", [&] {
            Image img = gloss(128, c);
            // Flattens the glossy face before the emblem goes on and leaves the rows from 96 down,
            // which kEdge samples, as they were.
            fillRect(img, 0, 0, 128, 96, solid(scaled(c, 0.8f)));
            paintEmblem(img, Emblem::Coin, 64, 48, 118);
            return img;
        });
        // Fits the emblem, which is centred at (64, 48) and 118 wide: u from 0.04 to 0.96 is about
        // pixels 5 to 123. The v range stays inside the face, which ends at 0.75.
        UvRect faceDisc{0.04f, 0.02f, 0.96f, 0.73f};
        // The cylinder grows upwards from its base, so starting 0.45 down centres its 0.9 height
        // on the origin.
        addCylinder(g, Xf::translate({0, -0.45f, 0}) * Xf::scale({2.9f, 0.9f, 2.9f}), 1, 1, 32,
                    kEdge, true, true, faceDisc);
        shop.mesh("bucks1.x", g);
    }
    shop.mesh("heart1.x", emblemSlab(shop, "heart.jpg", heartOutline(), emblemColour(Emblem::Heart),
                                     3.3f, 1.8f));
    {
        // The rim is the larger slab, from y = -0.5 to 0.5. The coloured plate below starts at
        // 0.3, inside it, and rises to 0.8, so the plate stands 0.3 proud with no gap.
        Geometry g = emblemSlab(shop, "shield_rim.jpg", shieldOutline(), hex(0xc8d0e0), 3.2f, 1.0f);
        shop.material(g, "shield.jpg",
                      [] { return capPaint(shieldOutline(), emblemColour(Emblem::Shield), 128); });
        addExtrusion(g, Xf::translate({0, 0, -0.1f}), toXZ(shieldOutline(), 2.4f), 0.3f, 0.8f,
                     kFace, kEdge, false);
        shop.mesh("armour1.x", g);
    }
    {
        Geometry g;
        shop.material(g, "glue_drop.jpg",
                      [] { return roundBar(128, 64, emblemColour(Emblem::Glue), 0.75f, 0); });
        std::vector<Point2> drop; // round below, drawn to a point at the top
        for (int i = 0; i <= 16; ++i) {
            // Runs from the bottom at height -2.4 to the point at 2.4. Halfway, at i = 8, the
            // radius is about 2.04 and the height about -1.0, which puts the bulk of the drop low.
            float t = kPi * i / 16;
            // Rounding can push the last cosine just below zero, and a negative base with the
            // power 0.7 would give NaN, hence the clamp.
            drop.push_back({2.6f * std::sin(t) * std::pow(std::max(0.0f, std::cos(t / 2)), 0.7f),
                            2.4f - 4.8f * std::cos(t / 2)});
        }
        // Laid flat with the point leading along +z, and a little squashed.
        addLathe(g, Xf::scale({1, 0.65f, 1}) * Xf::rotateX(kPi / 2) * Xf::translate({0, -0.3f, 0}),
                 drop, 20, kAll);
        shop.mesh("glue1.x", g);
    }
    {
        Geometry g;
        shop.material(g, "clock_case.jpg",
                      [] { return roundBar(64, 32, hex(0xd03030), 0.75f, 0); });
        // The two bells sit at the front, left and right. Their centres are about 2.86 from the
        // middle, just past the case radius of 2.7, so they straddle its rim.
        addSphere(g, Xf::translate({-1.7f, 0.4f, 2.3f}) * Xf::scale(0.9f), 12, 6, kAll);
        addSphere(g, Xf::translate({1.7f, 0.4f, 2.3f}) * Xf::scale(0.9f), 12, 6, kAll);
        shop.material(g, "clock.jpg", [] {
            Image img = gloss(128, hex(0xd03030));
            // Paints the face in one flat colour, so the dial is not drawn over the gloss.
            fillRect(img, 0, 0, 128, 96, solid(hex(0xd03030)));
            paintEmblem(img, Emblem::Clock, 64, 53, 120);
            return img;
        });
        // The lower limit works out at 0.725, just inside the face part of the texture, so the cap
        // does not pick up the edge band.
        UvRect face{0.12f, 0.08f, 0.88f, 0.90f * 0.75f + 0.05f};
        addCylinder(g, Xf::translate({0, -0.6f, 0}) * Xf::scale({2.7f, 1.2f, 2.7f}), 1, 1, 32,
                    kEdge, true, true, face);
        shop.mesh("clock1.x", g);
    }
    shop.mesh("momentomore1.x",
              emblemSlab(shop, "bolt.jpg", boltOutline(), emblemColour(Emblem::Bolt), 3.4f, 1.2f));
    {
        Geometry g = emblemSlab(shop, "burst.jpg", starOutline(8, 0.5f),
                                emblemColour(Emblem::Burst), 3.2f, 1.2f);
        shop.material(g, "burst_core.jpg", [] { return gloss(64, hex(0xffe0f4)); });
        // The core starts at 0.5, a little inside the slab whose top is at 0.6, and ends at 0.8.
        // Its bottom is left off because the slab hides it.
        addCylinder(g, Xf::translate({0, 0.5f, 0}) * Xf::scale({1.1f, 0.3f, 1.1f}), 1, 0.8f, 20,
                    kEdge, false, true, kFace);
        shop.mesh("fastshot1.x", g);
    }
}

// ---- traps ----

void writeThorns(Shop& shop) {
    {
        // This block has to come before the spikes, which reuse the plate texture painted here.
        Geometry g;
        shop.material(g, "thorns_plate.jpg", [] {
            Image img = metal(128, 128, hex(0x606670), 1, 5);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Sixteen holes at 16, 48, 80 and 112 pixels each way, so the half spacing at
                    // the border makes the pattern even across the plate.
                    float cx = 16 + x * 32.0f, cy = 16 + y * 32.0f;
                    fillCircle(img, cx, cy, 8, solid(hex(0x101010)));
                    fillRing(img, cx, cy, 9, 2, solid(hex(0xa0a8b0)));
                }
            bevel(img, 6, 0.5f);
            return img;
        });
        addBox(g, Xf::translate({0, 0.12f, 0}) * Xf::scale({9.4f, 0.24f, 9.4f}), kAll);
        shop.mesh("thorns_base1_1.x", g);
    }
    // Steel spikes with red tips; the second set is fewer, thicker and orange.
    auto spikes = [&](const char* name, const char* texture, int n, float radius, Rgba tip,
                      uint32_t seed) {
        Geometry g;
        shop.material(g, texture, [=] {
            Image img(64, 128);
            // The first 40 of 128 rows are the coloured tip; below them (y - 40) / 88 runs from 0
            // to 1 and darkens the steel towards the foot.
            shade(img, [=](float, float y, const Rgba&) {
                return y < 40 ? mix(tip, hex(0xffffff), 0.15f)
                              : mix(hex(0xd0d8e0), hex(0x505860), (y - 40) / 88);
            });
            grime(img, 0.1f, 4, seed);
            return img;
        });
        // The 9 units are split into n equal strips with a spike in the middle of each: n = 4
        // gives centres at -3.375, -1.125, 1.125 and 3.375, and n = 3 gives -3, 0 and 3.
        float step = 9.0f / n;
        // A fixed seed and a fixed loop order give the same heights on each run. Another draw from
        // this generator ahead of the loop would change the shape of the whole set.
        Rng rng(seed);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                float x = -4.5f + step * (i + 0.5f), z = -4.5f + step * (j + 0.5f);
                float h = rng.range(7.0f, 8.5f);
                // The foot is at -0.5 and the extra 0.5 of length makes up for it, so the tip ends
                // exactly at h. The end radius of 0 makes a cone, which needs no top cap.
                addCylinder(g, Xf::translate({x, -0.5f, z}) * Xf::scale({radius, h + 0.5f, radius}),
                            1, 0, 10, kAll, true, false, kAll);
            }
        shop.reuse(g, "thorns_plate.jpg");
        // The block spans y = -0.85 to -0.05. It encloses the feet of the spikes and its top stays
        // just under the mesh's own zero.
        addBox(g, Xf::translate({0, -0.45f, 0}) * Xf::scale({9.0f, 0.8f, 9.0f}), kAll);
        shop.mesh(name, g);
    };
    // Fewer spikes go with a larger radius: 0.8 at a spacing of 2.25 and 1.15 at a spacing of 3
    // both leave about 0.7 between neighbours.
    spikes("thorns1_1.x", "spike_red.jpg", 4, 0.8f, hex(0xe02020), 11);
    spikes("thorns1_2.x", "spike_orange.jpg", 3, 1.15f, hex(0xff9010), 12);
}

void writePropeller(Shop& shop) {
    {
        // Two posts in the end cells and a beam behind the blade's plane.
        Geometry g;
        shop.material(g, "gantry.jpg", [] { return metal(128, 128, hex(0x5a6a7a), 2, 21); });
        for (float x : {-25.0f, 25.0f})
            addBox(g, Xf::translate({x, 12.5f, 2.5f}) * Xf::scale({3, 25, 3}), kAll);
        // The length of 53 is the 50 between the post centres plus one post width, so the beam
        // ends flush with their outer faces.
        addBox(g, Xf::translate({0, 23.5f, 2.5f}) * Xf::scale({53, 2.5f, 2.2f}), kAll);
        shop.material(g, "hub.jpg", [] { return roundBar(64, 32, hex(0x808890), 0.25f, 0); });
        addBox(g, Xf::translate({0, 21, 2.2f}) * Xf::scale({4, 4, 2.6f}), kAll);
        // The axle sits at height 21, starts in the hub block and runs along -z from 1.5 to -0.9,
        // towards the plane of the blade.
        addCylinder(
            g, Xf::translate({0, 21, 1.5f}) * Xf::rotateX(-kPi / 2) * Xf::scale({0.9f, 2.4f, 0.9f}),
            1, 1, 12, kAll, true, true, kAll);
        shop.mesh("propellerpost1_1.x", g);
    }
    {
        // The rotor: one bar through the hub along the up axis, turning about forward.
        Geometry g;
        shop.material(g, "blade.jpg", [] {
            Image img = hazard(64, 256, hex(0xe02818), hex(0xf0f0f0), 24);
            grime(img, 0.08f, 4, 31);
            return img;
        });
        // The points go once round the edge, so their order matters. The bar is 1.3 wide each side
        // at the middle and 1.8 near the ends, with cut corners. Its half length of 20.5 is less
        // than the 21 of the axle height, so a rotor centred on the axle clears the floor by 0.5.
        std::vector<V3> outline = {{-1.8f, 0, -19.5f}, {-0.6f, 0, -20.5f}, {0.6f, 0, -20.5f},
                                   {1.8f, 0, -19.5f},  {1.3f, 0, 0},       {1.8f, 0, 19.5f},
                                   {0.6f, 0, 20.5f},   {-0.6f, 0, 20.5f},  {-1.8f, 0, 19.5f},
                                   {-1.3f, 0, 0}};
        // Extruded in x-z, then stood up: its length along y, its depth along z
        // (deep enough to read as a beam from the camera above).
        addExtrusion(g, Xf::rotateX(-kPi / 2), outline, -1.8f, 1.8f, kAll, kAll);
        // Relies on the post block above having painted the hub texture first.
        shop.reuse(g, "hub.jpg");
        addCylinder(
            g, Xf::translate({0, 0, -0.8f}) * Xf::rotateX(kPi / 2) * Xf::scale({1.4f, 1.6f, 1.4f}),
            1, 0.8f, 14, kAll, true, true, kAll);
        shop.mesh("propeller1_1.x", g);
    }
}

void writeDoors(Shop& shop) {
    // One leaf: from its origin back to x = -5, so two leaves facing each
    // other close a corridor when both stand at its centre.
    // Seen from above, a leaf is its top: warning stripes.
    Geometry g = texturedBox(
        shop, "door.jpg",
        [] {
            Image img = metal(128, 128, hex(0x4a5866), 2, 41);
            Image stripe = hazard(24, 128, hex(0xf0c020), hex(0x202020), 10);
            // The stripe is 24 wide, so placing it at 104 fills the texture exactly to its right
            // edge. The bevel follows, so it shades the stripe too.
            drawImage(img, stripe, 104, 0);
            bevel(img, 5, 0.4f);
            return img;
        },
        "door_top.jpg", [] { return hazard(128, 32, hex(0xf0c020), hex(0x202020), 12); },
        V3(5, 11, 1.6f));
    // The box comes back centred, from x = -2.5 to 2.5. The shift moves it to -5 to 0, so its
    // leading edge is at the origin and two leaves span a 10 wide cell.
    g.transform(Xf::translate({-2.5f, 0, 0}));
    shop.mesh("doors1_2.x", g);
}

void writeSlidingThorns(Shop& shop) {
    // Left and right bars meet at their origins; spikes point at each other.
    auto bar = [&](const char* name, const char* texture, float side, Rgba colour, Rgba tip,
                   int teeth) {
        Geometry g;
        // Left and right bars pass the same texture name, so only the first of a pair is painted.
        // Both calls must therefore give the same colours.
        shop.material(g, texture, [=] { return metal(128, 64, colour, 1, teeth); });
        // side is -1 or 1 and mirrors the bar: it covers 2 to 5 units from the origin on its own
        // side, and 0 to 8 in height.
        addBox(g, Xf::translate({side * 3.5f, 4, 0}) * Xf::scale({3, 8, 2.2f}), kAll);
        // Swaps the first four characters, so "bar_steel.jpg" becomes "tip_steel.jpg". The name
        // passed in must therefore begin with a four character prefix such as "bar_".
        shop.material(g, std::string(texture).replace(0, 4, "tip_"), [=] {
            Image img(64, 64);
            shade(img,
                  [=](float, float y, const Rgba&) { return mix(tip, hex(0xe0e8f0), y / 64); });
            return img;
        });
        for (int k = 0; k < teeth; ++k) {
            // Spreads the rows evenly over 6.6 units above 1.2: three teeth give heights 2.3, 4.5
            // and 6.7.
            float y = 1.2f + (6.6f / teeth) * (k + 0.5f);
            // Two cones per row. Each starts at the inner face of the bar, 2 units out, and is 2
            // long, so its point reaches x = 0; the turn by side makes it point inwards on either
            // side.
            for (float z : {-0.6f, 0.6f})
                addCylinder(g,
                            Xf::translate({side * 2.0f, y, z}) * Xf::rotateZ(side * kPi / 2) *
                                Xf::scale({0.55f, 2.0f, 0.55f}),
                            1, 0, 8, kAll, false, false, kAll);
        }
        shop.mesh(name, g);
    };
    bar("thornshoris_left1_1.x", "bar_steel.jpg", -1, hex(0x707880), hex(0xd02020), 3);
    bar("thornshoris_right1_1.x", "bar_steel.jpg", 1, hex(0x707880), hex(0xd02020), 3);
    bar("thornshoris_left1_2.x", "bar_red.jpg", -1, hex(0x903020), hex(0xffa020), 4);
    bar("thornshoris_right1_2.x", "bar_red.jpg", 1, hex(0x903020), hex(0xffa020), 4);
    // The base: a slot across the floor, with housings where the bars hide.
    auto base = [&](const char* name, const char* texture, Rgba colour) {
        Geometry g;
        shop.material(g, texture, [=] {
            Image img = metal(128, 32, colour, 1, 51);
            fillRect(img, 0, 10, 128, 22, solid(hex(0x101010)));
            return img;
        });
        // The slot plate is 3 deep against 2.2 for the bars, so it shows on both sides of them.
        addBox(g, Xf::translate({0, 0.1f, 0}) * Xf::scale({10, 0.2f, 3}), kAll);
        shop.mesh(name, g);
    };
    base("thornshoris_base1_1.x", "slot_steel.jpg", hex(0x606870));
    base("thornshoris_base1_2.x", "slot_red.jpg", hex(0x803020));
}

// ---- cannons: barrel along -z at height 6 (shots leave there), post, base ----

void writeCannons(Shop& shop) {
    auto cannon = [&](const char* prefix, Rgba body, Rgba accent, float bore, bool nozzle) {
        // A std::string is needed to join the prefix with literals, and the painters capture their
        // own copy of what they use.
        std::string p = prefix;
        {
            Geometry g;
            shop.material(g, p + "_base.jpg", [=] {
                Image img = metal(128, 128, scaled(body, 0.6f), 1, 61);
                bevel(img, 10, 0.5f);
                return img;
            });
            addBox(g, Xf::translate({0, 0.75f, 0}) * Xf::scale({8.5f, 1.5f, 8.5f}), kAll);
            // The second step starts at 1.5, where the first ends, and ends at 2.1, where the post
            // begins.
            addBox(g, Xf::translate({0, 1.8f, 0}) * Xf::scale({6, 0.6f, 6}), kAll);
            shop.mesh(p + "1_base1.x", g);
        }
        {
            Geometry g;
            shop.material(g, p + "_post.jpg", [=] {
                Image img = roundBar(128, 64, body, 0.25f, 3);
                fillRect(img, 0, 40, 128, 48, solid(accent));
                return img;
            });
            addCylinder(g, Xf::translate({0, 2.1f, 0}) * Xf::scale({2.8f, 3.2f, 2.8f}), 1, 0.9f, 20,
                        kAll, false, false, kAll);
            // A quarter ellipse that continues the post: it starts at height 5.3 with radius 2.52,
            // which is the post's 2.8 narrowed by 0.9, and closes at height 7.5. A change to the
            // post's size has to be carried over here.
            std::vector<Point2> dome;
            for (int i = 0; i <= 8; ++i)
                dome.push_back(
                    {2.52f * std::cos(i * kPi / 16), 5.3f + 2.2f * std::sin(i * kPi / 16)});
            addLathe(g, Xf(), dome, 20, kAll);
            shop.mesh(p + "1_post1.x", g);
        }
        {
            Geometry g;
            shop.material(g, p + "_barrel.jpg", [=] {
                return roundBar(128, 64, mix(body, hex(0xffffff), 0.15f), 0.75f, 4);
            });
            // Along -z: lathed up +y, then turned to point backward.
            std::vector<Point2> barrel = {
                {0, 0}, {bore * 1.3f, 0}, {bore * 1.3f, 1.0f}, {bore, 1.2f}, {bore, 6.0f}};
            // Both endings widen the barrel, and neither returns to radius 0, so the profile
            // leaves the mouth open. The nozzle flares to 1.7 times the bore and is 7.6 long; the
            // plain muzzle has a collar of 1.4 times and is 7.2 long.
            if (nozzle)
                barrel.insert(barrel.end(),
                              {{bore * 1.7f, 6.6f}, {bore * 1.7f, 7.6f}, {bore * 1.2f, 7.6f}});
            else
                barrel.insert(barrel.end(),
                              {{bore * 1.4f, 6.1f}, {bore * 1.4f, 7.2f}, {bore * 0.6f, 7.2f}});
            // The back end lies at z = 1.2, inside the dome of the post, so the mouth of the plain
            // gun ends up at z = -6 and that of the nozzle at -6.4.
            addLathe(g, Xf::translate({0, 6, 1.2f}) * Xf::rotateX(-kPi / 2), barrel, 16, kAll);
            shop.mesh(p + "1_burrel1.x", g);
        }
    };
    cannon("gun", hex(0x505860), hex(0xd02020), 0.75f, false);
    cannon("gluegun", hex(0x3c8c30), hex(0xf0d020), 0.95f, true);
}

void writeOtherTraps(Shop& shop) {
    {
        // The electric trap is drawn at a fifth of its size, hovering at 5.
        Geometry g;
        shop.material(g, "etrap_core.jpg", [] {
            Image img = rock(128, 64, hex(0xc0f0ff), hex(0x3078e0), 71);
            return img;
        });
        addSphere(g, Xf::scale(11), 20, 10, kAll);
        shop.material(g, "etrap_ring.jpg",
                      [] { return roundBar(128, 32, hex(0xc0c8d0), 0.25f, 6); });
        addTorus(g, Xf::scale({15, 15, 15}), 0.12f, 32, 8, kAll);
        // The same ring turned a quarter about x, so the two cross at right angles.
        addTorus(g, Xf::rotateX(kPi / 2) * Xf::scale({15, 15, 15}), 0.12f, 32, 8, kAll);
        shop.material(g, "etrap_tip.jpg", [] { return gloss(64, hex(0xffe040)); });
        const V3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        // A cylinder stands along +y, so up needs no turn and down needs half a turn about x. The
        // level directions are laid along +z first and then swung round: for (1, 0, 0) the angle
        // is atan2(1, 0), a quarter turn from +z to +x.
        for (V3 d : dirs) {
            // A cone from the core outward along d.
            Xf turn = d.y > 0.5f    ? Xf()
                      : d.y < -0.5f ? Xf::rotateX(kPi)
                                    : Xf::rotateY(std::atan2(d.x, d.z)) * Xf::rotateX(kPi / 2);
            // The cone starts at 9, inside the core of radius 11, and ends at 21, beyond the
            // rings. At a fifth of the size the points reach 4.2, so hovering at 5 keeps the
            // lowest one 0.8 above the floor.
            addCylinder(g, turn * Xf::translate({0, 9, 0}) * Xf::scale({3, 12, 3}), 1, 0, 12, kFace,
                        true, false, kFace);
        }
        shop.mesh("electrictrap.x", g);
    }
    {
        // A round pad with four pylons; the glows burn at their tops.
        Geometry g;
        shop.material(g, "teleporter_pad.jpg", [] {
            Image img(128, 128);
            shade(img, [](float x, float y, const Rgba&) {
                // r is 0 at the centre and 1 where the circle touches the edge of the image.
                float dx = x - 64, dy = y - 64, r = std::hypot(dx, dy) / 64, a = std::atan2(dy, dx);
                // The factor 3 on the angle gives three arms, and adding r * 14 bends them into
                // spirals.
                float swirl = 0.5f + 0.5f * std::sin(a * 3 + r * 14);
                Rgba c = mix(hex(0x102050), hex(0x40c0ff), swirl * (1 - r));
                // The white glow fades out at a third of the radius, where 1 - r * 3 reaches 0;
                // the clamp keeps the square from brightening the rest again.
                return mix(c, hex(0xffffff), std::pow(clamp01(1 - r * 3), 2));
            });
            fillRing(img, 64, 64, 60, 5, solid(hex(0xa0a8c0)));
            return img;
        });
        addCylinder(g, Xf::scale({4.8f, 0.6f, 4.8f}), 1, 0.95f, 32, kEdge, false, true, kAll);
        shop.material(g, "teleporter_pylon.jpg",
                      [] { return roundBar(64, 64, hex(0x9098b0), 0.25f, 5); });
        // The pylons rise from 0.5 to 12 and taper to 0.6 of their foot radius.
        for (float x : {-3.5f, 3.5f})
            for (float z : {-3.5f, 3.5f})
                addCylinder(g, Xf::translate({x, 0.5f, z}) * Xf::scale({0.45f, 11.5f, 0.45f}), 1,
                            0.6f, 10, kAll, false, true, kAll);
        shop.mesh("teleporter1_1.x", g);
    }
    {
        Geometry g;
        shop.material(g, "box_expl_side.jpg", [] {
            Image img = planks(128, 128, 5, hex(0xa02818), 81);
            Image band = hazard(128, 20, hex(0xf0c020), hex(0x181818), 10);
            // Row 54 centres the 20 row band on the 128 row side.
            drawImage(img, band, 0, 54);
            bevel(img, 8, 0.5f);
            return img;
        });
        shop.material(g, "box_expl_top.jpg", [] {
            Image img = planks(128, 128, 5, hex(0xa02818), 82);
            fillCircle(img, 64, 64, 34, solid(hex(0xf0c020)));
            // The order builds the sign up in layers: disc, dark star over it, then a small disc
            // on top of the star.
            fillPolygon(img, placeOutline(starOutline(10, 0.55f), 64, 64, 58),
                        solid(hex(0x181818)));
            fillCircle(img, 64, 64, 10, solid(hex(0xf0c020)));
            bevel(img, 8, 0.5f);
            return img;
        });
        // Box faces: the top uses material 1, the sides material 0.
        Geometry sides;
        // g served only to collect the two materials. Copying its list keeps index 0 for the sides
        // and 1 for the top, and the shapes go into this second geometry.
        sides.materials = g.materials;
        sides.material = 0;
        addBox(sides, Xf::translate({0, 4, 0}) * Xf::scale(8), kAll);
        for (Triangle& t : sides.triangles)
            if (sides.vertices[t.a].normal.y > 0.5f) t.material = 1;
        shop.mesh("box1_expl.x", sides);
    }
}

// ---- blocks (destructible, 9 high) and walls (12 high) ----

void writeBlocks(Shop& shop) {
    // Five families of five: crates, ice, mossy stone, steel, bricks. The
    // variants of a family differ in tint and pattern.
    struct Family {
        const char* texture;
        // Takes the variant from 1 to 5, a seed for the pattern and a brightness factor. Ice and
        // steel ignore the factor and shift their colour with v instead.
        std::function<Image(int v, uint32_t seed, float tint)> paint;
    };
    const Family families[5] = {
        {"crate",
         [](int v, uint32_t seed, float tint) {
             Rgba wood = scaled(hex(0xb07838), tint);
             // v % 3 gives 4, 5, 3, 4 and 5 planks for variants 1 to 5; variants 1 and 4 still
             // differ by tint, seed and brace.
             Image img = planks(128, 128, 3 + v % 3, wood, seed);
             bevel(img, 10, 0.55f);
             // Odd variants get a diagonal brace, drawn after the bevel so that it lies over the
             // shaded rim.
             if (v % 2) strokeLine(img, 10, 10, 118, 118, 10, solid(scaled(wood, 0.7f)));
             return img;
         }},
        {"ice",
         [](int v, uint32_t seed, float) {
             Rgba ice = mix(hex(0x90d8ff), hex(0x4080e0), v * 0.15f);
             Image img = rock(128, 128, mix(ice, hex(0xffffff), 0.4f), ice, seed);
             for (int k = 0; k < 3; ++k)
                 strokeLine(img, 20.0f + 30 * k, 8, 40.0f + 30 * k + 10 * v, 120, 2,
                            solid(hex(0xffffff, 0.6f)));
             bevel(img, 8, 0.6f);
             return img;
         }},
        {"mossy",
         [](int v, uint32_t seed, float tint) {
             Image img = bricks(128, 128, 2 + v % 2, 2, scaled(hex(0x7a8a6a), tint), hex(0x404a38),
                                true, seed);
             // Works on the finished bricks: moss starts where the noise passes 0.55 and covers
             // fully from about 0.88. The shifted seed sets the noise apart from the one used for
             // the bricks.
             shade(img, [=](float x, float y, const Rgba& c) {
                 float m = fractalNoise(x / 128, y / 128, 4, 4, seed + 1);
                 return mix(c, hex(0x3c7a28), clamp01((m - 0.55f) * 3));
             });
             bevel(img, 6, 0.4f);
             return img;
         }},
        {"steel",
         [](int v, uint32_t seed, float) {
             Rgba steel = mix(hex(0x8098a8), hex(0x506878), v * 0.15f);
             Image img = metal(128, 128, steel, 1 + v % 2, seed);
             strokeLine(img, 20, 64, 108, 64, 8, solid(scaled(steel, 0.7f)));
             strokeLine(img, 64, 20, 64, 108, 8, solid(scaled(steel, 0.7f)));
             bevel(img, 10, 0.6f);
             return img;
         }},
        {"brick",
         [](int v, uint32_t seed, float tint) {
             Image img = bricks(128, 128, 4 + v % 2, 2, scaled(hex(0xb84a30), tint), hex(0xc8b8a0),
                                true, seed);
             bevel(img, 5, 0.35f);
             return img;
         }},
    };
    // The position of a family in the array sets its mesh number and its seeds, so reordering the
    // array would change what the existing Block names show.
    for (int f = 0; f < 5; ++f)
        for (int v = 1; v <= 5; ++v) {
            std::string n = std::to_string(v);
            Geometry g;
            // v stays below 10, so no two blocks share a seed: family index 2 with variant 3 gives
            // 123.
            uint32_t seed = 100 + 10 * f + v;
            // Runs from 0.91 for the first variant to 1.15 for the fifth.
            float tint = 0.85f + 0.06f * v;
            shop.material(g, families[f].texture + n + ".jpg",
                          [&] { return families[f].paint(v, seed, tint); });
            // At 9.4 wide the block leaves 0.3 free on each side of its 10 wide cell.
            addBox(g, Xf::translate({0, 4.5f, 0}) * Xf::scale({9.4f, 9, 9.4f}), kAll);
            shop.mesh("Block" + std::to_string(f + 1) + "_" + n + ".x", g);
        }
    // Stones: rough boulders, each one shaped by its own noise.
    for (int v = 1; v <= 5; ++v) {
        Geometry g;
        std::string n = std::to_string(v);
        shop.material(g, "stone" + n + ".jpg", [=] {
            return rock(128, 128, scaled(hex(0xa09080), 0.9f + 0.05f * v), hex(0x4a4038), 200 + v);
        });
        addSphere(g, Xf(), 24, 12, kAll);
        uint32_t seed = 300 + v;
        for (Vertex& vert : g.vertices) {
            // A copy, because the position is overwritten below while all three coordinates still
            // depend on the old one.
            V3 d = vert.pos;
            // Noise of the point on the sphere, so that equal points bulge alike.
            float bump = 0.75f + 0.25f * (valueNoise(d.x * 1.5f + 4, d.z * 1.5f + 4, 64, seed) +
                                          valueNoise(d.y * 1.5f + 4, d.x * 1.5f + 4, 64, seed + 1));
            // Lifting the unit sphere by 0.9 instead of 1 sinks the lowest point slightly below
            // the floor, so the boulder does not balance on a single point.
            vert.pos = V3(d.x * 4.6f * bump, (d.y + 0.9f) * 4.4f * bump, d.z * 4.6f * bump);
        }
        // Has to follow the loop: the normals of the plain sphere no longer fit the moved
        // vertices.
        smoothNormals(g);
        shop.mesh("stone1_" + n + ".x", g);
    }
}

void writeWalls(Shop& shop) {
    // Exactly one cell wide, so neighbouring walls touch, unlike the blocks.
    const V3 size(10, 12, 10);
    // Takes the image by value and returns it, so a painter can wrap its result in one expression.
    // Only the tops get this bevel; it outlines each cell from above.
    auto capped = [](Image img) {
        bevel(img, 10, 0.45f);
        return img;
    };
    shop.mesh("wall1_1.x",
              texturedBox(
                  shop, "wall_stone.jpg",
                  [] { return bricks(128, 128, 6, 3, hex(0x5a6c88), hex(0x303848), true, 501); },
                  "wall_stone_top.jpg",
                  [&] { return capped(rock(128, 128, hex(0x8898b0), hex(0x485870), 502)); }, size));
    shop.mesh("wall2_1.x",
              texturedBox(
                  shop, "wall_brick.jpg",
                  [] { return bricks(128, 128, 10, 4, hex(0x8c3a28), hex(0x584840), true, 511); },
                  "wall_brick_top.jpg",
                  [&] { return capped(rock(128, 128, hex(0xa08070), hex(0x604030), 512)); }, size));
    shop.mesh("wall3_1.x",
              texturedBox(
                  shop, "wall_metal.jpg", [] { return metal(128, 128, hex(0x506070), 2, 521); },
                  "wall_metal_top.jpg",
                  [&] {
                      Image img = hazard(128, 128, hex(0x404850), hex(0x30363c), 16);
                      return capped(img);
                  },
                  size));
    shop.mesh("wall4_1.x",
              texturedBox(
                  shop, "wall_hedge.jpg",
                  [] { return rock(128, 128, hex(0x4a9a38), hex(0x1a4a18), 531); },
                  "wall_hedge_top.jpg",
                  [&] { return capped(rock(128, 128, hex(0x60b048), hex(0x205a20), 532)); }, size));
    // Two cells wide and deep, and 16 high, so it stands 4 above the ordinary walls.
    shop.mesh("bigblock1_1.x",
              texturedBox(
                  shop, "bigblock.jpg",
                  [] { return bricks(128, 128, 4, 2, hex(0x707078), hex(0x383840), false, 541); },
                  "bigblock_top.jpg",
                  [&] { return capped(metal(128, 128, hex(0x606870), 2, 542)); }, V3(20, 16, 20)));
}

} // namespace

void writeMeshes(DataTree& tree) {
    // One shop for the whole run. Texture names must differ between writers, as a clash would
    // silently keep the earlier picture. The reuse() calls stay within a single writer, so the
    // writers themselves do not depend on their order.
    Shop shop(tree);
    writeBonuses(shop);   // superspeed1, 2bullet1, 4sides1, bucks1, heart1, armour1, glue1, clock1,
                          // momentomore1, fastshot1
    writeThorns(shop);    // thorns1_1, thorns1_2, thorns_base1_1
    writePropeller(shop); // propeller1_1, propellerpost1_1
    writeDoors(shop);     // doors1_2
    writeSlidingThorns(shop); // thornshoris_left/right/base 1_1 and 1_2
    writeCannons(shop);       // gun1_ and gluegun1_ burrel1, post1, base1
    writeOtherTraps(shop);    // electrictrap, teleporter1_1, box1_expl
    writeBlocks(shop);        // Block1_1 .. Block5_5, stone1_1 .. stone1_5
    writeWalls(shop);         // wall1_1 .. wall4_1, bigblock1_1
}
