// The game's application object: start-up, the device resources, the full
// reload with its loading picture, the brightness, the play and interface
// frames and their drawing, and the mouse.
#pragma once

#include <string>

#include "app/application.h"
#include "platform/os/mouse.h"

class GameApp : public Application {
  public:
    // The one context of the layers below, and what the screens and a fatal
    // exit ask of the application, are this object's from its construction.
    GameApp();

    HRESULT initOnce() override;
    HRESULT createResources() override;
    HRESULT restoreResources() override;
    HRESULT updateFrame() override;
    HRESULT drawFrame() override;
    // The release slot holds the shut-down, which has nothing to do.
    HRESULT releaseResources() override { return shutdown(); }
    HRESULT destroyResources() override;
    HRESULT shutdown() override { return 0; }
    int handleMessage(HWND windowHandle, const os::Message& message) override;
    // The resolution of the options; the reset forgets the bound texture.
    bool isWantedMode(UINT width, UINT height) override;
    void afterDeviceReset() override;

    // A new game, the next level, a restored save: everything of the device
    // anew and the level loaded; leaves the main menu in interface mode.
    void reloadAll();
    void setBrightness(BYTE brightness);
    void drawLoadingScreen(const std::string& pictureName, float progress);

    // Steps of every restore: the projection, material, states and scene
    // lights of play; the interface scale of the back buffer.
    void setPlayDeviceState();
    void setInterfaceScale();

    void updatePlay();
    void updateMenu();
    void renderWorld();
    void renderWorldOverlay();
    void renderMenu();

  private:
    void setProjection(float nearPlane, float farPlane);
    void setMaterialAndStates(DWORD fogColour, float fogStart, float fogEnd);
};

extern GameApp gameApp;

// The system mouse for the window, taken afresh at every device restore.
// False when the mouse cannot be had; frames then read no motion and no clicks.
bool initMouse();
// This frame's motion and buttons; nothing while the mouse is not taken.
int readMouse(os::MouseState& state);
// The pointer moves one virtual unit per count and stays within 10..990 x 10..740.
void movePointer(int32_t dx, int32_t dy);
// The pointer goes onto pixel (x, y) of a picture of width x height, within
// the same bounds.
void placePointer(float x, float y, UINT width, UINT height);
