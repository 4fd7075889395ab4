// Alpha test, blending and the texture-stage operations, read back from the
// back buffer.
#include <cmath>

#include "tests/gpu/device_fixture.h"

namespace {

// The shift picks the byte: 24 alpha, 16 red, 8 green, 0 blue. For 0x80ff8040 a shift of 16 gives
// 255.
int channel(uint32_t argb, int shift) {
    return int((argb >> shift) & 0xff);
}

uint32_t argb(int a, int r, int g, int b) {
    // Channels are held to 0..255 before packing, or a sum would carry into its neighbour: ONE
    // with ONE adds red 255 + 32 = 287, which must end as 255.
    auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Screen draws without depth or lighting, as the interface draws them.
void screenStates(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
}

} // namespace

TEST_F(DeviceTest, AlphaTestAtReference0x22PassesAlphasFromThatByteUp) {
    screenStates(device);
    // The low byte 0x22 is 34 of 255.
    device->SetRenderState(D3DRS_ALPHAREF, 0x22222222); // only the low byte counts
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    // The two alphas are 0x21 and 0x22, one step below the reference and exactly on it, so
    // GREATEREQUAL must drop the left rectangle and keep the right one.
    IDirect3DTexture8* below = solidTexture(D3DFMT_A8R8G8B8, 0x21ffffff);
    IDirect3DTexture8* at = solidTexture(D3DFMT_A8R8G8B8, 0x22ffffff);
    device->SetTexture(0, below);
    drawScreenRect(0, 0, 32, 48, 0xffffffff);
    device->SetTexture(0, at);
    drawScreenRect(32, 0, 64, 48, 0xffffffff);
    EXPECT_EQ(pixel(10, 10), 0xff000000u);
    EXPECT_EQ(pixel(50, 10), 0xffffffffu);

    // Switched off, everything draws again.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetTexture(0, below);
    drawScreenRect(0, 0, 32, 48, 0xffffffff);
    EXPECT_EQ(pixel(10, 10), 0xffffffffu);
    below->Release();
    at->Release();
}

TEST_F(DeviceTest, BlendPairsMixWithABackBufferWithoutAlpha) {
    screenStates(device);
    // Brings the vertex alpha 0x80 through to the blender, where it serves as the factor a below.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    const uint32_t dest = 0xff204080, source = 0x80ff8040;
    const float a = 128.0f / 255;
    struct Case {
        DWORD src, dst;
        float sf, df; // factors for colour channels
    } cases[] = {
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, a, 1 - a},
        {D3DBLEND_ONE, D3DBLEND_ONE, 1, 1},
        {D3DBLEND_SRCALPHA, D3DBLEND_ONE, a, 1},
        {D3DBLEND_ONE, D3DBLEND_ZERO, 1, 0},
        // The back buffer's alpha reads 1: DESTALPHA is 1, SRCALPHASAT min(a, 1 - 1) = 0.
        {D3DBLEND_DESTALPHA, D3DBLEND_SRCALPHASAT, 1, 0},
        {D3DBLEND_INVSRCALPHA, D3DBLEND_DESTALPHA, 1 - a, 1},
    };
    for (const Case& c : cases) {
        // Blending reads what is already there, so each case starts from the same destination
        // colour instead of the result of the case before.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, dest, 1, 0);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, c.src);
        device->SetRenderState(D3DRS_DESTBLEND, c.dst);
        drawScreenRect(0, 0, 64, 48, source);
        // Source times its factor plus destination times its factor, rounded. For SRCALPHA with
        // INVSRCALPHA, red is 255 * 128/255 + 32 * 127/255 = 143.9, so 144.
        auto mix = [&](int shift) {
            return int(std::lround(channel(source, shift) * c.sf + channel(dest, shift) * c.df));
        };
        // Alpha is expected at 255 whatever the factors, because the back buffer stores none.
        uint32_t expected = argb(255, mix(16), mix(8), mix(0));
        EXPECT_PRED2([](uint32_t x, uint32_t y) { return closeColour(x, y, 2); }, pixel(20, 20),
                     expected)
            << "src " << c.src << " dst " << c.dst;
    }
}

// The modulated values are products over 255: red 0x80 * 0xc0 is 128 * 192 / 255 = 96, or 0x60.
// Doubled before rounding it is 193, or 0xc1, and four times it passes 255 and is held there.
TEST_F(DeviceTest, StageOperationsCombineTextureAndVertexColour) {
    screenStates(device);
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0xff80c0ff);
    device->SetTexture(0, texture);
    const uint32_t vertex = 0xffc04020;
    struct Case {
        DWORD op, arg1, arg2;
        uint32_t expected;
    } cases[] = {
        {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, argb(255, 0x60, 0x30, 0x20)},
        // Twice and four times the product, each channel held at 255.
        {D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, argb(255, 0xc1, 0x60, 0x40)},
        {D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, argb(255, 0xff, 0xc1, 0x80)},
        {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xff80c0ff}, // vertex colour ignored
        {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, vertex},
        {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT, vertex}, // current of stage 0 = diffuse
        {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, vertex},
    };
    // Stage states last from draw to draw, so the operation and both arguments are set for each
    // case.
    for (const Case& c : cases) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
        drawScreenRect(0, 0, 64, 48, vertex);
        EXPECT_PRED2([](uint32_t x, uint32_t y) { return closeColour(x, y, 2); }, pixel(20, 20),
                     c.expected)
            << "op " << c.op << " args " << c.arg1 << "," << c.arg2;
    }
    texture->Release();
}

TEST_F(DeviceTest, AlphaDisabledUnderAColourOperationTakesTheDiffuseAlpha) {
    screenStates(device);
    // The texture alpha is 0 and the vertex alpha 0x80, so the source of the alpha shows in the
    // result: the texture's would leave the background unchanged, the vertex's lays half white
    // over black, 255 * 128/255 = 128 or 0x80.
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0x00ffffff);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    drawScreenRect(0, 0, 64, 48, 0x80ffffff);
    EXPECT_COLOUR(pixel(20, 20), 0xff808080);
    texture->Release();
}

// Blending over black turns the sampled alpha into brightness, so one pixel checks colour and
// alpha together. A4R4G4B4 0x8f00 has full red and alpha 8/15, which gives 255 * 8/15 = 136, or
// 0x88. A format without alpha must show its colour at full strength.
TEST_F(DeviceTest, TextureFormatsSampleTheirTexelsAndFormatsWithoutAlphaReadOpaque) {
    screenStates(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    struct Case {
        D3DFORMAT format;
        uint32_t texel;
        uint32_t expected; // drawn over black
    } cases[] = {
        {D3DFMT_A8R8G8B8, 0x80ff0000, 0xff800000},
        {D3DFMT_X8R8G8B8, 0x00ff8000, 0xffff8000}, // the alpha byte is ignored
        {D3DFMT_R5G6B5, 0xf800, 0xffff0000},
        {D3DFMT_X1R5G5B5, 0x03e0, 0xff00ff00},
        {D3DFMT_A1R5G5B5, 0x001f, 0xff000000}, // alpha bit clear: transparent
        {D3DFMT_A1R5G5B5, 0x801f, 0xff0000ff},
        {D3DFMT_A4R4G4B4, 0x8f00, 0xff880000},
        {D3DFMT_R8G8B8, 0x0000ff80, 0xff00ff80}, // kept as X8R8G8B8
    };
    for (const Case& c : cases) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
        IDirect3DTexture8* texture = solidTexture(c.format, c.texel);
        // Stops here on a null texture, which would otherwise be released below.
        ASSERT_NE(texture, nullptr) << c.format;
        device->SetTexture(0, texture);
        drawScreenRect(0, 0, 64, 48, 0xffffffff);
        EXPECT_PRED2([](uint32_t x, uint32_t y) { return closeColour(x, y, 3); }, pixel(20, 20),
                     c.expected)
            << "format " << c.format;
        // Unbound first, so the device drops its hold on the texture before the test gives up its
        // own.
        device->SetTexture(0, nullptr);
        texture->Release();
    }
}

TEST_F(DeviceTest, MipFiltersDrawTexturesWithFewerLevelsThanTheyAskFor) {
    screenStates(device);
    // One level only, so the mip filters ask for smaller levels that aren't there and the draw has
    // to fall back on the one it has.
    IDirect3DTexture8* single = solidTexture(D3DFMT_A8R8G8B8, 0xff30a050, 1);
    device->SetTexture(0, single);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    for (DWORD mip : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, mip);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1, 0);
        drawScreenRect(10, 10, 11, 11, 0xffffffff); // 4x4 texels into one pixel
        EXPECT_COLOUR(pixel(10, 10), 0xff30a050);
    }
    single->Release();

    // A full chain whose small levels differ shows the level the size picks.
    IDirect3DTexture8* chain = solidTexture(D3DFMT_A8R8G8B8, 0xff0000ff, 0);
    // A level count of 0 asks for the full chain: 4x4, 2x2 and 1x1.
    ASSERT_EQ(chain->GetLevelCount(), 3u);
    D3DLOCKED_RECT locked;
    // Level 2 is a single texel, so one 32-bit write turns the whole level red while the larger
    // ones stay blue.
    ASSERT_EQ(chain->LockRect(2, &locked, nullptr, 0), D3D_OK);
    *static_cast<uint32_t*>(locked.pBits) = 0xffff0000;
    chain->UnlockRect(2);
    device->SetTexture(0, chain);
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_POINT);
    // Four texels a side fall on one pixel, and log2(4) = 2 picks the red level.
    drawScreenRect(10, 10, 11, 11, 0xffffffff);
    EXPECT_COLOUR(pixel(10, 10), 0xffff0000);
    // Four texels over four pixels is one to one, so level 0 is sampled and the pixel is blue.
    drawScreenRect(20, 20, 24, 24, 0xffffffff);
    EXPECT_COLOUR(pixel(21, 21), 0xff0000ff);
    chain->Release();
}

TEST_F(DeviceTest, StageOneModulatesWithItsOwnTextureCoordinates) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    // Culling is off, so the winding of the strip can't hide it.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    IDirect3DTexture8* base = solidTexture(D3DFMT_R5G6B5, 0xffff); // white
    device->SetTexture(0, base);
    // Stage 1: a 2x1 light map, dark red on the left, grey on the right.
    IDirect3DTexture8* lightMap = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 1, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &lightMap),
              D3D_OK);
    D3DLOCKED_RECT locked;
    // The map has a single row, so both texels are reached by index without using the pitch.
    lightMap->LockRect(0, &locked, nullptr, 0);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xff400000;
    static_cast<uint32_t*>(locked.pBits)[1] = 0xff808080;
    lightMap->UnlockRect(0);
    device->SetTexture(1, lightMap);
    // Stage 1 multiplies its own texel by CURRENT, the colour that stage 0 hands on. Stage 0
    // samples white, so that is the vertex colour.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);

    // Set 0 points at the left texel, set 1 (stage 1's by default) at the right one.
    auto quad = [&](D3DCOLOR colour) {
        // All four corners carry the same coordinates, so every pixel samples one texel. In a map
        // two texels wide, u = 0.25 and 0.75 are the texel centres, where filtering can't mix in
        // the neighbour.
        const LevelVertex v[4] = {{-1, 1, 0.5f, colour, 0.25f, 0.5f, 0.75f, 0.5f},
                                  {1, 1, 0.5f, colour, 0.25f, 0.5f, 0.75f, 0.5f},
                                  {-1, -1, 0.5f, colour, 0.25f, 0.5f, 0.75f, 0.5f},
                                  {1, -1, 0.5f, colour, 0.25f, 0.5f, 0.75f, 0.5f}};
        device->SetVertexShader(LEVEL_VERTEX_FVF);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(LevelVertex));
    };
    quad(0xff80ff40);
    // Each channel is scaled by 0x80/255: 0x80 becomes 0x40, 0xff becomes 0x80 and 0x40 becomes
    // 0x20. The red texel would have left green and blue at 0.
    EXPECT_COLOUR(pixel(20, 20), 0xff408020);

    // Points stage 1 at coordinate set 0, so the same vertices now read the dark red texel. The
    // setting stays for the draws that follow.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    quad(0xffffffff);
    EXPECT_COLOUR(pixel(20, 20), 0xff400000);

    // Without its texture the stage reads white and changes nothing.
    device->SetTexture(1, nullptr);
    quad(0xff80ff40);
    EXPECT_COLOUR(pixel(20, 20), 0xff80ff40);

    // Disabled, stage 1 is skipped even with a texture.
    device->SetTexture(1, lightMap);
    // The map is bound again so that a stage still running would show: with set 0 chosen, the dark
    // red texel would turn this colour into 0xff200000.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    quad(0xff80ff40);
    EXPECT_COLOUR(pixel(20, 20), 0xff80ff40);
    base->Release();
    lightMap->Release();
}
