/*
 * Opens one window and device for the whole suite, then puts them back into a known state before
 * each test. The Reset has to come before the clear, so that the clear fills the back buffer the
 * test will draw into. The drawing and texture helpers work on that same device, so states a test
 * sets beforehand apply to its rectangles.
 */
#include "tests/gpu/device_fixture.h"

#include <cstring>

#include "platform/os/window_internal.h"

D3DPRESENT_PARAMETERS DeviceTest::windowedParams(UINT width, UINT height) {
    return HeadlessDevice::windowedParams(window, width, height);
}

void DeviceTest::SetUpTestSuite() {
    ASSERT_TRUE(screen.open("device test", SCREEN_WIDTH, SCREEN_HEIGHT));
}

void DeviceTest::TearDownTestSuite() {
    screen.close();
}

void DeviceTest::SetUp() {
    ASSERT_NE(device, nullptr);
    // Leaving full screen does not give the window its size back under
    // every video driver.
    SDL_SetWindowSize(window->sdl, int(SCREEN_WIDTH), int(SCREEN_HEIGHT));
    D3DPRESENT_PARAMETERS p = windowedParams();
    ASSERT_EQ(device->Reset(&p), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
}

void DeviceTest::drawScreenRect(float x0, float y0, float x1, float y1, D3DCOLOR colour, float z) {
    // Texture coordinates run from 0 to 1 across the rectangle, so the whole texture is stretched
    // over it whatever its size.
    const ScreenVertex v[4] = {{x0, y0, z, 1, colour, 0, 0},
                               {x1, y0, z, 1, colour, 1, 0},
                               {x0, y1, z, 1, colour, 0, 1},
                               {x1, y1, z, 1, colour, 1, 1}};
    device->SetVertexShader(SCREEN_VERTEX_FVF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
}

// Gives nullptr if creation fails; otherwise the caller must Release the texture. Each level gets
// the same texel, so mip selection cannot change the colour.
IDirect3DTexture8* DeviceTest::solidTexture(D3DFORMAT format, uint32_t texel, UINT levels) {
    IDirect3DTexture8* texture = nullptr;
    if (device->CreateTexture(4, 4, levels, 0, format, D3DPOOL_MANAGED, &texture) != D3D_OK)
        return nullptr;
    fillTexture(texture, [texel] { return texel; });
    return texture;
}

// Calls texel once per texel, level 0 first, so a generator with state carries on from one level
// into the next.
void DeviceTest::fillTexture(IDirect3DTexture8* texture, const std::function<uint32_t()>& texel) {
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked;
        texture->LockRect(level, &locked, nullptr, 0);
        // A 4-wide level with 8-byte rows gives 2 bytes per texel; any row padding must stay below
        // desc.Width bytes for this to hold.
        size_t bytes = size_t(locked.Pitch) / desc.Width;
        for (UINT y = 0; y < desc.Height; ++y) {
            auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
            for (UINT x = 0; x < desc.Width; ++x) {
                uint32_t t = texel();
                // Its low bytes, lowest first, as texels lie in memory.
                uint8_t low[4] = {uint8_t(t), uint8_t(t >> 8), uint8_t(t >> 16), uint8_t(t >> 24)};
                std::memcpy(row + x * bytes, low, bytes);
            }
        }
        texture->UnlockRect(level);
    }
}
