// The Direct3D object: adapter, display modes, format checks, capabilities
// and device creation failures.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "platform/gpu/process_settings.h"
#include "platform/gpu/read_back.h"
#include "tests/gpu/device_fixture.h"

TEST_F(DeviceTest, TheAdapterListsEachModeOnceIn16And32BitFormats) {
    ASSERT_EQ(d3d->GetAdapterCount(), 1u);
    D3DADAPTER_IDENTIFIER8 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_GT(std::strlen(id.Description), 0u);
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);

    std::set<std::tuple<UINT, UINT, DWORD>> seen;
    UINT count = d3d->GetAdapterModeCount(0);
    for (UINT i = 0; i < count; ++i) {
        D3DDISPLAYMODE m;
        ASSERT_EQ(d3d->EnumAdapterModes(0, i, &m), D3D_OK);
        EXPECT_TRUE(m.Format == D3DFMT_R5G6B5 || m.Format == D3DFMT_X8R8G8B8) << m.Format;
        EXPECT_TRUE(seen.insert({m.Width, m.Height, m.Format}).second);
    }
    // The classic sizes whatever the desktop's (shown scaled to fit it), and
    // the desktop's own.
    for (DWORD format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}, {1280u, 1024u}})
            EXPECT_TRUE(seen.count({w, h, format})) << w << " x " << h;
        EXPECT_TRUE(seen.count({desktop.Width, desktop.Height, format}));
    }
    D3DDISPLAYMODE m;
    EXPECT_EQ(d3d->EnumAdapterModes(0, count, &m), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->GetAdapterModeCount(1), 0u);
}

TEST_F(DeviceTest, FormatChecksAcceptWhatTheDeviceCanMake) {
    struct Case {
        D3DFORMAT display, back;
        BOOL windowed;
        bool ok;
    } types[] = {
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE, true},
        {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE, true},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE, true},
        {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, FALSE, false},
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE, false}, // not the desktop's format
        {D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4, FALSE, false},
    };
    // Compares success with the expected flag, so the table says which combinations work but not
    // which error code a refusal gives.
    for (const Case& c : types)
        EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, c.display, c.back, c.windowed) == D3D_OK,
                  c.ok)
            << c.display << " " << c.back << " " << c.windowed;

    // Each depth format is asked about in two ways: whether the HAL device can make it, and
    // whether the reference device can pair it with a 16-bit target.
    for (D3DFORMAT depth : {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32}) {
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL,
                                         D3DRTYPE_SURFACE, depth),
                  D3D_OK);
        EXPECT_EQ(
            d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_REF, D3DFMT_R5G6B5, D3DFMT_R5G6B5, depth),
            D3D_OK);
    }
    EXPECT_LT(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, D3DFMT_D15S1),
              0);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE,
                                     D3DFMT_A8R8G8B8),
              D3D_OK);
    // The formats are those of the first row above, which the HAL device accepts, so the refusal
    // comes from the software device type.
    EXPECT_LT(d3d->CheckDeviceType(0, D3DDEVTYPE_SW, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE), 0);
}

// Programs choose their vertex processing from these bits. Both device types can draw in a window,
// but hardware transform and lighting is offered on the HAL device and withheld on the reference
// one.
TEST_F(DeviceTest, CapabilitiesOfferWindowsAndHardwareVertexProcessingOnTheHalDevice) {
    D3DCAPS8 hal, ref, own;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &hal), D3D_OK);
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &ref), D3D_OK);
    EXPECT_TRUE(hal.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
    EXPECT_TRUE(ref.Caps2 & D3DCAPS2_CANRENDERWINDOWED);
    EXPECT_TRUE(hal.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_FALSE(ref.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    ASSERT_EQ(device->GetDeviceCaps(&own), D3D_OK);
    EXPECT_GE(own.MaxSimultaneousTextures, 2u);
    EXPECT_GE(own.MaxActiveLights, 8u);
    EXPECT_TRUE(own.Caps2 & D3DCAPS2_FULLSCREENGAMMA) << "the present shader was built";
}

TEST_F(DeviceTest, CreateDeviceFailsWithoutAWindowOrWithAFormatItCannotShow) {
    D3DPRESENT_PARAMETERS p = windowedParams();
    p.hDeviceWindow = nullptr;
    // Starts from a pointer that is not null, so the check below proves that a failed CreateDevice
    // clears it. The value is a marker and must not be dereferenced.
    IDirect3DDevice8* other = reinterpret_cast<IDirect3DDevice8*>(1);
    // Neither the focus window nor hDeviceWindow is given, so there is nothing to show pictures
    // in.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &other), D3DERR_INVALIDCALL);
    EXPECT_EQ(other, nullptr);

    p = windowedParams();
    p.Windowed = FALSE;
    p.BackBufferFormat = D3DFMT_UNKNOWN;
    // Here the window is good and the full-screen format is the one thing wrong. The pointer is
    // already null, so the last check shows that it stays so.
    EXPECT_LT(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &p, &other), 0);
    EXPECT_EQ(other, nullptr);
}

TEST_F(DeviceTest, TheReferenceDeviceRunsOnTheSoftwareRenderer) {
    gpu::useSoftwareRenderer(); // as the program's start does before it
    D3DPRESENT_PARAMETERS p = windowedParams();
    IDirect3DDevice8* reference = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_REF, window, 0, &p, &reference), D3D_OK);
    std::string name = gpu::rendererName(reference);
    reference->Release();
    EXPECT_TRUE(name.find("llvmpipe") != std::string::npos ||
                name.find("softpipe") != std::string::npos ||
                name.find("swrast") != std::string::npos)
        << name;
    EXPECT_EQ(gpu::rendererName(nullptr), "");
}

TEST(ProcessSettings, MesaDrawsWithAtMostTwoThreadsUnlessTheUserSaysHowMany) {
    ::unsetenv("LP_NUM_THREADS");
    gpu::chooseRenderThreads();
    ASSERT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
    int chosen = std::atoi(std::getenv("LP_NUM_THREADS"));
    EXPECT_TRUE(chosen == 1 || chosen == 2) << chosen;

    ::setenv("LP_NUM_THREADS", "5", 1);
    gpu::chooseRenderThreads();
    EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "5");
}
