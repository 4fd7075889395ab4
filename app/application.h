// The application framework: what the machine's adapters can do, the device
// with its fall-back to the reference device, the window and its message loop,
// the frame driver with its statistics, device reset, the switch to full
// screen, and the application timer. The game derives GameApp from it.
#pragma once

#include <string>
#include <vector>

#include "base/app_context.h"
#include "platform/gpu/d3d8.h"
#include "platform/os/window.h"

// Framework result codes; showError has a text for each.
constexpr HRESULT D3DAPPERR_NODIRECT3D = static_cast<HRESULT>(0x82000001u);
constexpr HRESULT D3DAPPERR_NOCOMPATIBLEDEVICES = static_cast<HRESULT>(0x82000003u);
constexpr HRESULT D3DAPPERR_NOWINDOWABLEDEVICES = static_cast<HRESULT>(0x82000004u);
constexpr HRESULT D3DAPPERR_NOHARDWAREDEVICE = static_cast<HRESULT>(0x82000005u);
constexpr HRESULT D3DAPPERR_HALNOTCOMPATIBLE = static_cast<HRESULT>(0x82000006u);
constexpr HRESULT D3DAPPERR_NOWINDOWEDHAL = static_cast<HRESULT>(0x82000007u);
constexpr HRESULT D3DAPPERR_NODESKTOPHAL = static_cast<HRESULT>(0x82000008u);
constexpr HRESULT D3DAPPERR_NOHALTHISMODE = static_cast<HRESULT>(0x82000009u);
constexpr HRESULT D3DAPPERR_NONZEROREFCOUNT = static_cast<HRESULT>(0x8200000Au);
constexpr HRESULT D3DAPPERR_MEDIANOTFOUND = static_cast<HRESULT>(0x8200000Bu);
constexpr HRESULT D3DAPPERR_RESIZEFAILED = static_cast<HRESULT>(0x8200000Cu);

// Kinds of framework message.
constexpr int MSG_FATAL = 1;            // the window closes after it
constexpr int MSG_REFERENCE_DEVICE = 2; // the reference device is used instead

// The text of a framework message for its code and kind, as showError shows it.
std::string errorMessageText(HRESULT code, int kind);

// "%.02f fps (%dx%dx%d)", 32 bits for an X8R8G8B8 desktop and 16 otherwise,
// then the depth format when there is a depth buffer.
std::string formatFrameStats(float framesPerSecond, UINT width, UINT height,
                             D3DFORMAT desktopFormat, bool depthBuffer, D3DFORMAT depthFormat);

// Commands of appTimer.
enum TimerCommand {
    TIMER_START = 1,
    TIMER_STOP = 2,
    TIMER_ABSOLUTE = 4,
    TIMER_RUNNING = 5,
    TIMER_ELAPSED = 6
};

// The application timer: stopped spans are left out of the running time.
// Unknown commands answer -1.
double appTimer(int command);
// Tests run the timer on a clock of their own; nullptr gives the real clock
// back. Either way the timer starts afresh: running, with no time passed.
void setAppTimerClock(double (*clock)());

struct D3DModeInfo {
    UINT width = 0;
    UINT height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    DWORD behaviour = 0; // the creation flags for this mode
    D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
};

struct D3DDeviceInfo {
    static constexpr int MAX_MODES = 150;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    D3DCAPS8 caps{};
    const char* name = "";
    BOOL canDoWindowed = 0;
    BOOL windowed = 0;
    D3DMULTISAMPLE_TYPE windowedMultiSample = D3DMULTISAMPLE_NONE;
    D3DMULTISAMPLE_TYPE fullScreenMultiSample = D3DMULTISAMPLE_NONE;
    D3DModeInfo modes[MAX_MODES];
    DWORD modeCount = 0;
    DWORD currentMode = 0;
};

struct D3DAdapterInfo {
    static constexpr int MAX_DEVICES = 5;
    D3DADAPTER_IDENTIFIER8 identifier{};
    D3DDISPLAYMODE desktopMode{};
    D3DDeviceInfo devices[MAX_DEVICES];
    DWORD deviceCount = 0;
    DWORD currentDevice = 0;
};

class Application : public AppContext {
  public:
    static constexpr int MAX_ADAPTERS = 10;

    Application();
    virtual ~Application() = default;

    // The virtual operations; the framework's own answer 0 where the game
    // has the work to do.
    virtual HRESULT applyWindowStyle();
    virtual HRESULT acceptDevice(const D3DCAPS8& caps, DWORD behaviour, D3DFORMAT format);
    virtual HRESULT initOnce() { return 0; }
    virtual HRESULT createResources() { return 0; }
    virtual HRESULT restoreResources() { return 0; }
    virtual HRESULT updateFrame() { return 0; }
    virtual HRESULT drawFrame() { return 0; }
    virtual HRESULT releaseResources() { return 0; }
    virtual HRESULT destroyResources() { return 0; }
    virtual HRESULT shutdown() { return 0; }
    // The full-screen mode the game asks for: each device starts in the mode
    // of this size (its 16-bit one where it has one), else in its first mode.
    virtual bool isWantedMode(UINT /*width*/, UINT /*height*/) { return false; }
    // Right after a device reset, which has unbound every texture.
    virtual void afterDeviceReset() {}
    // Direct3D object (unless one was given), enumeration, window, one-time
    // set-up and the first device. A negative answer means the program cannot
    // run; its message has been shown.
    virtual HRESULT launch();
    // Until the quit: the exit code it carries.
    virtual int runMessageLoop();
    // One turn of the loop: every waiting message, then a frame when the
    // window is active and ready. False once the quit has come.
    bool runLoopTurn();
    int exitCode() const { return quitCode_; }
    virtual int handleMessage(HWND window, const os::Message& message);
    virtual int setPaused(bool pause);

    // Device enumeration and creation.
    HRESULT enumerateDevices();
    static int compareDisplayModes(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b);
    bool chooseDepthFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT format,
                           D3DFORMAT& depthFormat);
    HRESULT startDevice();
    HRESULT stopDevice();
    HRESULT showError(HRESULT code, int kind);

    // The frame, reset and the switch to full screen.
    HRESULT driveFrame();
    HRESULT resetDevice();
    HRESULT switchWindowMode();

    // Ends the message loop at its next turn the way closing the window
    // does, with this exit code.
    void requestClose(int exitCode);

    D3DAdapterInfo& currentAdapterInfo() { return adapters[currentAdapter]; }
    D3DDeviceInfo& currentDeviceInfo() {
        D3DAdapterInfo& a = currentAdapterInfo();
        return a.devices[a.currentDevice];
    }

    IDirect3D8* direct3d = nullptr;
    HWND focusWindow = nullptr;
    int windowed = 0;
    int windowActive = 0;
    int ready = 0;
    int frameMoving = 1;
    int singleStep = 0;
    D3DPRESENT_PARAMETERS presentParams{};
    DWORD createBehaviour = 0; // the creation flags of the device that runs
    D3DCAPS8 deviceCaps{};
    float time = 0;
    float framesPerSecond = 0;
    std::string frameStatsText;
    // Each new frameStatsText also goes to standard error, a line a second.
    bool printFrameStats = false;
    int creationWidth = 400, creationHeight = 300;
    int useDepthBuffer = 0;
    int minDepthBits = 16, minStencilBits = 0;

    D3DAdapterInfo adapters[MAX_ADAPTERS];
    DWORD adapterCount = 0;
    DWORD currentAdapter = 0;

  private:
    void enumerateAdapter(UINT ordinal, D3DAdapterInfo& adapter);
    bool pickVertexProcessing(const D3DCAPS8& caps, D3DFORMAT format, DWORD& behaviour);
    HRESULT tryStartDevice();
    void readBackBufferDesc();

    int pauseCount_ = 0;
    bool closePending_ = false;
    int closeExitCode_ = 0;
    std::vector<os::Message> loopMessages_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
    int statsFrames_ = 0;
    double statsLastTime_ = 0;
};

// The one application object; the message handler reaches it through this.
extern Application* appInstance;
