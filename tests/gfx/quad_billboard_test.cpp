// Screen quads, billboards and text: what they cover, billboard animation,
// and the record of the bound texture across their binds.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/billboard.h"
#include "gfx/bitmap_font.h"
#include "gfx/textured_quad.h"
#include "gfx_test.h"

namespace {

// Alpha sits in the top byte, then red, green and blue. These go into the images, while the screen
// pixels compared below have 0 in the top byte.
constexpr uint32_t RED = 0xffff0000, GREEN = 0xff00ff00, BLUE = 0xff0000ff;

// A white, opaque, unmoving billboard of one frame at (x, y) in clip space,
// halfway into the depth range.
Billboard makeBillboard(const std::string& image, float x = 0, float y = 0, float size = 0.5f,
                        int32_t frameCount = 1, float frameTime = 0.05f, int32_t repeats = 9999,
                        float alphaRate = 0) {
    // Blending one with zero replaces what lies beneath, so a pixel reads back as the plain image
    // colour. The size counts from the centre to the edge: 0.25 at x = 0.5 covers 0.25 to 0.75.
    return Billboard({.image = image,
                      .offset = {x, y, 0.5f},
                      .width = size,
                      .height = size,
                      .srcBlend = D3DBLEND_ONE,
                      .destBlend = D3DBLEND_ZERO,
                      .colourRate = {0, 0, 0, alphaRate},
                      .frameCount = frameCount,
                      .frameTime = frameTime,
                      .repeats = repeats});
}

// The states a caller sets before a billboard pass.
void beginBillboardPass(IDirect3DDevice8* device) {
    // In Direct3D 8 this call also takes a vertex format code, as here. With lighting off, the
    // colours stored in the vertices are used as they are.
    device->SetVertexShader(COLOURED_VERTEX_FVF);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

using DrawTest = GfxDeviceTest;

} // namespace

// Nearly all the arguments differ from one another, so two swapped parameters would show up as a
// wrong field.
TEST(BillboardConstruction, TheTwentyEightValuesLandInTheirFields) {
    Billboard b(1, 2, 3, 4, 5, "exp_", "jpg", 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 2, 0.25f,
                3, 0, 0, 2, 40, 0.5f, 1);
    // With more than one frame, the names are the prefix, the frame number from 0 and the
    // extension.
    EXPECT_EQ(b.frameNames, (std::vector<std::string>{"exp_0.jpg", "exp_1.jpg"}));
    EXPECT_EQ(b.frame.position, Vec3(1, 2, 3));
    EXPECT_EQ(std::vector<float>({b.width, b.height, b.frameTime}),
              std::vector<float>({4, 5, 0.25f}));
    EXPECT_EQ(std::vector<int32_t>({b.srcBlend, b.destBlend, b.alphaOp, b.colourOp, b.frameCount,
                                    b.repeats, b.depthTest}),
              std::vector<int32_t>({6, 7, 8, 9, 2, 3, 1}));
    EXPECT_EQ(std::vector<float>({b.colour.r, b.colour.g, b.colour.b, b.colour.a, b.colourRate.r,
                                  b.colourRate.g, b.colourRate.b, b.colourRate.a}),
              std::vector<float>({10, 11, 12, 13, 14, 15, 16, 17}));
    // The direction was given as (0, 0, 2). Only its length is changed; the speed of 40 stays as
    // passed.
    EXPECT_EQ(b.frame.moveDirection, Vec3(0, 0, 1)) << "normalised";
    EXPECT_EQ(std::vector<float>({b.frame.moveSpeed, b.frame.moveDamping}),
              std::vector<float>({40, 0.5f}));
    EXPECT_EQ(
        std::vector<int>({b.facesCamera, b.cornerShaded, b.active, b.visible, b.currentFrame}),
        std::vector<int>({1, 0, 1, 1, 0}));
}

// Covers the frame clock, the repeat count, fading, growth and hiding, without a device or any
// image on disk.
TEST(BillboardAnimation, FramesRepeatsFadingAndGrowth) {
    // Sixteen frames of 0.05 s, once: inactive after the sixteenth change.
    Billboard once = makeBillboard("exp_", 0, 0, 0.5f, 16, 0.05f, 1);
    EXPECT_EQ(once.frameNames.front(), "exp_0.tga");
    EXPECT_EQ(once.frameNames.back(), "exp_15.tga");
    for (int change = 1; change <= 16; ++change) {
        ASSERT_TRUE(once.active) << change;
        // The elapsed time has to exceed the frame time, not just reach it.
        once.animate(0.05f); // equal to the frame time: no change yet
        EXPECT_EQ(once.currentFrame, (change - 1) % 16);
        // The clock now stands at 0.55 s, eleven frame times, yet the frame moves on by one and
        // the clock restarts at 0. If the rest were carried over, the 0.05 s step of the next
        // round would already change the frame.
        once.animate(0.5f); // several frame times: still one change
        EXPECT_EQ(once.currentFrame, change % 16);
    }
    EXPECT_FALSE(once.active);

    Billboard forever = makeBillboard("glow", 0, 0, 0.5f, 1, 0.01f, 9999, -300);
    // A single frame takes the bare name, without a number.
    EXPECT_EQ(forever.frameNames, (std::vector<std::string>{"glow.tga"}));
    // Three changes of a single frame would use up a finite repeat count. They also fade alpha by
    // 3 x 0.02 x 300 = 18, from 255 to 237, so the billboard is still active.
    for (int i = 0; i < 3; ++i)
        forever.animate(0.02f);
    EXPECT_TRUE(forever.active) << "9999 loops for ever";
    EXPECT_EQ(forever.repeats, 9999);
    // A whole second would take 300 from the remaining 237; alpha is held at 0, and reaching 0
    // ends the billboard even though it repeats for ever.
    forever.animate(1.0f);
    EXPECT_FLOAT_EQ(forever.colour.a, 0);
    EXPECT_FALSE(forever.active) << "faded out";

    Billboard shrinking = makeBillboard("glow");
    shrinking.setGrowth(-10, 0);
    // 0.5 - 10 would be negative, so the width stops at a floor of 0.01, and the second call shows
    // that it stays there.
    shrinking.animate(1.0f);
    EXPECT_FLOAT_EQ(shrinking.width, 0.01f);
    shrinking.animate(1.0f);
    EXPECT_FLOAT_EQ(shrinking.width, 0.01f);

    Billboard hidden = makeBillboard("glow", 0, 0, 0.5f, 4, 0.01f, 9999, -100);
    hidden.frame.setMotion(Vec3(1, 0, 0), 50, 0);
    hidden.visible = 0;
    // Half a second would otherwise change the frame, take 50 off alpha and move the billboard
    // along x, so each of the three checks would notice a step that was not skipped.
    hidden.animate(0.5f);
    EXPECT_EQ(hidden.currentFrame, 0);
    EXPECT_FLOAT_EQ(hidden.colour.a, 255);
    EXPECT_FLOAT_EQ(hidden.frame.position.x, 0) << "a hidden billboard is frozen";
}

TEST_F(DrawTest, QuadAndLoadingBarCoverTheirRectangles) {
    writeTga("textures/white.tga", 4, 4, solid(0xffffffff));
    std::vector<uint32_t> bar(8, GREEN);
    for (int i = 0; i < 4; ++i)
        bar[i] = RED;
    writeTga("textures/bar.tga", 8, 1, bar);

    beginTestFrame(device);
    // 500 x 375 virtual units in the middle: pixels 40..120 x 30..90.
    TexturedQuad picture;
    picture.init({.centreX = 500,
                  .depth = 0.9f,
                  .centreY = 375,
                  .halfWidth = 250,
                  .halfHeight = 187.5f,
                  .imageName = "white.tga",
                  .mipLevels = 1});
    picture.render(device);
    EXPECT_EQ(currentTexture, quadTextureCache.texture(quadTextureCache.find("white.tga")));
    // The bar at progress 0.5: virtual x 630..800 (pixels 100.8..128), y 675..745,
    // showing the left half of its picture.
    TexturedQuad loadingBar;
    loadingBar.init({.centreX = 630 + 170 * 0.5f,
                     .depth = 0.9f,
                     .centreY = 710,
                     .halfWidth = 170 * 0.5f,
                     .halfHeight = 35,
                     .imageName = "bar.tga",
                     .colour = {255, 255, 255, 150}});
    loadingBar.uRight = 0.5f;
    loadingBar.render(device);
    TexturedQuad never; // not initialised: not drawn
    never.render(device);
    Pixels pixels(device);

    EXPECT_EQ(pixels.at(80, 60), 0xffffffu);
    EXPECT_EQ(pixels.at(41, 31), 0xffffffu);
    EXPECT_EQ(pixels.at(119, 89), 0xffffffu);
    for (auto [x, y] : {std::pair{38, 60}, {122, 60}, {80, 28}, {80, 92}})
        EXPECT_EQ(pixels.at(x, y), 0u) << x << "," << y;

    uint32_t barMiddle = pixels.at(110, 113);
    EXPECT_NEAR(redOf(barMiddle), 150, 2) << "alpha 150 over black";
    EXPECT_LT(greenOf(barMiddle), 10) << "only the left half of the picture";
    EXPECT_EQ(pixels.at(98, 113), 0u);
    EXPECT_EQ(pixels.at(131, 113), 0u);
}

TEST_F(DrawTest, BillboardsDrawTheirFrameImage) {
    writeTga("textures/leaf.tga", 4, 4, solid(GREEN));
    spriteTextureCache.load(device, "textures", "leaf.tga");
    Billboard oriented = makeBillboard("leaf");
    Billboard facing = makeBillboard("leaf", 0.5f, 0.5f, 0.25f);
    ObjectFrame viewer;
    viewer.position.set(0.5f, 0.5f, -10);

    beginTestFrame(device);
    beginBillboardPass(device);
    oriented.drawOriented(device);
    facing.drawFacing(viewer, device);
    Pixels pixels(device);

    EXPECT_EQ(pixels.atFraction(0.5f, 0.5f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.3f, 0.3f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.1f, 0.9f), 0u);
    // The facing one: x 0.25..0.75 in clip space, y up.
    EXPECT_EQ(pixels.atFraction(0.8f, 0.2f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.95f, 0.05f), 0u);
}

TEST_F(DrawTest, FacingFrameStandsUprightFromEveryCameraAndNeverRolls) {
    Billboard b = makeBillboard("none", 0, 2, 0);
    auto expectUprightToward = [&](Vec3 eye) {
        ObjectFrame viewer;
        viewer.position = eye;
        b.drawFacing(viewer, device);
        const ObjectFrame& f = b.facingFrame;
        Vec3 toEye = eye - b.frame.position;
        toEye.normalize();
        EXPECT_NEAR(f.forward.dot(toEye), 1, 1e-4) << eye.x << "," << eye.y << "," << eye.z;
        EXPECT_NEAR(f.right.y, 0, 1e-4) << "no roll";
        EXPECT_GT(f.up.y, 0);
        EXPECT_NEAR(f.up.cross(f.forward).dot(f.right), 1, 1e-4) << "unmirrored";
    };
    beginTestFrame(device);
    beginBillboardPass(device);
    // Straight behind at the same x (the play camera), in front, aside, askew.
    for (Vec3 eye :
         {Vec3(0, 6, -30), Vec3(0, 2, -30), Vec3(0, 6, 30), Vec3(30, 6, 0), Vec3(-20, 10, 15)})
        expectUprightToward(eye);

    // Ten small loops of the camera, then back where it began: the same frame.
    expectUprightToward(Vec3(0, 6, -30));
    ObjectFrame first = b.facingFrame;
    for (int step = 0; step < 360; ++step) {
        float a = static_cast<float>(step) * 0.1745329f;
        expectUprightToward(Vec3(5 * std::sin(a), 6, -35 + 5 * std::cos(a)));
    }
    expectUprightToward(Vec3(0, 6, -30));
    EXPECT_NEAR(b.facingFrame.up.dot(first.up), 1, 1e-5);
    EXPECT_NEAR(b.facingFrame.right.dot(first.right), 1, 1e-5);
}

TEST_F(DrawTest, ImageNotCachedDrawsWithoutTextureEvenWhenTheSlotFillsLater) {
    // Built before its image is loaded; the slot it would have named is
    // then taken by another image.
    Billboard early = makeBillboard("late");
    // -1 marks an image that was not in the cache at construction.
    EXPECT_EQ(early.frameTextures, (std::vector<int32_t>{-1}));
    writeTga("textures/other.tga", 4, 4, solid(RED));
    spriteTextureCache.load(device, "textures", "other.tga");
    // Blue tells the cases apart: without a texture the square is plain blue, while drawing with
    // the red image of the other slot could not give that colour.
    early.colour.set(0, 0, 255, 255);

    beginTestFrame(device);
    beginBillboardPass(device);
    early.drawOriented(device);
    Pixels untextured(device);
    EXPECT_EQ(untextured.atFraction(0.5f, 0.5f), 0x0000ffu);

    writeTga("textures/late.tga", 4, 4, solid(0xffffffff));
    early.reloadTextures();
    // Slot 0 is held by other.tga, so the reloaded image comes in at 1.
    EXPECT_EQ(early.frameTextures, (std::vector<int32_t>{1}));
}

TEST_F(DrawTest, ABindOfTheSameTextureAfterAQuadIsNotSkipped) {
    writeTga("textures/leaf.tga", 4, 4, solid(GREEN));
    writeTga("textures/brick.tga", 4, 4, solid(RED));
    spriteTextureCache.load(device, "textures", "leaf.tga");
    Billboard left = makeBillboard("leaf", -0.5f, 0, 0.25f);
    Billboard right = makeBillboard("leaf", 0.5f, 0, 0.25f);
    TexturedQuad strip; // along the top, away from both billboards
    strip.init({.centreX = 500,
                .depth = 0.5f,
                .centreY = 50,
                .halfWidth = 500,
                .halfHeight = 50,
                .imageName = "brick.tga",
                .mipLevels = 1});

    beginTestFrame(device);
    beginBillboardPass(device);
    left.drawOriented(device);
    strip.render(device);
    beginBillboardPass(device);
    right.drawOriented(device);
    Pixels pixels(device);

    EXPECT_EQ(pixels.atFraction(0.25f, 0.5f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.75f, 0.5f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.5f, 0.02f), 0xff0000u);
}

TEST_F(DrawTest, TextIsAlignedWithItsShadowBeneath) {
    writeTga("textures/font.tga", 16, 7, std::vector<uint32_t>(112, 0xffffffff));
    std::string widths;
    for (int i = 0; i < 112; ++i)
        widths += "1 ";
    folder.write("font_size.dat", widths);
    BitmapFont font;
    font.create("font.tga", 16, 7, 32.0f, 36.571430f, device);
    font.loadGlyphWidths("font_size.dat");
    ASSERT_NE(font.texture, nullptr);

    beginTestFrame(device);
    // "AB" ending at x = 100: cells of 20 x 20 pixels from x 60 to 100, y 30
    // to 50; the shadow 2 pixels right and down.
    font.drawTextAligned("AB",
                         {.x = 100,
                          .y = 30,
                          .cellWidth = 20,
                          .cellHeight = 20,
                          .colour = {255, 255, 0, 255},
                          .align = 2,
                          .shadowOffset = 2},
                         device);
    EXPECT_EQ(currentTexture, font.texture);
    // A long line: more characters than the first vertex buffer holds.
    font.drawTextAligned(std::string(300, 'x'),
                         {.x = 0,
                          .y = 80,
                          .cellWidth = 0.5f,
                          .cellHeight = 20,
                          .colour = {0, 255, 255, 255},
                          .align = 1,
                          .shadowOffset = 0},
                         device);
    Pixels pixels(device);
    EXPECT_EQ(pixels.at(70, 40), 0xffff00u);
    EXPECT_EQ(pixels.at(99, 49), 0xffff00u);
    EXPECT_EQ(pixels.at(101, 51), 0x640064u) << "the shadow";
    EXPECT_EQ(pixels.at(58, 40), 0u);
    EXPECT_EQ(pixels.at(148, 90), 0x00ffffu) << "the last characters";
    EXPECT_EQ(pixels.at(152, 90), 0u);
}
