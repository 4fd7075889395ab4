// The framework: enumeration of a made-up machine, the device start with its
// fall-back to the reference device, the timer, the frame driver, messages,
// lost devices and reset, on the real device where one is made.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "app/application.h"
#include "data/options.h"
#include "gfx/texture_cache.h"
#include "platform/os/window.h"

namespace {

// A machine with one adapter whose modes, formats and devices a test sets.
// Devices that are allowed to start are made by the real Direct3D object.
class FakeDirect3D : public IDirect3D8 {
  public:
    // Handed out in this order, so a test can list them unsorted. EnumAdapterModes does not check
    // its index; the caller must stay below the mode count.
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
    // A type missing from the map is a device the machine does not have: GetDeviceCaps then
    // answers with an error.
    std::map<D3DDEVTYPE, D3DCAPS8> caps;
    // Pairs of device type and display format that CheckDeviceType turns down.
    std::set<std::pair<D3DDEVTYPE, D3DFORMAT>> refusedFormats;
    std::set<D3DFORMAT> depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
    std::set<D3DDEVTYPE> failingCreates;
    // Each attempt in order, the failing ones included, so a test can see which device was tried
    // first.
    std::vector<D3DDEVTYPE> creates;
    IDirect3D8* real = nullptr;

    // Both devices can render into a window, but just the hardware one has transform and lighting
    // and the pure device. That difference decides the vertex processing flags the tests expect.
    FakeDirect3D() {
        for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
            D3DCAPS8 c{};
            c.DeviceType = type;
            c.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
            if (type == D3DDEVTYPE_HAL)
                c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
            caps[type] = c;
        }
        AddRef(); // owned by the test, not by the application
    }
    // The real object is missing when no device creation got as far as needing it.
    ~FakeDirect3D() override {
        if (real) real->Release();
    }

    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterIdentifier(UINT, DWORD, D3DADAPTER_IDENTIFIER8* id) override {
        *id = {};
        return D3D_OK;
    }
    UINT GetAdapterModeCount(UINT) override { return UINT(modes.size()); }
    HRESULT EnumAdapterModes(UINT, UINT i, D3DDISPLAYMODE* out) override {
        *out = modes[i];
        return D3D_OK;
    }
    HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* out) override {
        *out = desktop;
        return D3D_OK;
    }
    // Goes by the display format alone and ignores the back buffer format and the windowed flag.
    // Refusing X8R8G8B8 thus removes the 32-bit modes and also the match with the desktop, which
    // has that format.
    HRESULT CheckDeviceType(UINT, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT, BOOL) override {
        return refusedFormats.count({type, display}) ? D3DERR_NOTAVAILABLE : D3D_OK;
    }
    // Looks at the asked format alone, whatever the usage or resource type, so a format outside
    // depthFormats is refused here for textures too.
    HRESULT CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                              D3DFORMAT check) override {
        return depthFormats.count(check) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }
    // Agrees to any pair, which leaves the depth choice to the available formats and the minimum
    // bits.
    HRESULT CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override {
        return D3D_OK;
    }
    HRESULT GetDeviceCaps(UINT, D3DDEVTYPE type, D3DCAPS8* out) override {
        if (!caps.count(type)) return D3DERR_NOTAVAILABLE;
        *out = caps[type];
        return D3D_OK;
    }
    // The attempt is noted and the output cleared before a failure can return. A reference device
    // is made as a hardware device on the real object, so the fall-back can be tested without a
    // reference rasterizer; the application still sees the type it asked for.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) override {
        creates.push_back(type);
        *device = nullptr;
        if (failingCreates.count(type)) return D3DERR_NOTAVAILABLE;
        if (!real) real = Direct3DCreate8(D3D_SDK_VERSION);
        return real->CreateDevice(adapter, D3DDEVTYPE_HAL, focus, flags, params, device);
    }
};

// The structure holds the refresh rate before the format, so the last two arguments change places.
D3DDISPLAYMODE mode(UINT w, UINT h, D3DFORMAT f, UINT refresh = 60) {
    return {w, h, refresh, f};
}

// The framework with its resource steps counted.
class CountingApp : public Application {
  public:
    int creates = 0, restores = 0, releases = 0, destroys = 0, shutdowns = 0;
    int updates = 0, draws = 0;
    int failCreates = 0; // the next creations that fail
    HRESULT createResources() override {
        ++creates;
        return failCreates-- > 0 ? E_FAIL : 0;
    }
    HRESULT restoreResources() override {
        ++restores;
        return 0;
    }
    HRESULT releaseResources() override {
        ++releases;
        return 0;
    }
    HRESULT destroyResources() override {
        ++destroys;
        return 0;
    }
    HRESULT shutdown() override {
        ++shutdowns;
        return 0;
    }
    HRESULT updateFrame() override {
        ++updates;
        return 0;
    }
    HRESULT drawFrame() override {
        ++draws;
        return 0;
    }
    // As the game does: the resolution of the options, the bound texture forgotten.
    bool isWantedMode(UINT width, UINT height) override {
        return int(width) == options.resolutionWidth && int(height) == options.resolutionHeight;
    }
    void afterDeviceReset() override { forgetCurrentTexture(); }
};

// Seconds. The clock stands still until a test moves it, which makes frame times exact and lets
// two frames fall on one tick.
double fakeNow = 0;
double fakeClock() {
    return fakeNow;
}

class Framework : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The options are global and some tests change the resolution; the defaults are what makes
        // 800 x 600 the configured mode.
        options = GameOptions{};
        fakeNow = 100;
        // The timer counts from the clock's value at this call, so fakeNow has to be set first.
        setAppTimerClock(fakeClock);
        // Deliberately unsorted, with one mode that is too small and one that differs from another
        // in its refresh rate alone.
        fake.modes = {mode(320, 200, D3DFMT_R5G6B5),  mode(1024, 768, D3DFMT_X8R8G8B8),
                      mode(800, 600, D3DFMT_R5G6B5),  mode(800, 600, D3DFMT_R5G6B5, 75),
                      mode(640, 480, D3DFMT_R5G6B5),  mode(800, 600, D3DFMT_X8R8G8B8),
                      mode(1024, 768, D3DFMT_R5G6B5), mode(640, 480, D3DFMT_X8R8G8B8)};
        app.direct3d = &fake;
        app.useDepthBuffer = 1;
    }
    // The device goes before the window it draws into. Both are already null after a test that
    // closed the application. Taking the fake clock away keeps it from reaching later tests in the
    // same process.
    void TearDown() override {
        if (app.device) app.device->Release();
        app.direct3d = nullptr;
        if (app.window) os::destroyWindow(app.window);
        setAppTimerClock(nullptr);
    }
    // Enumerates, with whatever the framework writes to standard error.
    HRESULT enumerate(std::string& messages) {
        ::testing::internal::CaptureStderr();
        HRESULT result = app.enumerateDevices();
        messages = ::testing::internal::GetCapturedStderr();
        return result;
    }
    // 400 x 300 is the client size that windowed back buffers are checked against. A failed
    // assertion here returns from this helper, not from the calling test.
    void openWindow() {
        app.window = app.focusWindow = os::createWindow("Tobrik", 400, 300, false);
        ASSERT_NE(app.window, nullptr);
    }

    // Declared before the application, so it is destroyed after it.
    FakeDirect3D fake;
    CountingApp app;
};

} // namespace

TEST_F(Framework, ModesAreSortedAndTheConfiguredOneIsTakenIn16Bits) {
    std::string messages;
    ASSERT_EQ(enumerate(messages), 0);
    EXPECT_EQ(messages, "");
    ASSERT_EQ(app.adapterCount, 1u);
    const D3DAdapterInfo& adapter = app.adapters[0];
    ASSERT_EQ(adapter.deviceCount, 2u);
    const D3DDeviceInfo& hal = adapter.devices[0];
    EXPECT_EQ(hal.deviceType, D3DDEVTYPE_HAL);
    EXPECT_STREQ(hal.name, "HAL");
    EXPECT_STREQ(adapter.devices[1].name, "REF");

    // 320 x 200 is dropped and 800 x 600 at 75 Hz is the same mode.
    struct Expected {
        UINT w, h;
        D3DFORMAT f;
    } expected[] = {{640, 480, D3DFMT_R5G6B5},   {800, 600, D3DFMT_R5G6B5},
                    {1024, 768, D3DFMT_R5G6B5},  {640, 480, D3DFMT_X8R8G8B8},
                    {800, 600, D3DFMT_X8R8G8B8}, {1024, 768, D3DFMT_X8R8G8B8}};
    // Eight modes less the small one and the duplicate. The order is by format first, 16 bits
    // before 32, and by size within a format.
    ASSERT_EQ(hal.modeCount, 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hal.modes[i].width, expected[i].w) << i;
        EXPECT_EQ(hal.modes[i].height, expected[i].h) << i;
        EXPECT_EQ(hal.modes[i].format, expected[i].f) << i;
        EXPECT_EQ(hal.modes[i].depthStencilFormat, D3DFMT_D16) << i;
        EXPECT_EQ(hal.modes[i].behaviour,
                  D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE);
    }
    // The reference device has neither hardware transform nor the pure device among its
    // capabilities, so it falls to software processing.
    EXPECT_EQ(adapter.devices[1].modes[0].behaviour, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    EXPECT_EQ(hal.currentMode, 1u) << "800 x 600 in R5G6B5";
    EXPECT_TRUE(hal.windowed);
    EXPECT_EQ(adapter.currentDevice, 0u);
    EXPECT_EQ(app.windowed, 1);
}

TEST_F(Framework, TheConfiguredModeFallsBackToTheFirstOrToThe32BitOne) {
    struct Case {
        int width, height;
        DWORD mode;
    } cases[] = {
        {1280, 1024, 0}, // no such mode: the first, the smallest 16-bit one
        {1024, 768, 2},
    };
    // Enumeration runs again on the same application, so each pass must replace the lists of the
    // one before. 1024 x 768 exists in both formats, at index 2 and 5, and the 16-bit one wins.
    for (const Case& c : cases) {
        options.resolutionWidth = c.width;
        options.resolutionHeight = c.height;
        std::string messages;
        ASSERT_EQ(enumerate(messages), 0);
        EXPECT_EQ(app.adapters[0].devices[0].currentMode, c.mode) << c.width;
    }
    // Without 16-bit modes the 32-bit one is taken.
    fake.refusedFormats = {{D3DDEVTYPE_HAL, D3DFMT_R5G6B5}};
    options.resolutionWidth = 800;
    options.resolutionHeight = 600;
    std::string messages;
    ASSERT_EQ(enumerate(messages), 0);
    const D3DDeviceInfo& hal = app.adapters[0].devices[0];
    // Refusing R5G6B5 leaves the three 32-bit modes; the reference device is not affected by the
    // refusal.
    ASSERT_EQ(hal.modeCount, 3u);
    EXPECT_EQ(hal.modes[hal.currentMode].format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(hal.modes[hal.currentMode].width, 800u);
}

TEST_F(Framework, TheReferenceDeviceIsChosenWithTheReason) {
    struct Case {
        const char* what;
        void (*arrange)(FakeDirect3D&);
        const char* reason;
    } cases[] = {
        {"no hardware device", [](FakeDirect3D& f) { f.caps.erase(D3DDEVTYPE_HAL); },
         "No hardware-accelerated Direct3D devices\nwere found."},
        {"no usable hardware format",
         [](FakeDirect3D& f) {
             // With both formats refused, none of the listed modes is left for the hardware
             // device.
             f.refusedFormats = {{D3DDEVTYPE_HAL, D3DFMT_R5G6B5},
                                 {D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8}};
         },
         "This game requires functionality that is\nnot available"},
        {"hardware cannot render into a window",
         [](FakeDirect3D& f) { f.caps[D3DDEVTYPE_HAL].Caps2 = 0; },
         "Your Direct3D hardware accelerator cannot\nrender into a window.\n"},
        {"hardware lacks the desktop format",
         [](FakeDirect3D& f) {
             // The 16-bit modes stay usable, so the device is still listed, but the desktop runs
             // in the refused format and a window on it is impossible.
             f.refusedFormats = {{D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8}};
         },
         "render into a window with the current\ndesktop display settings."},
    };
    for (const Case& c : cases) {
        // A new machine for each case, so that no arrangement carries over into the next.
        FakeDirect3D machine;
        machine.modes = fake.modes;
        c.arrange(machine);
        app.direct3d = &machine;
        std::string messages;
        ASSERT_EQ(enumerate(messages), 0) << c.what;
        const D3DAdapterInfo& adapter = app.adapters[0];
        // Looked up through currentDevice, because the reference device's place in the list
        // depends on whether a hardware device was found.
        EXPECT_EQ(adapter.devices[adapter.currentDevice].deviceType, D3DDEVTYPE_REF) << c.what;
        EXPECT_NE(messages.find(c.reason), std::string::npos) << c.what << ": " << messages;
        EXPECT_NE(messages.find("Switching to the reference rasterizer"), std::string::npos);
        // The machine ends with this pass, so the application must not keep pointing at it.
        app.direct3d = &fake;
    }
}

TEST_F(Framework, EnumerationFailsWithoutDevicesOrWindows) {
    std::string messages;
    fake.caps[D3DDEVTYPE_HAL].Caps2 = 0;
    fake.caps[D3DDEVTYPE_REF].Caps2 = 0;
    EXPECT_EQ(enumerate(messages), D3DAPPERR_NOWINDOWABLEDEVICES);

    // Neither device can render into a window here either, yet the answer changes: with the single
    // mode too small, the lack of any mode is reported first.
    fake.modes = {mode(320, 240, D3DFMT_R5G6B5)};
    EXPECT_EQ(enumerate(messages), D3DAPPERR_NOCOMPATIBLEDEVICES);
    EXPECT_EQ(app.adapterCount, 0u);
}

TEST_F(Framework, DepthFormatFollowsTheMinimumBits) {
    fake.depthFormats = {D3DFMT_D24S8, D3DFMT_D32};
    D3DFORMAT depth = D3DFMT_UNKNOWN;
    // D16 and D24X8 are not on offer, so the choice goes on to D24S8; asking for 32 bits then
    // leaves D32.
    ASSERT_TRUE(app.chooseDepthFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, depth));
    EXPECT_EQ(depth, D3DFMT_D24S8);
    app.minDepthBits = 32;
    ASSERT_TRUE(app.chooseDepthFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, depth));
    EXPECT_EQ(depth, D3DFMT_D32);
    app.minStencilBits = 8;
    // D32 has the depth bits but no stencil, and D24S8 has the stencil but too few depth bits.
    EXPECT_FALSE(app.chooseDepthFormat(0, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, depth));
    // Without a depth format for any colour format no mode is left.
    fake.depthFormats.clear();
    std::string messages;
    EXPECT_EQ(enumerate(messages), D3DAPPERR_NOCOMPATIBLEDEVICES);
}

TEST_F(Framework, AFailingHardwareStartFallsBackToTheReferenceDevice) {
    openWindow();
    std::string messages;
    // Enumeration must come first, since it picks the adapter, device and mode that startDevice()
    // uses.
    ASSERT_EQ(enumerate(messages), 0);

    // The hardware device cannot be made.
    fake.failingCreates = {D3DDEVTYPE_HAL};
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(app.startDevice(), 0);
    messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fake.creates, (std::vector<D3DDEVTYPE>{D3DDEVTYPE_HAL, D3DDEVTYPE_REF}));
    EXPECT_NE(messages.find("Switching to the reference rasterizer"), std::string::npos);
    EXPECT_EQ(app.currentDeviceInfo().deviceType, D3DDEVTYPE_REF);
    ASSERT_NE(app.device, nullptr);
    // The hardware attempt failed before there was a device, so the game resources were created
    // once, for the reference device.
    EXPECT_EQ(app.creates, 1);
    EXPECT_EQ(app.restores, 1);
    EXPECT_EQ(app.windowActive, 1);
    EXPECT_EQ(app.backBufferDesc.Width, 400u) << "windowed: the client size";
    EXPECT_EQ(app.presentParams.Windowed, 1);
}

TEST_F(Framework, FailingGameResourcesAreTornDownBeforeTheReferenceDevice) {
    openWindow();
    std::string messages;
    ASSERT_EQ(enumerate(messages), 0);
    // This time the hardware device is made and the first creation of game resources on it fails.
    // They must be released and destroyed before the second device is tried, hence two creations
    // but one release and one destruction.
    app.failCreates = 1;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(app.startDevice(), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.creates, 2);
    EXPECT_EQ(app.releases, 1);
    EXPECT_EQ(app.destroys, 1);
    EXPECT_EQ(app.currentDeviceInfo().deviceType, D3DDEVTYPE_REF);

    // When the reference device fails too, its error is answered.
    app.device->Release();
    app.device = nullptr;
    fake.failingCreates = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
    // The fall-back above left the reference device selected; going back to index 0 makes the
    // start try both devices again.
    app.adapters[0].currentDevice = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app.startDevice(), D3DERR_NOTAVAILABLE);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.device, nullptr);
}

TEST(AppTimer, StoppedSpansAreLeftOut) {
    fakeNow = 10;
    setAppTimerClock(fakeClock);
    fakeNow = 12;
    EXPECT_DOUBLE_EQ(appTimer(TIMER_RUNNING), 2);
    // The first elapsed time counts from the setting of the clock; later ones count from the
    // previous elapsed query, so 12 to 12.5 gives 0.5.
    EXPECT_DOUBLE_EQ(appTimer(TIMER_ELAPSED), 2);
    fakeNow = 12.5;
    EXPECT_DOUBLE_EQ(appTimer(TIMER_ELAPSED), 0.5);
    EXPECT_DOUBLE_EQ(appTimer(TIMER_ELAPSED), 0) << "two frames in one tick";

    appTimer(TIMER_STOP);
    fakeNow = 20;
    EXPECT_DOUBLE_EQ(appTimer(TIMER_RUNNING), 2.5) << "stands still while stopped";
    EXPECT_DOUBLE_EQ(appTimer(TIMER_ELAPSED), 0);
    EXPECT_DOUBLE_EQ(appTimer(TIMER_ABSOLUTE), 20) << "the clock itself goes on";
    // The stop lasted from 12.5 to 20. At 21 the running time is 21 - 10 - 7.5 = 3.5, and the
    // elapsed time is 1 instead of 8.5.
    appTimer(TIMER_START);
    fakeNow = 21;
    EXPECT_DOUBLE_EQ(appTimer(TIMER_RUNNING), 3.5);
    EXPECT_DOUBLE_EQ(appTimer(TIMER_ELAPSED), 1);
    // A command the timer does not know is answered with -1.
    EXPECT_DOUBLE_EQ(appTimer(99), -1);
    setAppTimerClock(nullptr);
}

// The third number is the bits per pixel of the colour format, and the flag decides whether the
// depth format is added. 12.345f lies slightly above 12.345, so it rounds up to 12.35.
TEST(FrameStats, TextOfModeAndDepth) {
    EXPECT_EQ(formatFrameStats(60, 1024, 768, D3DFMT_X8R8G8B8, true, D3DFMT_D16),
              "60.00 fps (1024x768x32) (D16)");
    EXPECT_EQ(formatFrameStats(12.345f, 800, 600, D3DFMT_R5G6B5, false, D3DFMT_D16),
              "12.35 fps (800x600x16)");
}

// The fatal flag adds the closing sentence after a blank line. E_FAIL has no text of its own and
// gets the general one.
TEST(FrameworkMessages, FatalAndWarningTexts) {
    EXPECT_EQ(errorMessageText(D3DAPPERR_RESIZEFAILED, MSG_FATAL),
              "Could not reset the Direct3D device.\n\nThis sample will now exit.");
    EXPECT_EQ(errorMessageText(D3DERR_OUTOFVIDEOMEMORY, 0), "Not enough video memory.");
    EXPECT_EQ(errorMessageText(E_FAIL, 0),
              "Generic application error. Enable\ndebug output for detailed information.");
}

// The framework started on the real device, as the program starts it.
class RunningFramework : public Framework {
  protected:
    // The order matters: the device needs the window and the enumerated modes, and frames are
    // allowed by setting ready last, once the timer runs.
    void SetUp() override {
        Framework::SetUp();
        openWindow();
        std::string messages;
        ASSERT_EQ(enumerate(messages), 0);
        ASSERT_EQ(app.startDevice(), 0);
        appTimer(TIMER_START);
        app.ready = 1;
    }
    // The event carries the id of the window whose context is current, so a device must exist. It
    // waits in the SDL queue until a turn of the loop takes it.
    void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};

TEST_F(RunningFramework, FramesFollowTheTimerAndCountTheRate) {
    fakeNow += 0.02;
    ASSERT_EQ(app.driveFrame(), 0);
    EXPECT_EQ(app.updates, 1);
    EXPECT_EQ(app.draws, 1);
    EXPECT_FLOAT_EQ(app.frameTime, 0.02f);

    // With no time passed the call succeeds but neither updates nor draws, which keeps a frame
    // time of zero away from the game.
    ASSERT_EQ(app.driveFrame(), 0) << "same tick";
    EXPECT_EQ(app.updates, 1);
    EXPECT_EQ(app.draws, 1);

    // Sixty steps of 1/60 s make a full second, enough for the rate text to be written. The rate
    // itself is left out of the check; the size and the 32 bits come from the window and the
    // desktop.
    for (int i = 0; i < 60; ++i) {
        fakeNow += 1.0 / 60;
        app.driveFrame();
    }
    EXPECT_EQ(app.updates, 61);
    EXPECT_NE(app.frameStatsText.find(" fps (400x300x32) (D16)"), std::string::npos)
        << app.frameStatsText;
}

TEST_F(RunningFramework, SwitchingToFullScreenResetsToTheChosenMode) {
    int restores = app.restores;
    ASSERT_EQ(app.switchWindowMode(), 0);
    EXPECT_EQ(app.windowed, 0);
    EXPECT_EQ(app.ready, 1);
    EXPECT_EQ(app.restores, restores + 1);
    // In full screen the back buffer follows the configured mode, 800 x 600 in 16 bits, and no
    // longer the client size.
    EXPECT_EQ(app.backBufferDesc.Width, 800u);
    EXPECT_EQ(app.backBufferDesc.Height, 600u);
    EXPECT_EQ(app.presentParams.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_TRUE(os::isFullScreen(app.window));
}

TEST_F(RunningFramework, ALostDeviceWaitsAndAFailedResetIsTriedAgain) {
    ASSERT_EQ(app.switchWindowMode(), 0);
    int restores = app.restores;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(app.runLoopTurn());
    // The clock moves on so that an unchanged tick cannot be the reason for the missing frame.
    fakeNow += 0.02;
    ASSERT_TRUE(app.runLoopTurn());
    EXPECT_EQ(app.updates, 0) << "nothing while the device is lost";
    EXPECT_EQ(app.draws, 0);

    // Back in focus the reset runs; one that fails leaves the game running
    // and is tried at the next frame.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // No back buffer can be made this wide, so the reset fails. The turn must still answer true,
    // or the loop would end.
    app.presentParams.BackBufferWidth = 100000;
    ASSERT_TRUE(app.runLoopTurn());
    EXPECT_EQ(app.restores, restores);
    app.presentParams.BackBufferWidth = 800;
    // No new focus event is pushed: the repeat has to come from the loop itself, which still finds
    // the device waiting for its reset.
    ASSERT_TRUE(app.runLoopTurn());
    EXPECT_EQ(app.restores, restores + 1);
    fakeNow += 0.02;
    ASSERT_TRUE(app.runLoopTurn());
    EXPECT_EQ(app.updates, 1);
    EXPECT_EQ(app.draws, 1);
}

TEST_F(RunningFramework, MinimisingStopsFramesAndResizingResets) {
    app.handleMessage(app.window, {os::MessageKind::Minimise});
    EXPECT_EQ(app.windowActive, 0);
    app.handleMessage(app.window, {os::MessageKind::Restore});
    EXPECT_EQ(app.windowActive, 1);

    // Gives the reset something to unbind. A managed texture may live through a reset, so the test
    // can keep it until the cache has been checked.
    IDirect3DTexture8* bound = nullptr;
    ASSERT_EQ(app.device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &bound),
              D3D_OK);
    bindTextureAlways(app.device, bound);
    int restores = app.restores;
    app.handleMessage(app.window, {os::MessageKind::Size, 640, 480});
    EXPECT_EQ(app.restores, restores + 1);
    EXPECT_EQ(currentTexture, nullptr) << "the reset unbound every texture";
    bound->Release();
    EXPECT_EQ(app.backBufferDesc.Width, 640u);
    EXPECT_EQ(app.backBufferDesc.Height, 480u);
    EXPECT_EQ(app.ready, 1);
}

TEST_F(RunningFramework, PausingFreezesTheTimer) {
    // Pauses are counted and the call answers with the depth. Frames and timer go on when the
    // count is back at 0, so each pause needs its own release.
    EXPECT_EQ(app.setPaused(true), 1);
    EXPECT_EQ(app.setPaused(true), 2);
    EXPECT_EQ(app.ready, 0);
    double frozen = appTimer(TIMER_RUNNING);
    fakeNow += 5;
    EXPECT_EQ(appTimer(TIMER_RUNNING), frozen);
    EXPECT_EQ(app.setPaused(false), 1);
    EXPECT_EQ(app.ready, 0);
    EXPECT_EQ(app.setPaused(false), 0);
    EXPECT_EQ(app.ready, 1);
    fakeNow += 1;
    // The 5 s that passed during the pause are missing from the running time; just the second
    // after it counts.
    EXPECT_DOUBLE_EQ(appTimer(TIMER_RUNNING), frozen + 1);
}

TEST_F(RunningFramework, ClosingTearsDownAndEndsTheLoopWithZero) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.runLoopTurn());
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(app.releases, 1);
    EXPECT_EQ(app.destroys, 1);
    EXPECT_EQ(app.shutdowns, 1);
    // The pointers must be null after closing, because the fixture's TearDown releases whatever is
    // still set.
    EXPECT_EQ(app.device, nullptr);
    EXPECT_EQ(app.window, nullptr);
    EXPECT_EQ(app.direct3d, nullptr);
    // A further turn after the end answers false again instead of touching the device that is
    // gone.
    EXPECT_FALSE(app.runLoopTurn());
}

TEST_F(RunningFramework, AFatalMessageClosesWithAFailureCode) {
    ::testing::internal::CaptureStderr();
    app.showError(D3DAPPERR_RESIZEFAILED, MSG_FATAL);
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Could not reset the Direct3D device."), std::string::npos);
    // The test pushes no quit event, so the loop ends because the fatal message asked for it. The
    // exit code is 1 here and 0 after an ordinary close.
    EXPECT_EQ(app.runMessageLoop(), 1);
    EXPECT_EQ(app.destroys, 1);
}
