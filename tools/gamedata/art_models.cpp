// The skeletal models of folder "model": the hero, six monsters, the boss and
// the rolling bomb, each with an animated "idle" sequence and its skins.
//
// Shapes are built in the game's axes (x right, y up, z forward) in model
// units; the game draws models at 0.12 of that size with their origin 5 units
// above the floor (the boss 10), so feet stand near y = -41 (the boss -83).
#include <cmath>
#include <functional>
#include <string>

#include "art.h"
#include "materials.h"
#include "model_builder.h"
#include "rng.h"

namespace {

// Every skin here is 64 by 64 pixels and each shape is mapped over the whole of it, so marks
// painted at fixed pixels land at fixed places on the shape.
const UvRect kAll{0, 0, 1, 1};

// ---- skins ----

Image skinColour(Rgba base, uint32_t seed, float spots = 0, Rgba spotColour = {}) {
    // The noise scales the base colour between 0.85 and 1.15 for values from 0 to 1. Spots are a
    // threshold on a second noise field: 0.25 paints wherever it exceeds 0.75. That field has its
    // own seed, so spots do not follow the light and dark patches.
    Image img(64, 64);
    shade(img, [=](float x, float y, const Rgba&) {
        float n = fractalNoise(x / 64, y / 64, 4, 3, seed);
        Rgba c = scaled(base, 0.85f + 0.3f * n);
        if (spots > 0) {
            float s = fractalNoise(x / 64, y / 64, 6, 2, seed + 7);
            if (s > 1 - spots) c = spotColour;
        }
        return c;
    });
    return img;
}

// Green goo laid over a skin: the look of a glued actor.
Image glued(const Image& src, uint32_t seed) {
    // Works on a copy, so the plain skin can still be used for the first family.
    Image img = src;
    shade(img, [=](float x, float y, const Rgba& c) {
        float n = fractalNoise(x / 64, y / 64, 3, 3, seed);
        // No goo where the noise is below 0.35, full strength from about 0.68, and at most 85 per
        // cent so that the skin still shows through. Noise of 0.5 gives 0.45 * 0.85, about 0.38.
        return mix(c, hex(0x60e040), clamp01((n - 0.35f) * 3) * 0.85f);
    });
    return img;
}

Image stripes(Rgba a, Rgba b, int count) {
    Image img(64, 64);
    shade(img, [=](float, float y, const Rgba&) {
        return std::fmod(y / 64 * count, 1.0f) < 0.5f ? a : b;
    });
    grime(img, 0.12f, 4, 9);
    return img;
}

// An eye: white with an iris and pupil at the middle of the texture (the
// front of a sphere whose seam is at the back).
Image eye(Rgba iris) {
    // Column 16 is u = 0.25 and row 32 is the equator. The ellipses are narrow because 64 columns
    // go round 360 degrees while 64 rows cover only 180: radii of 7 by 12 pixels become about 39
    // by 34 degrees, nearly round on the ball.
    Image img(64, 64, hex(0xf8f8f0));
    // Sphere u runs around from +x; u = 0.25 faces +z, the front.
    fillEllipse(img, 16, 32, 7, 12, solid(iris));
    fillEllipse(img, 16, 32, 3.5f, 6, solid(hex(0x080808)));
    fillCircle(img, 14, 27, 2, solid(hex(0xffffff)));
    return img;
}

// Scales first, then moves, so `p` stays in model units. For the unit sphere `p` is the centre and
// `s` the radii; for the cylinder, which runs from y = 0 to 1, `p` is the middle of the base and
// `s.y` the height.
Xf at(V3 p, V3 s) {
    return Xf::translate(p) * Xf::scale(s);
}

// ---- the models ----

void hero(DataTree& tree) {
    // The models here follow one order: bones, skins, shapes, sequences, then write. Bone
    // positions are pivots in model space, not offsets from the parent: the antenna's 38 lies
    // within its rod, which runs from 36 to 46.
    ModelMaker mk("vop1.mdl", ".png");
    int root = mk.bone("body", -1, {0, -8, 0});
    int head = mk.bone("head", root, {0, 12, 0});
    int antenna = mk.bone("antenna", head, {0, 38, 0});
    int armL = mk.bone("arm_l", root, {-21, 4, 0});
    int armR = mk.bone("arm_r", root, {21, 4, 0});
    int footL = mk.bone("foot_l", root, {-11, -28, 0});
    int footR = mk.bone("foot_r", root, {11, -28, 0});

    Image bodyImg = skinColour(hex(0x2a5cff), 1);
    // The belt covers rows 28 to 36 around the equator, which on the body sphere is from y = -12.3
    // to -3.7.
    fillRect(bodyImg, 0, 28, 64, 36, solid(hex(0xffd21a)));
    Image headImg = skinColour(hex(0xffcc20), 2);
    Image visorImg = skinColour(hex(0x30d0ff), 3);
    Image limbImg = skinColour(hex(0xf0f0f0), 4);
    Image bootImg = skinColour(hex(0xe03020), 5);
    // The glued copies are taken after the belt is painted, so it shows under the goo as well.
    Image g1 = glued(bodyImg, 11), g2 = glued(headImg, 12), g3 = glued(visorImg, 13),
          g4 = glued(limbImg, 14), g5 = glued(bootImg, 15);
    int body = mk.skin("vop1_body", bodyImg, &g1);
    int helmet = mk.skin("vop1_head", headImg, &g2);
    int visor = mk.skin("vop1_visor", visorImg, &g3);
    int limb = mk.skin("vop1_hands", limbImg, &g4);
    int boot = mk.skin("vop1_boots", bootImg, &g5);
    Geometry& g = mk.shape();

    // A shape belongs to the skin and bone last given to `use`, so this call has to come before
    // the shapes it is meant for.
    mk.use(body, root);
    addSphere(g, at({0, -8, 0}, {23, 22, 20}), 16, 10, kAll);
    mk.use(helmet, head);
    addSphere(g, at({0, 22, 0}, {19, 17, 18}), 16, 10, kAll);
    mk.use(visor, head);
    // The visor reaches z = 11 + 9 = 20, past the helmet's 18, so it bulges out in front and its
    // back half stays hidden.
    addSphere(g, at({0, 22, 11}, {15, 7, 9}), 14, 8, kAll);
    mk.use(limb, antenna);
    // Neither end needs a cap: the foot at 36 is inside the helmet, whose top is 39, and the top
    // at 46 is inside the ball, which begins at 44.
    addCylinder(g, at({0, 36, 0}, {1.6f, 10, 1.6f}), 1, 1, 6, kAll, false, false, kAll);
    mk.use(boot, antenna);
    addSphere(g, at({0, 48, 0}, {4, 4, 4}), 8, 5, kAll);
    // Only x changes sign between the sides; scales stay positive. The bone must be picked by the
    // same sign, or a limb would swing about the opposite pivot.
    for (int side : {-1, 1}) {
        mk.use(limb, side < 0 ? armL : armR);
        addSphere(g, at({side * 26.0f, -4, 2}, {6, 11, 6}), 10, 6, kAll);
        addSphere(g, at({side * 28.0f, -16, 4}, {7, 7, 7}), 10, 6, kAll);
        mk.use(boot, side < 0 ? footL : footR);
        // The lowest point, -35 - 6 = -41, comes to -4.92 when drawn at 0.12, just above a floor 5
        // units below the origin.
        addSphere(g, at({side * 11.0f, -35, 5}, {9, 6, 13}), 12, 6, kAll);
    }

    // The keys stop at 18 or earlier although the sequence has 25 frames: they are spaced over 24
    // steps, and the pose of frame 0 is due again at the last frame.
    MdlSequence& idle = mk.sequence("idle", 12, 25);
    // Offsets are in the game's axes, so y lifts the body, and the child bones ride along. Two
    // bobs go with one full swing of the arms.
    idle.keys[root] = {
        {0, {0, 0, 0}, {}}, {6, {0, 2.5f, 0}, {}}, {12, {0, 0, 0}, {}}, {18, {0, 2.5f, 0}, {}}};
    idle.keys[head] = {{0, {}, {0, 0, 0.25f}}, {12, {}, {0, 0, -0.25f}}};
    idle.keys[antenna] = {{0, {}, {0.3f, 0, 0}},
                          {6, {}, {-0.3f, 0, 0}},
                          {12, {}, {0.3f, 0, 0}},
                          {18, {}, {-0.3f, 0, 0}}};
    // The y turn is about the left axis, as in `rollingBomb`, so the arms swing back and forth.
    // Opposite signs keep them half a loop apart.
    idle.keys[armL] = {{0, {}, {0, 0.45f, 0}}, {12, {}, {0, -0.45f, 0}}};
    idle.keys[armR] = {{0, {}, {0, -0.45f, 0}}, {12, {}, {0, 0.45f, 0}}};
    mk.write(tree);
}

// `left` is given with a positive x and is mirrored for the other eye. Both spheres face +z with
// the same texture, so the eyes look straight ahead. The eye skin and bone stay selected
// afterwards: call `use` again before adding another shape.
void addEyes(ModelMaker& mk, int bone, int eyeSkin, V3 left, float size) {
    mk.use(eyeSkin, bone);
    for (int side : {-1, 1})
        addSphere(mk.shape(), at({side * left.x, left.y, left.z}, {size, size, size}), 12, 8, kAll);
}

void monster1(DataTree& tree) {
    // A red blob with horns; its second skin, yellow with black bands, is the kind that shoots.
    ModelMaker mk("monster1.mdl");
    mk.model().separateTextures = true;
    // The count includes group 0, held in the main file, where "idle" goes by default. "walk" and
    // "hop" name groups 1 and 2 in their last argument, so a further group needs a higher count
    // here.
    mk.model().groupCount = 3;
    int root = mk.bone("body", -1, {0, -20, 0});
    int hornL = mk.bone("horn_l", root, {-12, 16, 4});
    int hornR = mk.bone("horn_r", root, {12, 16, 4});
    int legL = mk.bone("leg_l", root, {-12, -30, 0});
    int legR = mk.bone("leg_r", root, {12, -30, 0});
    Image bodyImg = skinColour(hex(0xd82020), 21, 0.25f, hex(0x801010));
    Image waspImg = stripes(hex(0xffd020), hex(0x202020), 6);
    Image hornImg = skinColour(hex(0xf0e8d0), 22);
    Image hornAlt = skinColour(hex(0x303030), 23);
    int body = mk.skin("monster1_body", bodyImg, &waspImg);
    int horn = mk.skin("monster1_horn", hornImg, &hornAlt);
    int eyes = mk.skin("monster1_eye", eye(hex(0x40c020)));
    Geometry& g = mk.shape();
    mk.use(body, root);
    addSphere(g, at({0, -8, 0}, {26, 28, 24}), 16, 10, kAll);
    for (int side : {-1, 1}) {
        mk.use(horn, side < 0 ? hornL : hornR);
        // Read from right to left: size the cone, tilt it, then move it. The minus sign leans it
        // outward: on the right the tip lands at x = 12 + 20 * sin 0.5 = 21.6, y = 14 + 20 * cos
        // 0.5 = 31.6. Scaling after the tilt would skew it.
        addCylinder(g,
                    Xf::translate({side * 12.0f, 14, 4}) * Xf::rotateZ(-side * 0.5f) *
                        Xf::scale({5, 20, 5}),
                    1, 0, 8, kAll, true, false, kAll);
        mk.use(body, side < 0 ? legL : legR);
        addSphere(g, at({side * 12.0f, -36, 6}, {9, 6, 12}), 10, 6, kAll);
    }
    addEyes(mk, root, eyes, {9, 4, 20}, 7);

    MdlSequence& idle = mk.sequence("idle", 12, 19);
    idle.keys[root] = {{0, {}, {}}, {9, {0, 4, 0}, {}}};
    idle.keys[hornL] = {{0, {}, {0.25f, 0, 0}}, {9, {}, {-0.15f, 0, 0}}};
    idle.keys[hornR] = {{0, {}, {-0.15f, 0, 0}}, {9, {}, {0.25f, 0, 0}}};
    // Sequences kept in the sequence-group files.
    MdlSequence& walk = mk.sequence("walk", 15, 13, 1);
    // `legR` has the same two keys swapped, so one foot is forward and down while the other is
    // back and lifted by 4.
    walk.keys[legL] = {{0, {0, 0, 6}, {}}, {6, {0, 4, -6}, {}}};
    walk.keys[legR] = {{0, {0, 4, -6}, {}}, {6, {0, 0, 6}, {}}};
    MdlSequence& hop = mk.sequence("hop", 10, 11, 2);
    // The horns and legs are children of this bone, so raising it by 14 lifts the whole model.
    hop.keys[root] = {{0, {}, {}}, {5, {0, 14, 0}, {}}};
    mk.write(tree);
}

void monster2(DataTree& tree) {
    // A green spider: a low wide body on six legs.
    ModelMaker mk("monster2.mdl");
    int root = mk.bone("body", -1, {0, -24, 0});
    std::vector<int> legs;
    // Legs 0 to 2 are on the left and 3 to 5 on the right, at z = 12, 0 and -12 in turn; leg 4 is
    // the right middle one. The shape loop below repeats these formulas and must agree with them,
    // or legs would pivot away from their bones.
    for (int k = 0; k < 6; ++k) {
        int side = k < 3 ? -1 : 1;
        float z = 12.0f - 12.0f * (k % 3);
        legs.push_back(mk.bone("leg" + std::to_string(k), root, {side * 14.0f, -24, z}));
    }
    int body = mk.skin("monster2_body", skinColour(hex(0x30b030), 31, 0.3f, hex(0x105010)));
    int leg = mk.skin("monster2_leg", skinColour(hex(0x204020), 32));
    int eyes = mk.skin("monster2_eye", eye(hex(0xff2020)));
    Geometry& g = mk.shape();
    mk.use(body, root);
    addSphere(g, at({0, -20, -4}, {18, 12, 22}), 14, 8, kAll);
    addSphere(g, at({0, -20, 18}, {11, 9, 9}), 12, 6, kAll);
    for (int k = 0; k < 6; ++k) {
        int side = k < 3 ? -1 : 1;
        float z = 12.0f - 12.0f * (k % 3);
        mk.use(leg, legs[k]);
        // Up and out from the body, then down to the floor.
        addCylinder(g,
                    Xf::translate({side * 14.0f, -22, z}) * Xf::rotateZ(-side * 1.0f) *
                        Xf::scale({2.5f, 18, 2.5f}),
                    1, 0.8f, 6, kAll, false, true, kAll);
        addCylinder(g,
                    Xf::translate({side * 29.0f, -12, z}) * Xf::rotateZ(-side * 2.6f) *
                        Xf::scale({2.2f, 30, 2.2f}),
                    1, 0.3f, 6, kAll, false, true, kAll);
    }
    addEyes(mk, root, eyes, {5, -14, 25}, 4);
    MdlSequence& idle = mk.sequence("idle", 15, 17);
    for (int k = 0; k < 6; ++k) {
        // Legs 0, 2 and 4 turn together against 1, 3 and 5: each set has two legs of one side and
        // the middle leg of the other.
        float a = (k % 2 ? 0.2f : -0.2f);
        idle.keys[legs[k]] = {{0, {}, {0, 0, a}}, {8, {}, {0, 0, -a}}};
    }
    idle.keys[root] = {{0, {}, {}}, {4, {0, 2, 0}, {}}, {8, {}, {}}, {12, {0, 2, 0}, {}}};
    mk.write(tree);
}

void monster3(DataTree& tree) {
    // A purple ghost: a hooded cone with a wavy hem and glowing eyes.
    ModelMaker mk("monster3.mdl");
    int root = mk.bone("body", -1, {0, -10, 0});
    int hem = mk.bone("hem", root, {0, -30, 0});
    Image robe = skinColour(hex(0x9040e0), 41);
    int body = mk.skin("monster3_body", robe);
    Image eyeImg(64, 64, hex(0xffff80));
    int eyes = mk.skin("monster3_eye", eyeImg);
    Geometry& g = mk.shape();
    mk.use(body, root);
    // Points run from bottom to top, which `addLathe` needs for its normals to face outward. The
    // last radius of 0 closes the tip.
    std::vector<Point2> hood = {{24, -10}, {22, 4}, {19, 16}, {14, 26}, {7, 33}, {0, 35}};
    addLathe(g, Xf(), hood, 16, kAll);
    mk.use(body, hem);
    // The skirt ends at the hood's first point, {24, -10}, so the two meet at rest though they
    // hang on different bones. Move one of these points and the other must follow.
    std::vector<Point2> skirt = {{30, -38}, {27, -26}, {24, -10}};
    addLathe(g, Xf(), skirt, 16, kAll);
    addEyes(mk, root, eyes, {8, 12, 18}, 5);
    MdlSequence& idle = mk.sequence("idle", 10, 21);
    idle.keys[root] = {{0, {0, 0, 0}, {}}, {10, {0, 7, 0}, {0, 0, 0.2f}}};
    // The tilt passes from y to x to -y to -x in quarter loops, so the hem circles rather than
    // rocks.
    idle.keys[hem] = {{0, {}, {0, 0.12f, 0}},
                      {5, {}, {0.12f, 0, 0}},
                      {10, {}, {0, -0.12f, 0}},
                      {15, {}, {-0.12f, 0, 0}}};
    mk.write(tree);
}

void monster4(DataTree& tree) {
    // A brown armoured beetle: a high ridged shell and two mandibles.
    ModelMaker mk("monster4.mdl");
    int root = mk.bone("body", -1, {0, -24, 0});
    int jawL = mk.bone("jaw_l", root, {-6, -26, 24});
    int jawR = mk.bone("jaw_r", root, {6, -26, 24});
    Image shellImg = skinColour(hex(0x8a5020), 51);
    for (int k = 1; k < 4; ++k)
        fillRect(shellImg, 0, k * 16.0f - 1, 64, k * 16.0f + 1, solid(hex(0x402010)));
    // Columns 15 to 17 surround u = 0.25, so this is a line down the front of the shell. It is
    // painted last and therefore crosses the three ridges unbroken.
    fillRect(shellImg, 15, 0, 17, 64, solid(hex(0xf0a040)));
    int shell = mk.skin("monster4_shell", shellImg);
    int under = mk.skin("monster4_under", skinColour(hex(0x302018), 52));
    int eyes = mk.skin("monster4_eye", eye(hex(0xffa000)));
    Geometry& g = mk.shape();
    mk.use(under, root);
    addSphere(g, at({0, -30, 0}, {24, 10, 26}), 14, 8, kAll);
    mk.use(shell, root);
    addSphere(g, at({0, -22, -2}, {27, 22, 28}), 16, 10, kAll);
    for (int side : {-1, 1}) {
        mk.use(under, side < 0 ? jawL : jawR);
        // The quarter turn about x lays the cone along +z, and the turn before it bends the cone
        // inward. The tips end near x = 0.55 on each side at z = 36.9, almost touching in front of
        // the head.
        addCylinder(g,
                    Xf::translate({side * 6.0f, -26, 24}) * Xf::rotateX(kPi / 2) *
                        Xf::rotateZ(side * 0.4f) * Xf::scale({3, 14, 3}),
                    1, 0.2f, 6, kAll, true, false, kAll);
    }
    addEyes(mk, root, eyes, {9, -16, 24}, 4);
    MdlSequence& idle = mk.sequence("idle", 12, 17);
    // Mirrored signs make the jaws open and close together; equal signs would swing both to the
    // same side.
    idle.keys[jawL] = {{0, {}, {0, 0, -0.3f}}, {8, {}, {0, 0, 0.1f}}};
    idle.keys[jawR] = {{0, {}, {0, 0, 0.3f}}, {8, {}, {0, 0, -0.1f}}};
    idle.keys[root] = {{0, {}, {}}, {8, {0, 1.5f, 0}, {0.05f, 0, 0}}};
    mk.write(tree);
}

void monster5(DataTree& tree) {
    // A cyan flying eye with bat wings.
    ModelMaker mk("monster5.mdl");
    int root = mk.bone("body", -1, {0, 0, 0});
    int wingL = mk.bone("wing_l", root, {-18, 4, 0});
    int wingR = mk.bone("wing_r", root, {18, 4, 0});
    Image ball = skinColour(hex(0x30d0e0), 61);
    // Painted from large to small, since each disc covers the middle of the one before. On the
    // ball they become wide ovals: 12 pixels are 67.5 degrees sideways but 33.75 up and down.
    fillCircle(ball, 16, 32, 12, solid(hex(0xffffff)));
    fillCircle(ball, 16, 32, 6, solid(hex(0xc01010)));
    fillCircle(ball, 16, 32, 3, solid(hex(0x000000)));
    int body = mk.skin("monster5_body", ball);
    int wing = mk.skin("monster5_wing", skinColour(hex(0x186070), 62));
    Geometry& g = mk.shape();
    mk.use(body, root);
    addSphere(g, at({0, 0, 0}, {20, 20, 20}), 16, 10, kAll);
    for (int side : {-1, 1}) {
        mk.use(wing, side < 0 ? wingL : wingR);
        // Mirroring x reverses the direction in which the outline runs; `addExtrusion` accepts
        // either. The notched rear edge is concave, which its ear clipping handles. The wing's
        // root at x = 16 is buried in the ball of radius 20.
        std::vector<V3> outline = {{0, 0, -6},
                                   {side * 16.0f, 0, -14},
                                   {side * 34.0f, 0, -8},
                                   {side * 40.0f, 0, 6},
                                   {side * 30.0f, 0, 2},
                                   {side * 22.0f, 0, 10},
                                   {side * 12.0f, 0, 4},
                                   {0, 0, 8}};
        addExtrusion(g, Xf::translate({side * 16.0f, 4, 0}), outline, -1.2f, 1.2f, kAll, kAll);
    }
    MdlSequence& idle = mk.sequence("idle", 15, 13);
    idle.keys[wingL] = {{0, {}, {0.7f, 0, 0}}, {6, {}, {-0.5f, 0, 0}}};
    idle.keys[wingR] = {{0, {}, {-0.7f, 0, 0}}, {6, {}, {0.5f, 0, 0}}};
    idle.keys[root] = {{0, {0, 3, 0}, {}}, {6, {0, -3, 0}, {}}};
    mk.write(tree);
}

void monster6(DataTree& tree) {
    // A big pink slug carrying a green glue tank: the one that shoots glue.
    ModelMaker mk("monster6.mdl");
    int root = mk.bone("body", -1, {0, -30, 0});
    int head = mk.bone("head", root, {0, -20, 18});
    int tank = mk.bone("tank", root, {0, -6, -8});
    int body = mk.skin("monster6_body", skinColour(hex(0xf060b0), 71, 0.2f, hex(0xa02070)));
    int glue = mk.skin("monster6_tank", skinColour(hex(0x40d030), 72));
    int eyes = mk.skin("monster6_eye", eye(hex(0x2040ff)));
    Geometry& g = mk.shape();
    mk.use(body, root);
    addSphere(g, at({0, -30, -6}, {24, 12, 34}), 16, 8, kAll);
    mk.use(body, head);
    addSphere(g, at({0, -20, 20}, {17, 17, 16}), 14, 8, kAll);
    mk.use(glue, tank);
    addCylinder(g, Xf::translate({0, -12, -10}) * Xf::scale({13, 22, 13}), 1, 1, 14, kAll, true,
                true, kAll);
    // The dome is centred on the tank's top, y = -12 + 22 = 10, with the same radius of 13, so its
    // lower half is hidden inside.
    addSphere(g, at({0, 10, -10}, {13, 6, 13}), 14, 6, kAll);
    // The eyes hang on the head bone, not the root, so that they follow its turns.
    addEyes(mk, head, eyes, {7, -12, 32}, 5);
    MdlSequence& idle = mk.sequence("idle", 10, 21);
    idle.keys[head] = {{0, {}, {0, 0, 0.25f}}, {10, {0, 3, 2}, {0, 0, -0.25f}}};
    idle.keys[tank] = {{0, {}, {0.08f, 0, 0}}, {10, {}, {-0.08f, 0, 0}}};
    idle.keys[root] = {{0, {0, 0, 0}, {}}, {10, {0, 0, 3}, {}}};
    mk.write(tree);
}

void boss(DataTree& tree) {
    // The boss: a huge spiked black bomb on legs, red eyes, a burning fuse.
    ModelMaker mk("bomba1.mdl");
    int root = mk.bone("body", -1, {0, -10, 0});
    int fuse = mk.bone("fuse", root, {0, 70, 0});
    int legL = mk.bone("leg_l", root, {-35, -55, 0});
    int legR = mk.bone("leg_r", root, {35, -55, 0});
    Image shellImg = skinColour(hex(0x303038), 81);
    fillRect(shellImg, 0, 30, 64, 36, solid(hex(0xc02010)));
    int shell = mk.skin("bomba1_body", shellImg);
    int spike = mk.skin("bomba1_spike", skinColour(hex(0xd0d0d8), 82));
    int eyes = mk.skin("bomba1_eye", eye(hex(0xff2000)));
    int fire = mk.skin("bomba1_fuse", skinColour(hex(0xffa020), 83));
    Geometry& g = mk.shape();
    mk.use(shell, root);
    addSphere(g, at({0, -5, 0}, {68, 66, 66}), 20, 12, kAll);
    mk.use(spike, root);
    for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4;
        // Spikes stand 45 degrees apart, the first pointing to +z, each raised 0.15 radians above
        // level. The move by 60 comes after `turn` in the product, so it runs along the spike's
        // own axis: the base is sunk in the shell and the tip is 86 from its centre.
        Xf turn = Xf::translate({0, -5, 0}) * Xf::rotateY(a) * Xf::rotateX(kPi / 2 - 0.15f);
        addCylinder(g, turn * Xf::translate({0, 60, 0}) * Xf::scale({9, 26, 9}), 1, 0, 8, kAll,
                    true, false, kAll);
    }
    for (int side : {-1, 1}) {
        mk.use(shell, side < 0 ? legL : legR);
        addSphere(g, at({side * 35.0f, -70, 12}, {20, 13, 28}), 12, 6, kAll);
    }
    addEyes(mk, root, eyes, {24, 18, 56}, 13);
    // `addEyes` left the eye skin and the root selected, so both are set again here.
    mk.use(spike, fuse);
    // The bottom at 55 is inside the shell, whose top is 61, and needs no cap.
    addCylinder(g, at({0, 55, 0}, {6, 22, 6}), 1, 1, 8, kAll, false, true, kAll);
    mk.use(fire, fuse);
    addSphere(g, at({0, 82, 0}, {9, 9, 9}), 10, 6, kAll);
    MdlSequence& idle = mk.sequence("idle", 10, 21);
    idle.keys[root] = {{0, {}, {0, 0, 0.12f}}, {10, {0, 6, 0}, {0, 0, -0.12f}}};
    idle.keys[fuse] = {{0, {}, {0.3f, 0, 0}},
                       {5, {}, {0, 0.3f, 0}},
                       {10, {}, {-0.3f, 0, 0}},
                       {15, {}, {0, -0.3f, 0}}};
    idle.keys[legL] = {{0, {0, 0, 6}, {}}, {10, {0, 5, -6}, {}}};
    idle.keys[legR] = {{0, {0, 5, -6}, {}}, {10, {0, 0, 6}, {}}};
    mk.write(tree);
}

void rollingBomb(DataTree& tree) {
    // A black bomb with a fuse that rolls on and on; the second skin glows red-hot.
    ModelMaker mk("monbomb.mdl");
    int root = mk.bone("ball", -1, {0, 0, 0});
    Image shellImg = skinColour(hex(0x282830), 91);
    fillRect(shellImg, 0, 28, 64, 36, solid(hex(0xb0b0b8)));
    Image hot = skinColour(hex(0xc01808), 92, 0.3f, hex(0xffc020));
    // The band takes the same rows as on the plain shell, so changing family recolours the bomb
    // without moving its markings.
    fillRect(hot, 0, 28, 64, 36, solid(hex(0xffe060)));
    int shell = mk.skin("monbomb_shell", shellImg, &hot);
    int fuse = mk.skin("monbomb_fuse", skinColour(hex(0xffb020), 93));
    Geometry& g = mk.shape();
    mk.use(shell, root);
    // The ball is centred on its bone at the origin, so turning the bone rolls it in place; an
    // offset would make it wobble.
    addSphere(g, Xf::scale(40), 18, 10, kAll);
    mk.use(fuse, root);
    addCylinder(g, at({0, 36, 0}, {5, 14, 5}), 1, 0.6f, 8, kAll, false, true, kAll);
    // One full turn about the left axis per loop, steady: the bomb rolls forward.
    MdlSequence& idle = mk.sequence("idle", 12, 25);
    idle.linear = true;
    // Unlike the other loops this one has a key on the last frame: 2 pi looks the same as 0, but
    // the angle must get there for the roll to keep its direction. Each 8-frame step is 120
    // degrees, 15 a frame.
    idle.keys[root] = {{0, {}, {0, 0, 0}},
                       {8, {}, {0, 2 * kPi / 3, 0}},
                       {16, {}, {0, 4 * kPi / 3, 0}},
                       {24, {}, {0, 2 * kPi, 0}}};
    mk.write(tree);
}

} // namespace

void writeModels(DataTree& tree) {
    hero(tree); // vop1.mdl: two skin families (plain, glued)
    monster1(
        tree); // monster1.mdl with monster1T.mdl and monster101.mdl, monster102.mdl; two families
    monster2(tree); // monster2.mdl .. monster6.mdl
    monster3(tree);
    monster4(tree);
    monster5(tree);
    monster6(tree);
    boss(tree);        // bomba1.mdl
    rollingBomb(tree); // monbomb.mdl: two families (plain, red-hot)
}
