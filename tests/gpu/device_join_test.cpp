// Draws that share every state are joined into one GL draw, state is set
// again only where it changed, and Present copies the picture unchanged.
#include <cstring>

#include "platform/gpu/draw_stats.h"
#include "platform/gpu/read_back.h"
#include "tests/gpu/device_fixture.h"

namespace {

std::vector<uint32_t> backBuffer(IDirect3DDevice8* device) {
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    gpu::readBackBuffer(device, argb, w, h);
    return argb;
}

gpu::DrawStats stats(IDirect3DDevice8* device) {
    // A failed query is reported without stopping, because a fatal assertion cannot be used in a
    // function that returns a value.
    gpu::DrawStats s;
    EXPECT_TRUE(gpu::drawStats(device, s));
    return s;
}

void fill(IDirect3DTexture8* texture, uint32_t argb) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // The loops assume the 4 by 4 size and four-byte texels that solidTexture gives for A8R8G8B8.
    // Rows are stepped by Pitch, which may be larger than 16.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &argb, 4);
    texture->UnlockRect(0);
}

// Strips, a fan and indexed lists, blended over each other so that their
// order shows, with a texture change and a set-and-restore between them.
// With `apart`, every draw is finished before the next, so none is joined.
void drawMix(IDirect3DDevice8* device, IDirect3DTexture8* texture, bool apart) {
    auto next = [&] {
        if (apart) gpu::finishFrame(device);
    };
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff202020, 1, 0);
    // All the draws share one depth and overlap, so with the depth test off the blending order
    // alone decides the picture.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Alpha is taken from the vertex colours, whose values below 0xff let the earlier draws show
    // through.
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const D3DCOLOR colours[] = {0x80ff0000, 0x8000ff00, 0x800000ff, 0xc0ffff00};
    for (int i = 0; i < 4; ++i) {
        float at = float(i) * 6;
        DeviceTest::drawScreenRect(at, at, at + 30, at + 24, colours[i]);
        next();
        // The pair ends on the value the state already had, so it must not keep the next rectangle
        // from joining.
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    }
    const ScreenVertex fan[5] = {{48, 24, 0.5f, 1, 0x90ff00ff, 0, 0},
                                 {48, 4, 0.5f, 1, 0x90ff00ff, 0, 0},
                                 {62, 14, 0.5f, 1, 0x9000ffff, 0, 0},
                                 {62, 34, 0.5f, 1, 0x90ffffff, 0, 0},
                                 {48, 44, 0.5f, 1, 0x90ff00ff, 0, 0}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 3, fan, sizeof(ScreenVertex));
    next();
    // The same fan again blends over itself, so a repeat that was dropped would change the
    // picture.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 3, fan, sizeof(ScreenVertex));
    next();

    // This change stays until the quads are drawn, so it is what starts the second GL draw.
    device->SetTexture(0, texture);
    // The first two vertices are not used: the corners start at index 2.
    const uint16_t corners[6] = {2, 3, 4, 4, 3, 5};
    for (int i = 0; i < 3; ++i) {
        float x = 4 + float(i) * 12, y = 30;
        const ScreenVertex quad[6] = {
            {0, 0, 0.5f, 1, 0xffffffff, 0, 0},      {0, 0, 0.5f, 1, 0xffffffff, 0, 0},
            {x, y, 0.5f, 1, 0xa0ffffff, 0, 0},      {x + 16, y, 0.5f, 1, 0xa0ffffff, 1, 0},
            {x, y + 14, 0.5f, 1, 0xa0808080, 0, 1}, {x + 16, y + 14, 0.5f, 1, 0xa0808080, 1, 1}};
        // The arguments after the type are the lowest index, the vertex count and the triangle
        // count. Indices still count from quad[0], so 2 to 5 pick the last four vertices; joining
        // must keep that offset right. The quads are 16 wide and 12 apart, so neighbours overlap
        // by 4 pixels.
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 2, 4, 2, corners, D3DFMT_INDEX16, quad,
                                       sizeof(ScreenVertex));
        next();
    }
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

TEST_F(DeviceTest, JoinedDrawsGiveThePictureOfSeparateDraws) {
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0xff40c0ff);
    drawMix(device, texture, true);
    std::vector<uint32_t> apart = backBuffer(device);
    // Taken after the reference picture is read, so the separate draws are not part of the
    // difference.
    uint64_t before = stats(device).glDraws;
    drawMix(device, texture, false);
    std::vector<uint32_t> joined = backBuffer(device);
    // Four rectangles and two fans in one GL draw, three indexed quads with a
    // texture in another.
    EXPECT_EQ(stats(device).glDraws - before, 2u);
    ASSERT_EQ(joined.size(), apart.size());
    EXPECT_TRUE(joined == apart);
    // Red is 255 * 128 / 255 + 32 * 127 / 255 = 144, or 0x90; green and blue keep only the second
    // part, 16 or 0x10. The second rectangle starts at 6, so nothing else touches this pixel.
    EXPECT_EQ(pixel(1, 1), 0xff901010u); // the first rectangle, half over the clear colour
    texture->Release();
}

TEST_F(DeviceTest, ASetAndRestoreBetweenDrawsSetsNothing) {
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0xffffffff);
    D3DXMATRIX moved, identity;
    D3DXMatrixTranslation(&moved, 5, 0, 0);
    D3DXMatrixIdentity(&identity);
    drawScreenRect(0, 0, 10, 10, 0xffff0000);
    // The first rectangle is already counted here, so a difference of one below means that the two
    // rectangles after it share a GL draw.
    gpu::DrawStats first = stats(device);

    drawScreenRect(10, 0, 20, 10, 0xffff0000);
    // Each pair of calls ends on the value in force before it. State must be compared when
    // something is drawn, not when it is set, for these to cost nothing.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(0, texture);
    device->SetTexture(0, nullptr);
    device->SetTransform(D3DTS_WORLD, &moved);
    device->SetTransform(D3DTS_WORLD, &identity);
    drawScreenRect(20, 0, 30, 10, 0xffff0000);
    gpu::DrawStats second = stats(device);
    EXPECT_EQ(second.glDraws - first.glDraws, 1u);
    EXPECT_EQ(second.stateApplied, first.stateApplied);

    // A change that stays is applied once, its group alone, and splits the draws.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    drawScreenRect(30, 0, 40, 10, 0xffff0000);
    drawScreenRect(40, 0, 50, 10, 0xffff0000);
    gpu::DrawStats third = stats(device);
    EXPECT_EQ(third.glDraws - second.glDraws, 1u);
    EXPECT_EQ(third.stateApplied - second.stateApplied, 1u);
    // One column from the middle of each ten-pixel rectangle, to show that joining lost none of
    // them.
    for (UINT x : {5u, 15u, 25u, 35u, 45u})
        EXPECT_EQ(pixel(x, 5), 0xffff0000u) << x;
    texture->Release();
}

TEST_F(DeviceTest, DrawsThatWaitKeepTheirTexels) {
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0xffff0000);
    device->SetTexture(0, texture);
    drawScreenRect(0, 0, 16, 16, 0xffffffff);
    // The first rectangle may still be waiting, yet it must come out red: new texels count only
    // for draws made after them.
    fill(texture, 0xff00ff00); // after the first draw, before the second
    drawScreenRect(16, 0, 32, 16, 0xffffffff);

    // Released while a draw with it still waits.
    IDirect3DTexture8* gone = solidTexture(D3DFMT_A8R8G8B8, 0xff0000ff);
    device->SetTexture(0, gone);
    drawScreenRect(32, 0, 48, 16, 0xffffffff);
    device->SetTexture(0, nullptr);
    // This gives up the test's own reference after the stage has let go of the texture, but the
    // waiting rectangle must still come out blue.
    gone->Release();

    // Pixels are read only now because reading one needs the earlier draws finished, which would
    // leave nothing waiting at the fill and the release.
    EXPECT_EQ(pixel(8, 8), 0xffff0000u);
    EXPECT_EQ(pixel(24, 8), 0xff00ff00u);
    EXPECT_EQ(pixel(40, 8), 0xff0000ffu);
    texture->Release();
}

TEST_F(DeviceTest, PresentAtOneToOneWithTheIdentityRampCopiesEveryBit) {
    for (UINT y = 0; y < SCREEN_HEIGHT; y += 4)
        for (UINT x = 0; x < SCREEN_WIDTH; x += 4) {
            D3DRECT r{long(x), long(y), long(x + 4), long(y + 4)};
            device->Clear(1, &r, D3DCLEAR_TARGET, 0xff000000 | (x * 4) << 16 | (y * 5) << 8 | 0x7f,
                          1, 0);
        }
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    std::vector<uint32_t> shown;
    UINT w = 0, h = 0;
    ASSERT_TRUE(gpu::readWindow(device, shown, w, h));
    ASSERT_EQ(w, SCREEN_WIDTH);
    EXPECT_TRUE(shown == backBuffer(device));
}

} // namespace
