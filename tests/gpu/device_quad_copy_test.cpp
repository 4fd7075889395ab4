// A screen quad drawn unchanged in frame after frame is drawn from a copy of
// its filtered texture read from its second frame on, with the same picture.
#include <cstring>

#include "platform/gpu/device_internal.h"
#include "platform/gpu/draw_stats.h"
#include "platform/gpu/read_back.h"
#include "tests/gpu/device_fixture.h"

namespace {

// A texture of noise with a full mip chain (each level its own noise), larger
// than the screen, so that a quad over the screen reads between two levels.
IDirect3DTexture8* noiseTexture(IDirect3DDevice8* device, uint32_t seed,
                                D3DFORMAT format = D3DFMT_A8R8G8B8) {
    IDirect3DTexture8* texture = nullptr;
    if (device->CreateTexture(80, 60, 0, 0, format, D3DPOOL_MANAGED, &texture) != D3D_OK)
        return nullptr;
    DeviceTest::fillTexture(texture, [&seed] { return seed = seed * 1664525u + 1013904223u; });
    return texture;
}

uint64_t copiedQuads(IDirect3DDevice8* device) {
    gpu::DrawStats s;
    gpu::drawStats(device, s);
    return s.copiedQuads;
}

} // namespace

class QuadCopyTest : public DeviceTest {
  protected:
    // A frame as the interface draws its backdrop: a clear, an opaque quad,
    // a blended one over it, both read with trilinear filtering.
    std::vector<uint32_t> frame(D3DCOLOR topColour = 0xffffffff, float topLeft = 0) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTexture(0, backdrop);
        drawScreenRect(0, 0, float(width), float(height), 0xffffffff);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTexture(0, top);
        drawScreenRect(topLeft, 3, float(width) - 5, float(height) - 2, topColour);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        std::vector<uint32_t> picture = screen.backBuffer();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return picture;
    }

    void SetUp() override {
        DeviceTest::SetUp();
        backdrop = noiseTexture(device, 1);
        top = noiseTexture(device, 2);
        ASSERT_TRUE(backdrop && top);
    }
    void TearDown() override {
        device->SetTexture(0, nullptr);
        backdrop->Release();
        top->Release();
    }

    IDirect3DTexture8* backdrop = nullptr;
    IDirect3DTexture8* top = nullptr;
    UINT width = SCREEN_WIDTH, height = SCREEN_HEIGHT; // of the back buffer
};

TEST_F(QuadCopyTest, AQuadDrawnFromItsCopyGivesThePictureItGaveBefore) {
    uint64_t before = copiedQuads(device);
    std::vector<uint32_t> first = frame();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(copiedQuads(device), before); // seen once
    EXPECT_EQ(frame(), first);              // copied, then drawn from the copies
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(copiedQuads(device), before + 4);
}

// Texels of every format read as the format reads in a direct draw: alpha
// alone reads black, luminance grey and opaque, formats without alpha opaque.
TEST_F(QuadCopyTest, AQuadOfATextureOfAnyFormatGivesThePictureItGaveBefore) {
    for (D3DFORMAT format : {D3DFMT_A8, D3DFMT_L8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5,
                             D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        IDirect3DTexture8* old = top;
        top = noiseTexture(device, 3, format);
        ASSERT_TRUE(top) << format;
        std::vector<uint32_t> first = frame();
        uint64_t before = copiedQuads(device);
        EXPECT_EQ(frame(), first) << format;
        EXPECT_EQ(frame(), first) << format;
        EXPECT_EQ(copiedQuads(device), before + 4) << format; // both quads from their copies
        top->Release();
        top = old;
    }
}

TEST_F(QuadCopyTest, LetterboxedOrDrawnIntoABackBufferOfItsOwnAQuadFromItsCopyKeepsEveryBit) {
    // As high as the window and narrower, the back buffer is drawn into the
    // window's middle (here at an odd place); of another shape, larger or
    // smaller, into a framebuffer of the device's own, whose rows run the
    // other way from the window's.
    struct Case {
        UINT width, height;
        bool intoWindow;
    } cases[] = {
        {30, SCREEN_HEIGHT, true}, {30, 21, false}, {SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2, false}};
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = windowedParams(c.width, c.height);
        ASSERT_EQ(device->Reset(&p), D3D_OK);
        width = c.width;
        height = c.height;
        auto* own = dynamic_cast<gpu::Device*>(device);
        ASSERT_TRUE(own && own->drawsIntoWindow() == c.intoWindow) << c.width;
        auto picture = [&] {
            frame();
            std::vector<uint32_t> argb;
            UINT w = 0, h = 0;
            gpu::readBackBuffer(device, argb, w, h);
            return argb;
        };
        uint64_t before = copiedQuads(device);
        std::vector<uint32_t> first = picture();
        ASSERT_EQ(first.size(), size_t(c.width) * c.height);
        EXPECT_EQ(picture(), first) << c.width;
        EXPECT_EQ(picture(), first) << c.width;
        EXPECT_EQ(copiedQuads(device), before + 4) << c.width;
    }
}

TEST_F(QuadCopyTest, NewTexelsAQuadMovedOrColouredAreDrawnAsTheyAre) {
    std::vector<uint32_t> first = frame();
    frame();
    // New texels in the blended quad's texture: its copy is not used.
    IDirect3DTexture8* old = top;
    top = noiseTexture(device, 2);
    ASSERT_TRUE(top);
    std::vector<uint32_t> again = frame();
    top->Release();
    top = old;
    EXPECT_EQ(again, first);
    // New texels in a texture whose copy was drawn in the last frame.
    frame();
    frame();
    D3DLOCKED_RECT locked;
    ASSERT_EQ(top->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::memset(locked.pBits, 0xff, size_t(locked.Pitch) * 60);
    top->UnlockRect(0);
    EXPECT_NE(frame(), first);

    // Moved or coloured, the quad reads its texture afresh each frame.
    uint64_t before = copiedQuads(device);
    std::vector<uint32_t> moved = frame(0xffffffff, 1);
    EXPECT_EQ(frame(0xffffffff, 1), moved);
    std::vector<uint32_t> faded = frame(0x80ffffff, 1);
    EXPECT_EQ(frame(0x80ffffff, 1), faded);
    EXPECT_EQ(frame(0x80ffffff, 1), faded);
    EXPECT_NE(faded, moved);
    // The backdrop in each of these frames, the moved top quad in its
    // second frame; coloured, it is never copied.
    EXPECT_EQ(copiedQuads(device), before + 6);
}

// Copied, a blended quad over the whole picture still blends with what is
// under it, as its own states say; a culled backdrop stays undrawn.
TEST_F(QuadCopyTest, AQuadBlendedOverTheWholePictureBlendsWithWhatIsUnderItFrameByFrame) {
    struct Frame {
        bool markUnder;       // a red square drawn between the two
        D3DBLEND topDest;     // how the top quad blends
        D3DCULL backdropCull; // the backdrop is clockwise on the screen
        D3DCOLOR clear = 0xff000000;
    };
    auto frameOf = [&](const Frame& f) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, f.clear, 1.0f, 0);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetRenderState(D3DRS_CULLMODE, f.backdropCull);
        device->SetTexture(0, backdrop);
        drawScreenRect(0, 0, float(width), float(height), 0xffffffff);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        if (f.markUnder) {
            device->SetTexture(0, nullptr);
            drawScreenRect(2, 2, 6, 6, 0xffff0000);
        }
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, f.topDest);
        device->SetTexture(0, top);
        drawScreenRect(0, 0, float(width), float(height), 0xffffffff);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        std::vector<uint32_t> picture = screen.backBuffer();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return picture;
    };
    const Frame plain{false, D3DBLEND_INVSRCALPHA, D3DCULL_CCW};
    std::vector<uint32_t> first = frameOf(plain);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(frameOf(plain), first);
    uint64_t before = copiedQuads(device);
    EXPECT_EQ(frameOf(plain), first);
    EXPECT_EQ(copiedQuads(device), before + 2);

    const size_t marked = 4 * size_t(width) + 4;
    struct Case {
        const char* name;
        Frame frame;
        size_t differsAt;
    } cases[] = {
        {"a square under the top quad", {true, D3DBLEND_INVSRCALPHA, D3DCULL_CCW}, marked},
        {"the top quad blended otherwise", {false, D3DBLEND_ONE, D3DCULL_CCW}, marked},
        {"the backdrop culled", {false, D3DBLEND_INVSRCALPHA, D3DCULL_CW}, marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> changed = frameOf(c.frame);
        EXPECT_NE(changed[c.differsAt], first[c.differsAt]);
        EXPECT_EQ(frameOf(c.frame), changed);
        EXPECT_EQ(frameOf(c.frame), changed);
        EXPECT_EQ(frameOf(plain), first);
    }
    // Culled, the backdrop leaves the clear under the top quad, whatever its colour.
    Frame culled{false, D3DBLEND_INVSRCALPHA, D3DCULL_CW};
    std::vector<uint32_t> dark = frameOf(culled);
    frameOf(culled);
    frameOf(culled);
    culled.clear = 0xff00ff00;
    EXPECT_NE(frameOf(culled)[marked], dark[marked]);
}
