// Lost device, Reset and its defaults, the draw target, and Present with the
// gamma ramp.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/gpu/device_internal.h"
#include "platform/gpu/read_back.h"
#include "platform/os/mouse_internal.h"
#include "platform/os/window.h"
#include "platform/os/window_internal.h"
#include "tests/gpu/device_fixture.h"

namespace {

// Takes effect inside SDL_PushEvent, where SDL calls its event watches. The flush then drops all
// queued window events, so none of them is left for a later poll to handle a second time.
void sendWindowEvent(HWND window, Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(window->sdl);
    SDL_PushEvent(&e);
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

// Keeps the size and the other fields of the windowed parameters and changes three, so a Reset
// with these differs from the fixture's set-up in mode, colour format and swap effect.
D3DPRESENT_PARAMETERS fullScreenParams() {
    D3DPRESENT_PARAMETERS p = DeviceTest::windowedParams();
    p.Windowed = FALSE;
    p.BackBufferFormat = D3DFMT_R5G6B5;
    p.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    return p;
}

// Answers 0 when the window cannot be read or the point lies outside it. The colours these tests
// expect have alpha 0xff, so that 0 cannot pass for a match.
uint32_t windowPixel(IDirect3DDevice8* device, UINT x, UINT y) {
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    if (!gpu::readWindow(device, argb, w, h) || x >= w || y >= h) return 0;
    return argb[size_t(y) * w + x];
}

// Drops the result of readWindow, so a caller has to check the size of the vector before it
// indexes into it.
std::vector<uint32_t> windowPixels(IDirect3DDevice8* device) {
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    gpu::readWindow(device, argb, w, h);
    return argb;
}

// Asks the concrete gpu::Device behind the interface, since IDirect3DDevice8 has no such query. A
// device of another class answers false, as does a null pointer.
bool drawsIntoWindow(IDirect3DDevice8* device) {
    auto* own = dynamic_cast<gpu::Device*>(device);
    return own && own->drawsIntoWindow();
}

} // namespace

// Walks the device through its three states: working, lost while the focus is away, and waiting
// for a Reset once the focus is back. The same parameters serve all the full-screen Resets, so the
// differing results come from the focus alone.
TEST_F(DeviceTest, InFullScreenLosingTheFocusLosesTheDeviceUntilItIsBackAndReset) {
    D3DPRESENT_PARAMETERS p = fullScreenParams();
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

    sendWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    // Reset is refused as well while the focus is away, so a program has to wait for
    // TestCooperativeLevel to answer D3DERR_DEVICENOTRESET before it tries.
    EXPECT_EQ(device->Reset(&p), D3DERR_DEVICELOST);

    sendWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    // Getting the focus back does not revive the device by itself; the successful Reset that
    // follows does.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    // A window keeps its device whatever the focus does.
    p = windowedParams();
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    sendWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    sendWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
}

// Goes through a good size, two refused requests, a recovery and a size of zero on one device, so
// each Reset starts from the state the one before it left.
TEST_F(DeviceTest, ResetResizesTheBackBufferAndRefusesASizeItCannotMake) {
    D3DPRESENT_PARAMETERS p = windowedParams(40, 30);
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    // Direct3D 8 wants references to the back buffer given up before Reset, so this one goes as
    // soon as the description is copied out.
    back->Release();
    EXPECT_EQ(desc.Width, 40u);
    EXPECT_EQ(desc.Height, 30u);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);

    p = windowedParams(100000, 100000);
    // Failure codes of an HRESULT have the top bit set and so are negative. The check asks for a
    // failure without fixing which code it is.
    EXPECT_LT(device->Reset(&p), 0);
    // A failed Reset leaves the device unusable until another succeeds, even though the focus was
    // never lost.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    p = windowedParams();
    // A depth format cannot serve as a back buffer. This Reset also starts from a device that is
    // already waiting for one.
    p.BackBufferFormat = D3DFMT_D16;
    EXPECT_LT(device->Reset(&p), 0);

    p = windowedParams();
    // Two failures in a row do no lasting harm: good parameters bring the device back, and the
    // buffer read below has the full size again.
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    ASSERT_TRUE(gpu::readBackBuffer(device, argb, w, h));
    EXPECT_EQ(w, SCREEN_WIDTH);
    EXPECT_EQ(h, SCREEN_HEIGHT);

    // A window with no size given takes the window's client size.
    p = windowedParams(0, 0);
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    // Reset writes the size it settled on into the caller's structure, so p holds it after the
    // call in place of the zeros.
    EXPECT_EQ(p.BackBufferWidth, SCREEN_WIDTH);
    EXPECT_EQ(p.BackBufferHeight, SCREEN_HEIGHT);
}

// Moves a range of states away from their defaults, resets with plain windowed parameters, then
// compares with the tables below. Some table rows were not changed beforehand; they check the
// default value alone.
TEST_F(DeviceTest, ResetBringsBackTheDefaultsAndKeepsTextures) {
    IDirect3DTexture8* texture = solidTexture(D3DFMT_A8R8G8B8, 0xff00ff00);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTexture(0, texture);
    D3DXMATRIX move;
    // A translation by (1, 2, 3) puts 1 into _41, where the identity has 0. After the Reset, _41
    // shows that the move is gone, and _11 being 1 tells the identity from a matrix of zeros.
    D3DXMatrixTranslation(&move, 1, 2, 3);
    device->SetTransform(D3DTS_WORLD, &move);
    D3DMATERIAL8 material{};
    material.Diffuse = {1, 1, 1, 1};
    device->SetMaterial(&material);
    D3DLIGHT8 light{};
    light.Type = D3DLIGHT_POINT;
    // Defines a light at index 2 so that its removal can be seen: after the Reset, GetLight has to
    // fail for that index instead of handing back a cleared light.
    device->SetLight(2, &light);

    D3DPRESENT_PARAMETERS p = windowedParams();
    ASSERT_EQ(device->Reset(&p), D3D_OK);

    struct RenderDefault {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderDefaults[] = {
        {D3DRS_ZENABLE, TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_SPECULARENABLE, FALSE},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    };
    // The loop uses EXPECT, so one wrong default does not hide the others, and the message gives
    // the number of the state that differs.
    for (const RenderDefault& d : renderDefaults) {
        DWORD value = 0;
        device->GetRenderState(d.state, &value);
        EXPECT_EQ(value, d.value) << "render state " << d.state;
    }
    struct StageDefault {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } stageDefaults[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE},   {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_CURRENT},   {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},   {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},    {1, D3DTSS_TEXCOORDINDEX, 1},
        {1, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP}, {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},
    };
    for (const StageDefault& d : stageDefaults) {
        DWORD value = 0;
        device->GetTextureStageState(d.stage, d.type, &value);
        EXPECT_EQ(value, d.value) << "stage " << d.stage << " state " << d.type;
    }
    D3DMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._41, 0.0f);
    EXPECT_EQ(world._11, 1.0f);
    device->GetMaterial(&material);
    EXPECT_EQ(material.Diffuse.r, 0.0f);
    EXPECT_EQ(device->GetLight(2, &light), D3DERR_INVALIDCALL);

    // The texture survived and draws; the stage binding did not.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    drawScreenRect(0, 0, 64, 48, 0xffffffff);
    // White here means that no texture took part. Had the green one stayed bound, the default
    // modulate of stage 0 would have turned the white rectangle green, as it does after the next
    // SetTexture.
    EXPECT_EQ(pixel(20, 20), 0xffffffffu);
    device->SetTexture(0, texture);
    drawScreenRect(0, 0, 64, 48, 0xffffffff);
    EXPECT_EQ(pixel(20, 20), 0xff00ff00u);
    texture->Release();
}

TEST_F(DeviceTest, PresentScalesIntoTheWindowThroughTheGammaRamp) {
    D3DGAMMARAMP ramp;
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * 100);
    // This ramp ends at 255 x 100 = 25500 of 65535, so it dims even full white. That makes a
    // ramped picture easy to tell from an untouched one.
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff80ff00, 1, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // 0x80 x 100 / 65535 of full scale is 50; 0xff gives 99.
    EXPECT_COLOUR(windowPixel(device, 10, 10), 0xff326300);
    // Drawn straight into the window, the back buffer holds the ramped picture.
    EXPECT_COLOUR(pixel(10, 10), 0xff326300);

    // A back buffer half as wide as the window is centred between black bars.
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * 257);
    // A step of 257 is the identity: 255 x 257 = 65535, so each 8-bit value maps to its own 16-bit
    // equivalent and the colours below come out unchanged.
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
    D3DPRESENT_PARAMETERS p = windowedParams(SCREEN_WIDTH / 2, SCREEN_HEIGHT);
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // A picture of half the window's width W covers columns W/4 up to 3W/4. For W = 64 that is 16
    // to 47, so column 4 lies in the left bar, 32 in the picture and 60 in the right bar.
    EXPECT_EQ(windowPixel(device, 4, 24), 0xff000000u);
    EXPECT_EQ(windowPixel(device, 32, 24), 0xffffffffu);
    EXPECT_EQ(windowPixel(device, 60, 24), 0xff000000u);
}

TEST_F(DeviceTest, TheDeviceDrawsIntoAWindowAtLeastOfItsSizeWhoseBuffersAreThoseItNeeds) {
    struct Case {
        UINT width;
        BOOL depth;
        D3DFORMAT depthFormat;
        bool direct;
    } cases[] = {
        // The window has a depth buffer of 16 bits or more and no stencil.
        {SCREEN_WIDTH, TRUE, D3DFMT_D16, true},       {SCREEN_WIDTH, TRUE, D3DFMT_D24S8, false},
        {SCREEN_WIDTH, FALSE, D3DFMT_UNKNOWN, false}, {SCREEN_WIDTH / 2, TRUE, D3DFMT_D16, true},
        {SCREEN_WIDTH * 2, TRUE, D3DFMT_D16, false},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = windowedParams(c.width, SCREEN_HEIGHT);
        p.EnableAutoDepthStencil = c.depth;
        p.AutoDepthStencilFormat = c.depthFormat;
        ASSERT_EQ(device->Reset(&p), D3D_OK);
        EXPECT_EQ(drawsIntoWindow(device), c.direct) << c.width << " " << c.depthFormat;
    }
}

// A back buffer as high as the window and narrower is drawn into the middle
// of it at its own size, between black bars, and brightened there alone; the
// back buffer reads back as the picture without the bars.
TEST_F(DeviceTest, ALetterboxedFrameIsDrawnIntoTheMiddleOfTheWindowBetweenBlackBars) {
    auto brightness = [](int i) { return WORD(i * 160); };
    auto redHalved = [](int i) { return WORD(i * 128); };
    struct Case {
        const char* name;
        WORD (*red)(int);
        WORD (*others)(int);
        uint32_t bottomShown, insideShown;
    } cases[] = {
        {"brightness", brightness, brightness, 0xff9f9f00, 0xff009f9f},
        {"a table", redHalved, [](int i) { return WORD(i * 257); }, 0xff80ff00, 0xff00ffff},
    };
    const UINT w = 32, h = SCREEN_HEIGHT, x0 = (SCREEN_WIDTH - w) / 2, y0 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DPRESENT_PARAMETERS p = windowedParams(w, h);
        ASSERT_EQ(device->Reset(&p), D3D_OK);
        ASSERT_TRUE(drawsIntoWindow(device));
        D3DGAMMARAMP ramp;
        for (int i = 0; i < 256; ++i) {
            ramp.red[i] = c.red(i);
            ramp.green[i] = ramp.blue[i] = c.others(i);
        }
        device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff00ffff, 1, 0);
        D3DRECT bottom{0, long(h) - 4, long(w), long(h)};
        device->Clear(1, &bottom, D3DCLEAR_TARGET, 0xffffff00, 1, 0);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        drawScreenRect(0, 0, 8, 6, 0xffff0000);

        std::vector<uint32_t> back;
        UINT bw = 0, bh = 0;
        ASSERT_TRUE(gpu::readBackBuffer(device, back, bw, bh));
        ASSERT_EQ(bw, w);
        ASSERT_EQ(bh, h);
        EXPECT_EQ(back[2 * w + 2], 0xffff0000u);
        EXPECT_EQ(back[10 * w + 16], 0xff00ffffu);
        EXPECT_EQ(back[(h - 1) * w + w - 1], 0xffffff00u);

        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_COLOUR(windowPixel(device, x0 + 16, y0 + 10), c.insideShown);
        EXPECT_COLOUR(windowPixel(device, x0 + 16, y0 + h - 1), c.bottomShown);
        EXPECT_EQ(windowPixel(device, x0 + 2, y0 + 2) & 0xff00ffff, 0xff000000u) << "red";
        for (UINT x : {0u, x0 - 1, x0 + w, SCREEN_WIDTH - 1})
            for (UINT y : {0u, h / 2, h - 1})
                EXPECT_EQ(windowPixel(device, x, y), 0xff000000u) << x << " " << y;
    }
    D3DGAMMARAMP identity;
    for (int i = 0; i < 256; ++i)
        identity.red[i] = identity.green[i] = identity.blue[i] = WORD(i * 257);
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &identity);
}

// A back buffer of another size fills the window as a full-screen mode fills
// a display: scaled up or down to the largest picture of its shape that fits,
// in the middle between black bars, through the ramp; the back buffer still
// reads back at its own size.
TEST_F(DeviceTest, APictureOfAnotherSizeIsScaledToTheLargestOfItsShapeThatFits) {
    struct Case {
        UINT width, height;
        int x, y, shownWidth, shownHeight; // the picture's place in the window, y down
        WORD rampStep;                     // entry i of the ramp is i times this
    } cases[] = {
        {16, 12, 0, 0, 64, 48, 257},   // the window's shape, four times as large
        {16, 24, 16, 0, 32, 48, 257},  // twice as large, bars left and right
        {128, 48, 0, 12, 64, 24, 257}, // half as large, bars above and below
        {16, 24, 16, 0, 32, 48, 160},  // through a brightness ramp
    };
    const D3DCOLOR quarters[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        D3DPRESENT_PARAMETERS p = windowedParams(c.width, c.height);
        ASSERT_EQ(device->Reset(&p), D3D_OK);
        EXPECT_FALSE(drawsIntoWindow(device));
        D3DGAMMARAMP ramp;
        for (int i = 0; i < 256; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * c.rampStep);
        device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
        long hw = long(c.width) / 2, hh = long(c.height) / 2;
        for (int q = 0; q < 4; ++q) {
            D3DRECT r{q % 2 * hw, q / 2 * hh, q % 2 * hw + hw, q / 2 * hh + hh};
            device->Clear(1, &r, D3DCLEAR_TARGET, quarters[q], 1, 0);
        }
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

        uint8_t full = uint8_t((255u * c.rampStep * 255 + 32767) / 65535);
        for (int q = 0; q < 4; ++q) {
            uint32_t expected = 0xff000000u;
            for (int shift : {16, 8, 0})
                if (quarters[q] >> shift & 0xff) expected |= uint32_t(full) << shift;
            // The middle of each quarter, away from where it blends with the next.
            UINT x = UINT(c.x + c.shownWidth * (q % 2 * 2 + 1) / 4);
            UINT y = UINT(c.y + c.shownHeight * (q / 2 * 2 + 1) / 4);
            EXPECT_EQ(windowPixel(device, x, y), expected) << "quarter " << q;
        }
        std::vector<uint32_t> shown = windowPixels(device);
        ASSERT_EQ(shown.size(), size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
        int bars = 0, black = 0;
        for (int y = 0; y < int(SCREEN_HEIGHT); ++y)
            for (int x = 0; x < int(SCREEN_WIDTH); ++x) {
                bool inside =
                    x >= c.x && x < c.x + c.shownWidth && y >= c.y && y < c.y + c.shownHeight;
                uint32_t pixel = shown[size_t(y) * SCREEN_WIDTH + size_t(x)];
                bars += !inside;
                black += !inside && pixel == 0xff000000u;
                if (inside) {
                    EXPECT_NE(pixel, 0xff000000u) << x << " " << y;
                }
            }
        EXPECT_EQ(black, bars);

        std::vector<uint32_t> back;
        UINT bw = 0, bh = 0;
        ASSERT_TRUE(gpu::readBackBuffer(device, back, bw, bh));
        EXPECT_EQ(bw, c.width);
        EXPECT_EQ(bh, c.height);
        EXPECT_EQ(back[0], quarters[0]);
        EXPECT_EQ(back[size_t(bh) * bw - 1], quarters[3]);
    }
    D3DGAMMARAMP identity;
    for (int i = 0; i < 256; ++i)
        identity.red[i] = identity.green[i] = identity.blue[i] = WORD(i * 257);
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &identity);
}

// An uncovered window shows its last picture again between frames, without a
// frame drawn, but never a frame that was begun and not presented.
TEST_F(DeviceTest, AnUncoveredWindowShowsTheLastPictureAgain) {
    D3DPRESENT_PARAMETERS p = windowedParams(16, 12); // scaled into the window
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    // Another window's picture over it.
    auto damage = [&] {
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    };
    auto uncover = [&] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        e.window.windowID = SDL_GetWindowID(window->sdl);
        SDL_PushEvent(&e);
        std::vector<os::Message> messages;
        os::pumpMessages(messages);
    };
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff2040c0, 1, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    damage();
    ASSERT_EQ(windowPixel(device, 30, 20), 0xffff00ffu);
    uncover();
    EXPECT_EQ(windowPixel(device, 30, 20), 0xff2040c0u);

    // A frame begun: the window keeps what it shows until that frame is presented.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff00ff00, 1, 0);
    damage();
    uncover();
    EXPECT_EQ(windowPixel(device, 30, 20), 0xffff00ffu);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(windowPixel(device, 30, 20), 0xff00ff00u);
}

// The mouse is told where the picture is shown, as the window shows it: at
// its own size between bars, or scaled to fit.
TEST_F(DeviceTest, TheMouseIsToldWhereThePictureIsShown) {
    struct Case {
        UINT width, height;
    } cases[] = {{SCREEN_WIDTH / 2, SCREEN_HEIGHT},
                 {33, 23},
                 {SCREEN_WIDTH * 2, SCREEN_HEIGHT + 2},
                 {SCREEN_WIDTH, SCREEN_HEIGHT * 4}};
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS p = windowedParams(c.width, c.height);
        ASSERT_EQ(device->Reset(&p), D3D_OK);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffffffff, 1, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // The white rectangle in the window, y down.
        std::vector<uint32_t> shown;
        UINT w = 0, h = 0;
        ASSERT_TRUE(gpu::readWindow(device, shown, w, h));
        int left = int(w), top = int(h), right = -1, bottom = -1;
        for (int y = 0; y < int(h); ++y)
            for (int x = 0; x < int(w); ++x)
                if (shown[size_t(y) * w + size_t(x)] == 0xffffffffu) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        os::PicturePlace place = os::picturePlace();
        EXPECT_EQ(place.x, left) << c.width << " x " << c.height;
        EXPECT_EQ(place.y, top) << c.width << " x " << c.height;
        EXPECT_EQ(place.width, right - left + 1) << c.width << " x " << c.height;
        EXPECT_EQ(place.height, bottom - top + 1) << c.width << " x " << c.height;
        EXPECT_EQ(place.pictureWidth, int(c.width));
        EXPECT_EQ(place.pictureHeight, int(c.height));
    }
}

// Each whole Clear of a letterboxed picture sets the buffers it names, and
// only those, to its values, and never the bars: a depth test against the
// cleared depth decides what a red rectangle at z 0.5 in the corner leaves.
TEST_F(DeviceTest, EveryClearOfALetterboxedPictureSetsWhatItNamesAndLeavesTheBars) {
    const UINT w = 32, h = SCREEN_HEIGHT, x0 = (SCREEN_WIDTH - w) / 2, y0 = 0;
    D3DPRESENT_PARAMETERS p = windowedParams(w, h);
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    ASSERT_TRUE(drawsIntoWindow(device));
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    const D3DCOLOR blue = 0xff2040c0, green = 0xff30c040, grey = 0xff808080, red = 0xffff0000;
    struct Frame {
        const char* name;
        DWORD flags;
        D3DCOLOR colour;
        float z;
        bool coverFirst; // the picture grey at z 0.1 after a clear to green at 0.25
        uint32_t corner, centre;
    } frames[] = {
        {"colour and depth", D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, blue, 1, false, red, blue},
        {"new values", D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, green, 0.25f, false, green, green},
        {"depth alone", D3DCLEAR_ZBUFFER, 0, 1, true, red, grey},
        {"colour alone", D3DCLEAR_TARGET, blue, 1, false, blue, blue}, // depth 0.5 stays
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        if (f.coverFirst) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, green, 0.25f, 0);
            drawScreenRect(0, 0, float(w), float(h), grey, 0.1f);
        }
        device->Clear(0, nullptr, f.flags, f.colour, f.z, 0);
        drawScreenRect(0, 0, 8, 6, red);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_EQ(windowPixel(device, x0 + 2, y0 + 2), f.corner);
        EXPECT_EQ(windowPixel(device, x0 + 16, y0 + 10), f.centre);
        for (UINT x : {0u, x0 - 1, x0 + w, SCREEN_WIDTH - 1})
            for (UINT y : {0u, h / 2, h - 1})
                EXPECT_EQ(windowPixel(device, x, y), 0xff000000u) << x << " " << y;
    }
}

TEST_F(DeviceTest, AFrameDrawnIntoTheWindowBeforeItChangedSizeIsPresentedAndTheNextOffScreen) {
    ASSERT_TRUE(drawsIntoWindow(device));
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff2040c0, 1, 0);
    SDL_SetWindowSize(window->sdl, int(SCREEN_WIDTH) - 16, int(SCREEN_HEIGHT) - 12);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_FALSE(drawsIntoWindow(device));
    // The offscreen driver keeps the window's buffers (a resized X window
    // loses them), so the frame is still there to copy: scaled down into the
    // smaller window, and in the back buffer drawn off-screen from now on.
    if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen") {
        EXPECT_EQ(windowPixel(device, 20, 16), 0xff2040c0u);
        EXPECT_EQ(pixel(20, 20), 0xff2040c0u);
    }

    SDL_SetWindowSize(window->sdl, int(SCREEN_WIDTH), int(SCREEN_HEIGHT));
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(drawsIntoWindow(device));
}

// Every channel value through ramps that are one factor (the game's
// brightness, blended onto the window) and others (read through the ramp's
// table), drawn into the window and off-screen: each within a step of the
// table's 8-bit entry.
TEST_F(DeviceTest, PresentTakesEveryChannelValueThroughTheRampWithinAStepOfItsTable) {
    auto brightness = [](int b) { return [b](int, int i) { return i * b; }; };
    auto gamma = [](int, int i) { return int(std::lround(65535 * std::pow(i / 255.0, 1 / 2.2))); };
    auto redHalved = [](int channel, int i) { return channel == 0 ? i * 128 : i * 257; };
    struct Case {
        const char* name;
        std::function<int(int, int)> entry; // of channel (red 0) and index
        bool direct;                        // else drawn off-screen, without a depth buffer
    } cases[] = {
        {"brightness 100", brightness(100), true},
        {"brightness 180", brightness(180), true},
        {"brightness 255", brightness(255), true},
        {"gamma 2.2", gamma, true},
        {"red halved", redHalved, true},
        {"brightness 180 off-screen", brightness(180), false},
    };
    // Channel value v in red, 255 - v in green and 97 v (mod 256) in blue.
    std::vector<D3DRECT> rects;
    std::vector<uint32_t> colours;
    for (long v = 0; v < 256; ++v) {
        rects.push_back({v % 64, v / 64, v % 64 + 1, v / 64 + 1});
        colours.push_back(0xff000000u | uint32_t(v) << 16 | uint32_t(255 - v) << 8 |
                          uint32_t(v * 97 % 256));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DPRESENT_PARAMETERS p = windowedParams();
        p.EnableAutoDepthStencil = c.direct;
        ASSERT_EQ(device->Reset(&p), D3D_OK);
        ASSERT_EQ(drawsIntoWindow(device), c.direct);
        D3DGAMMARAMP ramp;
        WORD* channels[3] = {ramp.red, ramp.green, ramp.blue};
        uint8_t table[3][256];
        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < 256; ++i) {
                channels[ch][i] = WORD(c.entry(ch, i));
                table[ch][i] = uint8_t((uint32_t(channels[ch][i]) * 255 + 32767) / 65535);
            }
        device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &ramp);
        for (size_t k = 0; k < rects.size(); ++k)
            device->Clear(1, &rects[k], D3DCLEAR_TARGET, colours[k], 1, 0);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        std::vector<uint32_t> shown = windowPixels(device);
        std::vector<uint32_t> back = screen.backBuffer();
        ASSERT_EQ(shown.size(), size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
        ASSERT_EQ(back.size(), shown.size());
        for (size_t k = 0; k < rects.size(); ++k) {
            uint32_t expected = 0xff000000u;
            for (int ch = 0; ch < 3; ++ch) {
                int shift = 16 - 8 * ch;
                expected |= uint32_t(table[ch][colours[k] >> shift & 0xff]) << shift;
            }
            size_t at = size_t(rects[k].y1) * SCREEN_WIDTH + size_t(rects[k].x1);
            EXPECT_COLOUR_NEAR(shown[at], expected, 1) << "value " << k;
            // The back buffer holds the ramped picture only when drawn into
            // the window.
            if (!c.direct) {
                EXPECT_EQ(back[at], colours[k]) << "value " << k;
            }
        }
        if (c.direct) {
            EXPECT_TRUE(back == shown);
        }
        // Presented again with nothing drawn, the picture stays as it was.
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_TRUE(windowPixels(device) == shown);
    }
    D3DGAMMARAMP identity;
    for (int i = 0; i < 256; ++i)
        identity.red[i] = identity.green[i] = identity.blue[i] = WORD(i * 257);
    device->SetGammaRamp(D3DSGR_NO_CALIBRATION, &identity);
}
