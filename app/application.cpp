#include "app/application.h"

#include <algorithm>
#include <cstdio>

#include "platform/gpu/process_settings.h"
#include "platform/os/clock.h"
#include "platform/os/message_box.h"

Application* appInstance = nullptr;

// ---------------------------------------------------------------- timer

namespace {

// base is the clock reading that counts as running time 0, and lastElapsed the reading from which
// the next TIMER_ELAPSED measures. stopTime has a meaning only while stopped is set.
struct TimerState {
    double (*clock)() = os::clockSeconds;
    bool started = false;
    bool stopped = false;
    double base = 0, stopTime = 0, lastElapsed = 0;
};
TimerState timerState;

} // namespace

void setAppTimerClock(double (*clock)()) {
    timerState = TimerState{};
    timerState.clock = clock ? clock : os::clockSeconds;
    timerState.started = true;
    timerState.base = timerState.lastElapsed = timerState.clock();
}

double appTimer(int command) {
    TimerState& t = timerState;
    double clockNow = t.clock();
    // The first call starts the timer whatever its command, so a first TIMER_RUNNING or
    // TIMER_ELAPSED answers 0 and not the raw clock.
    if (!t.started) {
        t.started = true;
        t.base = t.lastElapsed = clockNow;
    }
    // While stopped, time stands at the stop for every command but these two.
    double now =
        t.stopped && command != TIMER_START && command != TIMER_ABSOLUTE ? t.stopTime : clockNow;
    switch (command) {
    case TIMER_START:
        // Moving base forward by the stopped span leaves that span out. With base 10, a stop at 15
        // and a start at 20, base becomes 15, and at 22 the running time is 7: 5 before the stop
        // and 2 after. A start while running keeps the running time and only restarts the elapsed
        // span.
        if (t.stopped) t.base += now - t.stopTime;
        t.stopped = false;
        t.lastElapsed = now;
        return 0;
    case TIMER_STOP:
        // A second stop keeps the first stop time, or the time between the two would be counted as
        // running.
        if (!t.stopped) {
            t.stopTime = now;
            t.stopped = true;
        }
        t.lastElapsed = now;
        return 0;
    case TIMER_ABSOLUTE:
        return now;
    case TIMER_RUNNING:
        return now - t.base;
    // Each reading uses up the span, so a second caller in the same frame would take time away
    // from driveFrame. While stopped it answers 0, since TIMER_STOP left lastElapsed at the stop
    // time.
    case TIMER_ELAPSED: {
        double elapsed = now - t.lastElapsed;
        t.lastElapsed = now;
        return elapsed;
    }
    default:
        return -1;
    }
}

// ---------------------------------------------------------------- messages

namespace {

const char* errorText(HRESULT code) {
    // HRESULT is signed and these codes have the top bit set, so the switch compares them as
    // unsigned values.
    switch (static_cast<uint32_t>(code)) {
    case 0x8007000Eu:
        return "Not enough memory.";
    case 0x82000001u:
        return "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
               "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
               "was compiled with header files that match\nthe installed DirectX DLLs.";
    case 0x82000003u:
        return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004u:
        return "This game cannot run with\nthe current display settings.\nPlease change your "
               "desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
    case 0x82000005u:
        return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006u:
        return "This game requires functionality that is\nnot available on your Direct3D "
               "hardware\naccelerator.";
    case 0x82000007u:
        return "Your Direct3D hardware accelerator cannot\nrender into a window.\n";
    case 0x82000008u:
        return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\n"
               "desktop display settings.\nPress F2 while the app is running to see a\nlist of "
               "available devices and modes.";
    case 0x82000009u:
        return "This sample requires functionality that is\nnot available on your Direct3D "
               "hardware\naccelerator with the current desktop display\nsettings.\nPress F2 "
               "while the app is running to see a\nlist of available devices and modes.";
    case 0x8200000Au:
        return "A D3D object has a non-zero reference\ncount (meaning things were not properly\n"
               "cleaned up).";
    case 0x8200000Bu:
        return "Could not load required media.";
    case 0x8200000Cu:
        return "Could not reset the Direct3D device.";
    case 0x8876017Cu:
        return "Not enough video memory.";
    default:
        return "Generic application error. Enable\ndebug output for detailed information.";
    }
}

bool is16BitFormat(D3DFORMAT format) {
    return format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// The names begin with a space because formatFrameStats appends them directly; a format outside
// the list adds nothing.
const char* depthFormatName(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_D16:
        return " (D16)";
    case D3DFMT_D15S1:
        return " (D15S1)";
    case D3DFMT_D24X8:
        return " (D24X8)";
    case D3DFMT_D24S8:
        return " (D24S8)";
    case D3DFMT_D24X4S4:
        return " (D24X4S4)";
    case D3DFMT_D32:
        return " (D32)";
    default:
        return "";
    }
}

} // namespace

std::string errorMessageText(HRESULT code, int kind) {
    std::string text = errorText(code);
    if (kind == MSG_FATAL) text += "\n\nThis sample will now exit.";
    if (kind == MSG_REFERENCE_DEVICE)
        text += "\n\nSwitching to the reference rasterizer,\na software device that implements "
                "the entire\nDirect3D feature set, but runs very slowly.";
    return text;
}

std::string formatFrameStats(float framesPerSecond, UINT width, UINT height,
                             D3DFORMAT desktopFormat, bool depthBuffer, D3DFORMAT depthFormat) {
    char text[100];
    // 60 frames at 640x480 on an X8R8G8B8 desktop with a D16 depth buffer give "60.00 fps
    // (640x480x32) (D16)".
    std::snprintf(text, sizeof text, "%.02f fps (%dx%dx%d)", framesPerSecond, int(width),
                  int(height), desktopFormat == D3DFMT_X8R8G8B8 ? 32 : 16);
    std::string out = text;
    if (depthBuffer) out += depthFormatName(depthFormat);
    return out;
}

// Answers the code it was given, so a caller can show and return a failure in one statement. A
// fatal message only asks for the close; the caller goes on running until the loop acts on it.
HRESULT Application::showError(HRESULT code, int kind) {
    os::showMessageBox(windowTitle, errorMessageText(code, kind).c_str(),
                       kind == MSG_FATAL ? os::MessageIcon::Error : os::MessageIcon::Warning);
    if (kind == MSG_FATAL) requestClose(1);
    return code;
}

// ---------------------------------------------------------------- enumeration

Application::Application() {
    appInstance = this;
}

HRESULT Application::applyWindowStyle() {
    return 0;
}

// An override refuses a combination of capabilities, creation flags and format by answering a
// failure; pickVertexProcessing then tries its next choice.
HRESULT Application::acceptDevice(const D3DCAPS8&, DWORD, D3DFORMAT) {
    return 0;
}

// Higher format values come first, then smaller sizes. R5G6B5 (23) at 1024x768 therefore sorts
// before X8R8G8B8 (22) at 640x480. enumerateAdapter relies on this order when it picks the
// starting mode.
int Application::compareDisplayModes(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    if (a.Format != b.Format) return a.Format > b.Format ? -1 : 1;
    if (a.Width != b.Width) return a.Width < b.Width ? -1 : 1;
    if (a.Height != b.Height) return a.Height < b.Height ? -1 : 1;
    return 0;
}

bool Application::chooseDepthFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT format,
                                    D3DFORMAT& depthFormat) {
    struct Candidate {
        D3DFORMAT format;
        int depthBits, stencilBits;
    };
    static const Candidate candidates[] = {
        {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
        {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
    };
    // The first candidate that passes wins, so the table order is the preference. The default
    // minimums of 16 and 0 try D16 first and rule out D15S1; a minimum of 8 stencil bits leaves
    // only D24S8.
    for (const Candidate& c : candidates) {
        if (minDepthBits > c.depthBits || minStencilBits > c.stencilBits) continue;
        // Two questions must both be answered yes: whether the format can be a depth surface on
        // this device, and whether it can be paired with a render target of the display format.
        if (FAILED(direct3d->CheckDeviceFormat(adapter, deviceType, format, D3DUSAGE_DEPTHSTENCIL,
                                               D3DRTYPE_SURFACE, c.format)))
            continue;
        if (FAILED(direct3d->CheckDepthStencilMatch(adapter, deviceType, format, format, c.format)))
            continue;
        depthFormat = c.format;
        return true;
    }
    return false;
}

// Lists the choices from pure hardware down to software and takes the first that acceptDevice
// agrees to. Four entries are the maximum, which is the size of the array. behaviour is written
// only on success.
bool Application::pickVertexProcessing(const D3DCAPS8& caps, D3DFORMAT format, DWORD& behaviour) {
    DWORD choices[4];
    int count = 0;
    if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
        if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
            choices[count++] = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
        choices[count++] = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        choices[count++] = D3DCREATE_MIXED_VERTEXPROCESSING;
    }
    choices[count++] = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    for (int i = 0; i < count; ++i)
        if (SUCCEEDED(acceptDevice(caps, choices[i], format))) {
            behaviour = choices[i];
            return true;
        }
    return false;
}

namespace {

// What is known of the hardware devices, for the reason given when the
// reference device has to be used.
struct HardwareFindings {
    bool exists = false;
    bool compatible = false;         // some format is usable
    bool windowedCompatible = false; // ... and it can render into a window
    bool desktopCompatible = false;  // ... also with the desktop's format
};
// Gathered over all adapters by enumerateAdapter and cleared at the start of each enumeration, so
// it describes the machine and not one adapter.
HardwareFindings hardware;

} // namespace

void Application::enumerateAdapter(UINT ordinal, D3DAdapterInfo& adapter) {
    direct3d->GetAdapterIdentifier(ordinal, D3DENUM_NO_WHQL_LEVEL, &adapter.identifier);
    direct3d->GetAdapterDisplayMode(ordinal, &adapter.desktopMode);

    constexpr size_t MAX_SCRATCH_MODES = 100, MAX_FORMATS = 20;
    std::vector<D3DDISPLAYMODE> modes;
    std::vector<D3DFORMAT> formats = {adapter.desktopMode.Format};
    UINT total = direct3d->GetAdapterModeCount(ordinal);
    for (UINT i = 0; i < total; ++i) {
        D3DDISPLAYMODE mode{};
        if (FAILED(direct3d->EnumAdapterModes(ordinal, i, &mode))) continue;
        if (mode.Width < 640 || mode.Height < 400) continue;
        bool seen = std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& m) {
            return m.Width == mode.Width && m.Height == mode.Height && m.Format == mode.Format;
        });
        if (seen || modes.size() >= MAX_SCRATCH_MODES) continue;
        modes.push_back(mode);
        if (std::find(formats.begin(), formats.end(), mode.Format) == formats.end() &&
            formats.size() < MAX_FORMATS)
            formats.push_back(mode.Format);
    }
    std::sort(modes.begin(), modes.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
        return compareDisplayModes(a, b) < 0;
    });

    const D3DDEVTYPE types[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
    const char* names[] = {"HAL", "REF"};
    for (int t = 0; t < 2; ++t) {
        D3DDeviceInfo& info = adapter.devices[adapter.deviceCount];
        info = D3DDeviceInfo{};
        info.deviceType = types[t];
        info.name = names[t];
        if (FAILED(direct3d->GetDeviceCaps(ordinal, types[t], &info.caps))) continue;
        if (types[t] == D3DDEVTYPE_HAL) hardware.exists = true;

        std::vector<bool> usable(formats.size(), false);
        std::vector<DWORD> behaviours(formats.size(), 0);
        std::vector<D3DFORMAT> depths(formats.size(), D3DFMT_UNKNOWN);
        for (size_t f = 0; f < formats.size(); ++f) {
            if (FAILED(direct3d->CheckDeviceType(ordinal, types[t], formats[f], formats[f], FALSE)))
                continue;
            if (!pickVertexProcessing(info.caps, formats[f], behaviours[f])) continue;
            if (useDepthBuffer && !chooseDepthFormat(ordinal, types[t], formats[f], depths[f]))
                continue;
            usable[f] = true;
        }
        for (const D3DDISPLAYMODE& mode : modes) {
            size_t f = std::find(formats.begin(), formats.end(), mode.Format) - formats.begin();
            if (f == formats.size() || !usable[f] || info.modeCount >= D3DDeviceInfo::MAX_MODES)
                continue;
            info.modes[info.modeCount++] = {mode.Width, mode.Height, mode.Format, behaviours[f],
                                            depths[f]};
        }
        for (DWORD m = 0; m < info.modeCount; ++m) {
            const D3DModeInfo& mode = info.modes[m];
            if (!isWantedMode(mode.width, mode.height)) continue;
            info.currentMode = m;
            if (is16BitFormat(mode.format)) break;
        }
        bool rendersWindowed = (info.caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;
        if (usable[0] && rendersWindowed) info.canDoWindowed = info.windowed = 1;
        if (types[t] == D3DDEVTYPE_HAL && info.modeCount > 0) {
            hardware.compatible = true;
            if (rendersWindowed) hardware.windowedCompatible = true;
            if (rendersWindowed && usable[0]) hardware.desktopCompatible = true;
        }
        if (info.modeCount > 0 && adapter.deviceCount < D3DAdapterInfo::MAX_DEVICES)
            ++adapter.deviceCount;
    }
}

HRESULT Application::enumerateDevices() {
    adapterCount = 0;
    hardware = HardwareFindings{};
    UINT total = direct3d->GetAdapterCount();
    for (UINT ordinal = 0; ordinal < total && adapterCount < MAX_ADAPTERS; ++ordinal) {
        D3DAdapterInfo& adapter = adapters[adapterCount];
        adapter = D3DAdapterInfo{};
        enumerateAdapter(ordinal, adapter);
        if (adapter.deviceCount > 0) ++adapterCount;
    }
    if (adapterCount == 0) return D3DAPPERR_NOCOMPATIBLEDEVICES;

    // Takes the first device that can run in a window. Within an adapter HAL was entered before
    // REF, so hardware is preferred there.
    for (DWORD a = 0; a < adapterCount; ++a)
        for (DWORD d = 0; d < adapters[a].deviceCount; ++d) {
            if (!adapters[a].devices[d].windowed) continue;
            currentAdapter = a;
            adapters[a].currentDevice = d;
            windowed = 1;
            if (adapters[a].devices[d].deviceType == D3DDEVTYPE_REF) {
                // Each finding is set only when those before it hold, so the first one missing is
                // the most basic reason. A HAL with modes but no windowed rendering gives
                // D3DAPPERR_NOWINDOWEDHAL.
                HRESULT reason = !hardware.exists               ? D3DAPPERR_NOHARDWAREDEVICE
                                 : !hardware.compatible         ? D3DAPPERR_HALNOTCOMPATIBLE
                                 : !hardware.windowedCompatible ? D3DAPPERR_NOWINDOWEDHAL
                                 : !hardware.desktopCompatible  ? D3DAPPERR_NODESKTOPHAL
                                                                : D3DAPPERR_NOHALTHISMODE;
                showError(reason, MSG_REFERENCE_DEVICE);
            }
            return 0;
        }
    return D3DAPPERR_NOWINDOWABLEDEVICES;
}

// ---------------------------------------------------------------- device start and stop

void Application::readBackBufferDesc() {
    IDirect3DSurface8* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
        backBuffer->GetDesc(&backBufferDesc);
        // GetBackBuffer added a reference; if it were kept, a later Reset would fail.
        backBuffer->Release();
    }
}

HRESULT Application::tryStartDevice() {
    D3DAdapterInfo& adapter = currentAdapterInfo();
    D3DDeviceInfo& info = currentDeviceInfo();
    D3DModeInfo& mode = info.modes[info.currentMode];
    windowed = info.windowed;
    applyWindowStyle();

    presentParams = D3DPRESENT_PARAMETERS{};
    presentParams.BackBufferCount = 1;
    presentParams.MultiSampleType =
        windowed ? info.windowedMultiSample : info.fullScreenMultiSample;
    presentParams.SwapEffect = D3DSWAPEFFECT_COPY_VSYNC;
    presentParams.EnableAutoDepthStencil = useDepthBuffer;
    presentParams.AutoDepthStencilFormat = mode.depthStencilFormat;
    presentParams.hDeviceWindow = window;
    presentParams.Windowed = windowed;
    if (windowed) {
        int width = 0, height = 0;
        os::getClientSize(window, width, height);
        presentParams.BackBufferWidth = UINT(width);
        presentParams.BackBufferHeight = UINT(height);
        presentParams.BackBufferFormat = adapter.desktopMode.Format;
    } else {
        presentParams.BackBufferWidth = mode.width;
        presentParams.BackBufferHeight = mode.height;
        presentParams.BackBufferFormat = mode.format;
    }

    // The reference device needs the software renderer, a switch of the process.
    if (info.deviceType == D3DDEVTYPE_REF) gpu::useSoftwareRenderer();
    HRESULT result = direct3d->CreateDevice(currentAdapter, info.deviceType, focusWindow,
                                            mode.behaviour, &presentParams, &device);
    if (FAILED(result) || !device) {
        device = nullptr;
        return FAILED(result) ? result : E_FAIL;
    }
    device->GetDeviceCaps(&deviceCaps);
    createBehaviour = mode.behaviour;
    readBackBufferDesc();

    result = createResources();
    if (SUCCEEDED(result)) result = restoreResources();
    if (SUCCEEDED(result)) {
        windowActive = 1;
        return 0;
    }
    releaseResources();
    destroyResources();
    device->Release();
    device = nullptr;
    return result;
}

// Only a failed HAL device gets a second attempt. If adapter 0 has no reference device, the first
// failure is the answer.
HRESULT Application::startDevice() {
    HRESULT result = tryStartDevice();
    if (SUCCEEDED(result) || currentDeviceInfo().deviceType != D3DDEVTYPE_HAL) return result;

    // The hardware device failed: the reference device of adapter 0 instead.
    showError(result, MSG_REFERENCE_DEVICE);
    currentAdapter = 0;
    D3DAdapterInfo& adapter = adapters[0];
    for (DWORD d = 0; d < adapter.deviceCount; ++d)
        if (adapter.devices[d].deviceType == D3DDEVTYPE_REF) {
            adapter.currentDevice = d;
            // The reference device runs in a window whenever it can, whatever was set for it
            // before.
            adapter.devices[d].windowed = adapter.devices[d].canDoWindowed;
            return tryStartDevice();
        }
    return result;
}

// The order matters: the hooks need a living device, and the device goes before the Direct3D
// object. shutdown runs last, even when there was no device. Both pointers are cleared, so a
// second call releases nothing twice.
HRESULT Application::stopDevice() {
    windowActive = 0;
    ready = 0;
    if (device) {
        releaseResources();
        destroyResources();
        device->Release();
        device = nullptr;
    }
    if (direct3d) {
        direct3d->Release();
        direct3d = nullptr;
    }
    return shutdown();
}

// ---------------------------------------------------------------- launch and loop

HRESULT Application::launch() {
    // Clears what an earlier run left behind; a quit still marked as posted would end the loop at
    // its first turn.
    quitPosted_ = closePending_ = false;
    quitCode_ = closeExitCode_ = 0;
    pauseCount_ = 0;
    if (!direct3d) direct3d = Direct3DCreate8(120);
    if (!direct3d) return showError(D3DAPPERR_NODIRECT3D, MSG_FATAL);

    HRESULT result = enumerateDevices();
    if (FAILED(result)) {
        direct3d->Release();
        direct3d = nullptr;
        return showError(result, MSG_FATAL);
    }
    if (!window) window = os::createWindow(windowTitle, creationWidth, creationHeight, false);
    if (!window) {
        direct3d->Release();
        direct3d = nullptr;
        return showError(D3DAPPERR_NODIRECT3D, MSG_FATAL);
    }
    if (!focusWindow) focusWindow = window;

    // initOnce runs when the window exists but the device does not, so an override cannot use
    // device yet.
    result = initOnce();
    if (SUCCEEDED(result)) result = startDevice();
    if (FAILED(result)) {
        if (direct3d) {
            direct3d->Release();
            direct3d = nullptr;
        }
        return showError(result, MSG_FATAL);
    }
    // Restarts the elapsed span, so loading time is not charged to the first frame. ready comes
    // last because it lets the loop drive frames.
    appTimer(TIMER_START);
    ready = 1;
    return 0;
}

void Application::requestClose(int exitCode) {
    // The first request sets the exit code; later ones before the close change nothing.
    if (!closePending_) closeExitCode_ = exitCode;
    closePending_ = true;
}

int Application::runMessageLoop() {
    while (runLoopTurn()) {
    }
    return quitCode_;
}

bool Application::runLoopTurn() {
    if (quitPosted_) return false;
    // Minimised, the loop sleeps until something happens.
    if (!windowActive && !closePending_) os::waitForMessage();
    loopMessages_.clear();
    os::pumpMessages(loopMessages_);
    for (const os::Message& message : loopMessages_) {
        handleMessage(window, message);
        // The close has destroyed the window, so the messages still waiting in this turn are
        // dropped.
        if (quitPosted_) return false;
    }
    // A requested close takes the same path as one from the user, so there is one place that takes
    // everything down.
    if (closePending_) handleMessage(window, {os::MessageKind::Close});
    if (quitPosted_) return false;
    if (windowActive && ready && FAILED(driveFrame())) requestClose(1);
    return true;
}

int Application::handleMessage(HWND, const os::Message& message) {
    switch (message.kind) {
    case os::MessageKind::Minimise:
        windowActive = 0;
        break;
    case os::MessageKind::Restore:
        windowActive = 1;
        break;
    case os::MessageKind::Size: {
        // Only a window resized by the user resets the device; in full screen
        // the back buffer keeps the chosen mode.
        if (!device || !windowed || !ready) break;
        // An empty client area asks for a 1x1 back buffer, never for a size of 0.
        UINT width = UINT(std::max(message.width, 1)), height = UINT(std::max(message.height, 1));
        // A reset gives up and rebuilds resources, so a message that repeats the current size is
        // ignored.
        if (width == presentParams.BackBufferWidth && height == presentParams.BackBufferHeight)
            break;
        // Stays 0 if the reset fails, which keeps frames from being drawn until the requested
        // close arrives.
        ready = 0;
        presentParams.BackBufferWidth = width;
        presentParams.BackBufferHeight = height;
        if (FAILED(resetDevice())) {
            showError(D3DAPPERR_RESIZEFAILED, MSG_FATAL);
            break;
        }
        ready = 1;
        break;
    }
    case os::MessageKind::Close:
        // The device goes first because it still presents into the window.
        stopDevice();
        os::destroyWindow(window);
        window = focusWindow = nullptr;
        // A close from the user carries 0, a requested one its own code. closePending_ tells them
        // apart, so it is cleared only after this.
        quitCode_ = closePending_ ? closeExitCode_ : 0;
        quitPosted_ = true;
        closePending_ = false;
        return 0;
    case os::MessageKind::Activate:
    case os::MessageKind::Deactivate:
        break;
    }
    return 0;
}

int Application::setPaused(bool pause) {
    // Pauses nest: two pauses and one resume leave a count of 1 and ready at 0, and the second
    // resume starts frames again. The timer changes only at the outermost pause and resume, and
    // not at all while frameMoving is 0.
    pauseCount_ += pause ? 1 : -1;
    ready = pauseCount_ == 0 ? 1 : 0;
    if (pause && pauseCount_ == 1 && frameMoving) appTimer(TIMER_STOP);
    if (!pause && pauseCount_ == 0 && frameMoving) appTimer(TIMER_START);
    return pauseCount_;
}

// ---------------------------------------------------------------- frame, reset, mode switch

HRESULT Application::driveFrame() {
    HRESULT cooperation = device->TestCooperativeLevel();
    if (FAILED(cooperation)) {
        if (cooperation == D3DERR_DEVICELOST) return 0;
        if (cooperation != D3DERR_DEVICENOTRESET) return cooperation;
        if (windowed) {
            D3DDISPLAYMODE desktop{};
            direct3d->GetAdapterDisplayMode(currentAdapter, &desktop);
            presentParams.BackBufferFormat = desktop.Format;
        }
        // A reset that fails is tried again at the next frame.
        resetDevice();
        return 0;
    }

    double running = appTimer(TIMER_RUNNING);
    double elapsed = appTimer(TIMER_ELAPSED);
    if (elapsed == 0 && frameMoving) return 0;
    if (frameMoving || singleStep) {
        time = float(running);
        frameTime = float(elapsed);
        HRESULT result = updateFrame();
        if (FAILED(result)) return result;
        singleStep = 0;
    }
    HRESULT result = drawFrame();
    if (FAILED(result)) return result;

    double now = appTimer(TIMER_ABSOLUTE);
    ++statsFrames_;
    if (now - statsLastTime_ > 1.0) {
        framesPerSecond = float(statsFrames_ / (now - statsLastTime_));
        statsFrames_ = 0;
        statsLastTime_ = now;
        frameStatsText =
            formatFrameStats(framesPerSecond, backBufferDesc.Width, backBufferDesc.Height,
                             currentAdapterInfo().desktopMode.Format, useDepthBuffer,
                             presentParams.AutoDepthStencilFormat);
        if (printFrameStats) std::fprintf(stderr, "frames: %s\n", frameStatsText.c_str());
    }
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return 0;
}

HRESULT Application::resetDevice() {
    HRESULT result = releaseResources();
    if (FAILED(result)) return result;
    result = device->Reset(&presentParams);
    afterDeviceReset();
    if (FAILED(result)) return result;
    readBackBufferDesc();
    result = restoreResources();
    if (FAILED(result)) return result;
    if (!frameMoving) {
        singleStep = 1;
        appTimer(TIMER_START);
        appTimer(TIMER_STOP);
    }
    return 0;
}

HRESULT Application::switchWindowMode() {
    D3DDeviceInfo& info = currentDeviceInfo();
    const D3DModeInfo& mode = info.modes[info.currentMode];
    // Keeps the loop from drawing during the switch; after a failed reset it stays 0.
    ready = 0;
    windowed = 0;
    // Kept in step with windowed, because tryStartDevice takes the mode from the device entry.
    info.windowed = 0;
    applyWindowStyle();
    presentParams.Windowed = 0;
    presentParams.MultiSampleType = info.fullScreenMultiSample;
    presentParams.hDeviceWindow = window;
    presentParams.BackBufferWidth = mode.width;
    presentParams.BackBufferHeight = mode.height;
    presentParams.BackBufferFormat = mode.format;
    presentParams.AutoDepthStencilFormat = mode.depthStencilFormat;
    if (FAILED(resetDevice())) return E_FAIL;
    ready = 1;
    return 0;
}
