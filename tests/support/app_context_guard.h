// Sets the application context (device, window, back-buffer size and the
// interface scale) for one test and gives the previous one back at its end.
#pragma once

#include "app/game_app.h"
#include "base/app_context.h"
#include "tests/support/headless_device.h"

class AppContextGuard {
  public:
    AppContextGuard() : saved_(gameApp), savedScaleX_(uiScaleX), savedScaleY_(uiScaleY) {}
    explicit AppContextGuard(const HeadlessDevice& screen) : AppContextGuard() { use(screen); }
    ~AppContextGuard() {
        static_cast<AppContext&>(gameApp) = saved_;
        uiScaleX = savedScaleX_;
        uiScaleY = savedScaleY_;
    }
    AppContextGuard(const AppContextGuard&) = delete;
    AppContextGuard& operator=(const AppContextGuard&) = delete;

    // The screen's device and window become the application's, with the
    // back-buffer size and interface scale of its back buffer (null when
    // the screen has none).
    void use(const HeadlessDevice& screen) {
        use(screen.device, screen.window, screen.width, screen.height);
    }
    void use(IDirect3DDevice8* device, HWND window, UINT width, UINT height) {
        gameApp.device = device;
        gameApp.window = window;
        setBackBufferSize(width, height);
    }
    void setBackBufferSize(UINT width, UINT height) {
        gameApp.backBufferDesc.Width = width;
        gameApp.backBufferDesc.Height = height;
        gameApp.setInterfaceScale();
    }

  private:
    AppContext saved_;
    float savedScaleX_, savedScaleY_;
};
