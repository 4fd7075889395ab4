// Clearing, culling, depth and the basic draws, read back from the back buffer.
#include "tests/gpu/device_fixture.h"

namespace {

// A triangle over the middle of the back buffer, in pixels, in the given order.
void drawScreenTriangle(bool clockwise, D3DCOLOR colour) {
    // The corners are top left, top right and bottom middle. Screen y runs down, so a, b, c is the
    // clockwise order. At row 20 the triangle spans about x = 17 to 47, which puts pixel (32, 20)
    // well inside.
    ScreenVertex a{8, 8, 0.5f, 1, colour, 0, 0}, b{56, 8, 0.5f, 1, colour, 0, 0},
        c{32, 40, 0.5f, 1, colour, 0, 0};
    // Swapping the last two vertices reverses the winding but moves no corner, so both orders
    // cover the same pixels and only culling can tell them apart.
    const ScreenVertex v[3] = {a, clockwise ? b : c, clockwise ? c : b};
    DeviceTest::device->SetVertexShader(SCREEN_VERTEX_FVF);
    DeviceTest::device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ScreenVertex));
}

// A camera at the origin looking along +z with a 90 degree field of view.
void setCamera(IDirect3DDevice8* device) {
    D3DXMATRIX view, projection;
    D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The angle is the vertical one: at depth z the view reaches z up and down and z * 64 / 48 to
    // each side. At depth 10 that is 10 by 13.33 units, so one unit is 2.4 pixels in both
    // directions.
    D3DXMatrixPerspectiveFovLH(&projection, 1.5707964f,
                               float(DeviceTest::SCREEN_WIDTH) / float(DeviceTest::SCREEN_HEIGHT),
                               1, 100);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

// A world triangle at depth z facing the camera; clockwise as seen from it
// when `clockwise`.
void drawWorldTriangle(bool clockwise, D3DCOLOR colour, float z = 10) {
    // World y runs up, unlike screen y, so the corner at y = 5 is again the top left one. Under
    // setCamera at depth 10 the corners land on about (20, 12), (44, 12) and (32, 36).
    ColouredVertex a{-5, 5, z, colour, 0, 0}, b{5, 5, z, colour, 0, 0}, c{0, -5, z, colour, 0, 0};
    const ColouredVertex v[3] = {a, clockwise ? b : c, clockwise ? c : b};
    DeviceTest::device->SetVertexShader(COLOURED_VERTEX_FVF);
    DeviceTest::device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ColouredVertex));
}

} // namespace

TEST_F(DeviceTest, ClearFillsTheWholeBackBufferWithTheColourAndNoDestinationAlpha) {
    // The clear colour's alpha is 0x10, but both corners must read back with alpha 0xff; the
    // colour bytes must come through unchanged.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x1066aaee, 1, 0),
              D3D_OK);
    EXPECT_EQ(pixel(0, 0), 0xff66aaeeu);
    EXPECT_EQ(pixel(SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1), 0xff66aaeeu);

    // The right and bottom edges of a clear rectangle are exclusive: this one covers columns 10 to
    // 19 and rows 5 to 14, and its neighbours keep the first colour.
    D3DRECT rect{10, 5, 20, 15};
    device->Clear(1, &rect, D3DCLEAR_TARGET, 0xff102030, 1, 0);
    EXPECT_EQ(pixel(10, 5), 0xff102030u);
    EXPECT_EQ(pixel(19, 14), 0xff102030u);
    EXPECT_EQ(pixel(20, 14), 0xff66aaeeu);
    EXPECT_EQ(pixel(19, 15), 0xff66aaeeu);
}

TEST_F(DeviceTest, ScreenRectanglesFillThePixelsWhoseCentresTheyCoverLeftAndTopEdgesIncluded) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    drawScreenRect(0, 0, 64, 48, 0xffffffff);
    EXPECT_EQ(pixel(0, 0), 0xffffffffu);
    EXPECT_EQ(pixel(63, 47), 0xffffffffu);

    // Only the colour is cleared. The first rectangle's depth of 0.5 stays, and the next one, also
    // at 0.5, still draws because equal depths pass the default comparison.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
    // An edge at exactly 10 takes pixel 10 in, and an edge at exactly 20 leaves pixel 20 out.
    // Rectangles that share an edge therefore neither overlap nor leave a gap.
    drawScreenRect(10, 5, 20, 15, 0xffffffff);
    EXPECT_EQ(pixel(10, 5), 0xffffffffu);
    EXPECT_EQ(pixel(19, 14), 0xffffffffu);
    EXPECT_EQ(pixel(9, 5), 0xff000000u);
    EXPECT_EQ(pixel(20, 14), 0xff000000u);
    EXPECT_EQ(pixel(10, 4), 0xff000000u);
    EXPECT_EQ(pixel(19, 15), 0xff000000u);
}

TEST_F(DeviceTest, DefaultCullingDropsCounterClockwiseTriangles) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    setCamera(device);
    struct Case {
        DWORD cull;
        bool clockwiseDrawn, counterClockwiseDrawn;
    } cases[] = {{0, true, false}, // the default, CCW
                 {D3DCULL_CW, false, true},
                 {D3DCULL_NONE, true, true}};
    for (const Case& c : cases) {
        // Zero is no D3DCULL value; it marks the row that leaves the state as Reset set it. That
        // row has to come first, since the later ones change the state for good.
        if (c.cull) device->SetRenderState(D3DRS_CULLMODE, c.cull);
        for (bool clockwise : {true, false}) {
            bool drawn = clockwise ? c.clockwiseDrawn : c.counterClockwiseDrawn;
            uint32_t expected = drawn ? 0xffff0000 : 0xff000000;
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
            drawScreenTriangle(clockwise, 0xffff0000);
            EXPECT_EQ(pixel(32, 20), expected) << "screen, cull " << c.cull << " cw " << clockwise;
            // The depth must be cleared here as well as the colour: the screen triangle left 0.5
            // behind, while the world triangle at z = 10 has a depth of 100 / 99 * (1 - 1 / 10) =
            // 0.91 and would be hidden.
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1, 0);
            drawWorldTriangle(clockwise, 0xffff0000);
            EXPECT_EQ(pixel(32, 22), expected) << "world, cull " << c.cull << " cw " << clockwise;
        }
    }
}

TEST_F(DeviceTest, TransformedTrianglesLandWhereTheMatricesPutThem) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    setCamera(device);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 5, 0, 0); // half the view's width at depth 10 is 13.3
    device->SetTransform(D3DTS_WORLD, &world);
    // The move of 5 units is 12 pixels, so the corners land on about (32, 12), (56, 12) and (44,
    // 36).
    drawWorldTriangle(true, 0xff00ff00);
    // The triangle's centre moves from x = 32 to about 32 + 5/13.33 * 32 = 44.
    EXPECT_EQ(pixel(44, 20), 0xff00ff00u);
    // Moved the wrong way, the triangle would be centred on x = 20 and cover this pixel.
    EXPECT_EQ(pixel(20, 20), 0xff000000u);
    // Up in the world is up on the screen.
    EXPECT_EQ(pixel(44, 15), 0xff00ff00u);
    // Row 36 is where the lower tip ends, so nothing is filled there.
    EXPECT_EQ(pixel(44, 36), 0xff000000u);
}

TEST_F(DeviceTest, DepthTestKeepsNearerAndEqualDepths) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    drawScreenRect(0, 0, 64, 48, 0xff0000ff, 0.5f);
    drawScreenRect(0, 0, 32, 48, 0xffff0000, 0.7f);  // behind: hidden
    drawScreenRect(32, 0, 64, 48, 0xff00ff00, 0.5f); // equal: drawn (LESSEQUAL)
    EXPECT_EQ(pixel(10, 10), 0xff0000ffu);
    EXPECT_EQ(pixel(50, 10), 0xff00ff00u);

    // The stored depth is 0.5, so a strict comparison rejects another draw at 0.5 and the green
    // stays.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    drawScreenRect(32, 0, 64, 48, 0xffffffff, 0.5f);
    EXPECT_EQ(pixel(50, 10), 0xff00ff00u);

    // Without depth writes a later, farther draw still passes.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // 0.1 passes against the stored 0.5 but leaves it in place, so 0.4 passes as well. Had 0.1
    // been written, the second draw would fail and the pixel would stay yellow.
    drawScreenRect(0, 0, 32, 48, 0xffffff00, 0.1f);
    drawScreenRect(0, 0, 32, 48, 0xff00ffff, 0.4f);
    EXPECT_EQ(pixel(10, 10), 0xff00ffffu);

    // With the depth test off, z -2 (as the font uses) still draws.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // A z of -2 lies outside the 0 to 1 depth range, so the draw must not be clipped by depth
    // either.
    drawScreenRect(0, 0, 64, 48, 0xff808080, -2.0f);
    EXPECT_EQ(pixel(50, 10), 0xff808080u);
}

TEST_F(DeviceTest, TexturesModulateTheVertexColourAndMissingOnesReadWhite) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0xff80ff40);
    ASSERT_NE(texture, nullptr);
    device->SetTexture(0, texture);
    // Each channel is texel times vertex colour over 255: red 0x80 * 0xff gives 0x80, green 0xff *
    // 0x80 gives 0x80, and blue 0x40 * 0 gives 0.
    drawScreenRect(0, 0, 64, 48, 0xffff8000);
    EXPECT_COLOUR(pixel(20, 20), 0xff808000);

    // With white in place of the texture the product is the vertex colour itself, so the
    // comparison can be exact.
    device->SetTexture(0, nullptr);
    drawScreenRect(0, 0, 64, 48, 0xff2040ff);
    EXPECT_EQ(pixel(20, 20), 0xff2040ffu);
    texture->Release();
}

TEST_F(DeviceTest, FlatShadingTakesTheFirstVertexColour) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // Only the first vertex is red. The pixels read lie toward the two blue corners, where
    // interpolated colours would show. The order is clockwise, so default culling keeps the
    // triangle.
    const ScreenVertex v[3] = {{0, 0, 0.5f, 1, 0xffff0000, 0, 0},
                               {64, 0, 0.5f, 1, 0xff0000ff, 0, 0},
                               {0, 48, 0.5f, 1, 0xff0000ff, 0, 0}};
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ScreenVertex));
    EXPECT_EQ(pixel(30, 2), 0xffff0000u);
    EXPECT_EQ(pixel(2, 40), 0xffff0000u);

    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    // The same triangle at the same depth passes the depth test and draws over the flat one. Pixel
    // (2, 40) is close to the third vertex, so only about 13 percent of the red is left there.
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ScreenVertex));
    EXPECT_NE(pixel(2, 40), 0xffff0000u);
}

// A strip's triangles are (0, 1, 2), (1, 3, 2); a fan's (1, 2, 0), (2, 3, 0).
TEST_F(DeviceTest, FlatStripsAndFansTakeEachTrianglesFirstVertexColour) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    // The second triangle starts at vertex 1, so its colour is green; the blue and white of
    // vertices 2 and 3 must not show anywhere.
    const ScreenVertex strip[4] = {{0, 0, 0.5f, 1, 0xffff0000, 0, 0},
                                   {64, 0, 0.5f, 1, 0xff00ff00, 0, 0},
                                   {0, 48, 0.5f, 1, 0xff0000ff, 0, 0},
                                   {64, 48, 0.5f, 1, 0xffffffff, 0, 0}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ScreenVertex));
    EXPECT_EQ(pixel(4, 4), 0xffff0000u);
    EXPECT_EQ(pixel(60, 44), 0xff00ff00u);

    // The hub is vertex 0 but comes last in each triangle, so its white must not show: the upper
    // triangle takes red from vertex 1, the right one green from vertex 2.
    const ScreenVertex fan[4] = {{32, 24, 0.5f, 1, 0xffffffff, 0, 0},
                                 {0, 0, 0.5f, 1, 0xffff0000, 0, 0},
                                 {64, 0, 0.5f, 1, 0xff00ff00, 0, 0},
                                 {64, 48, 0.5f, 1, 0xff0000ff, 0, 0}};
    // The strip covered the whole back buffer. Without this clear, pixel (4, 40), which the fan
    // leaves out, would still show the strip's red.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(ScreenVertex));
    EXPECT_EQ(pixel(32, 4), 0xffff0000u);
    EXPECT_EQ(pixel(60, 24), 0xff00ff00u);
    EXPECT_EQ(pixel(4, 40), 0xff000000u);
}
