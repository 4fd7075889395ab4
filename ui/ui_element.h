// Interface elements: a rectangle of the virtual 1000 x 750 screen that shows
// one image at a time from its idle, hover or pressed list, follows the mouse,
// and calls its click handler. Buttons also take keyboard focus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/gpu/d3d8.h"
#include "ui/interface_format.h"
#include "ui/ui_label.h"

class UiElement;

// Click handlers get the clicked element; screen builders that take nothing
// are handlers too.
using UiClickHandler = void (*)(UiElement* element);
using UiAction = void (*)();

struct UiTexCoord {
    float u = 0, v = 0;
};

// Where UiElement::place puts an element and how it is tinted.
struct UiPlacement {
    int32_t x = 0, y = 0; // top-left, virtual units
    int32_t width = 0, height = 0;
    float depth = 0.9f; // screens' pictures and buttons; controls sit in front at 0.5
    Color4 colour{255, 255, 255, 255};
};

class UiElement {
  public:
    float left = 0, top = 0;
    float width = 0, height = 0;
    float depth = 0; // z of the drawn vertices; draw order decides what is in front
    std::vector<std::string> idleImages;
    std::vector<std::string> hoverImages;
    std::vector<std::string> pressedImages;
    std::string currentImage;
    int32_t frameIndex = 0;
    float frameTime = 0.05f;
    float frameCountdown = 0.05f;
    Color4 baseColour{255, 255, 255, 255};
    Color4 drawColour{255, 255, 255, 255};
    int32_t blendMode = UI_BLEND_OPAQUE;
    int32_t state = UI_STATE_IDLE;
    int32_t kind = UI_KIND_BUTTON;
    uint8_t pressedInside = 0;
    uint8_t hasFocus = 0;
    UiClickHandler clickHandler = nullptr;
    UiAction clickAction = nullptr;
    uint8_t checked = 0;
    uint8_t changedThisFrame = 0;
    int32_t mipFilter = D3DTEXF_LINEAR, minFilter = D3DTEXF_LINEAR, magFilter = D3DTEXF_LINEAR;
    std::unique_ptr<UiLabel> captionLabel;
    // Top-left, top-right, bottom-left, bottom-right.
    UiTexCoord texCoords[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

    UiElement() = default;
    virtual ~UiElement() = default;
    UiElement(const UiElement&) = delete;
    UiElement& operator=(const UiElement&) = delete;

    // Replaces the three lists from the file in folder "int" and loads their
    // images. A missing file ends the process (exit code 1, no message box;
    // one line on standard error names the file).
    void loadInterface(const std::string& fileName, int32_t blendMode, int32_t kind,
                       int32_t mipFilter, int32_t minFilter, int32_t magFilter);
    void place(const UiPlacement& at);
    void setClickHandler(UiClickHandler handler) { clickHandler = handler; }
    void setClickHandler(UiAction action) { clickAction = action; }
    bool hasClickHandler() const { return clickHandler || clickAction; }

    // Mouse position in virtual units; released: the left button went up in
    // this frame (mouseHeld is read for the press). The click handler runs
    // last: after it nothing of the element is touched.
    virtual void update(int32_t mouseX, int32_t mouseY, float dt, bool released);
    void draw(IDirect3DDevice8* device);
    // After a device reset: the images again; a pressed element goes to hover.
    void reloadImages();

    // left < x < left + width and top < y < top + height.
    bool isInside(int32_t x, int32_t y) const;
    // x < left or x > left + width or y < top or y > top + height.
    bool isOutside(int32_t x, int32_t y) const;
    // A state change starts the new list at once in the same update.
    void changeState(int32_t newState);
    // The animation step: the next image of the list in force every frameTime.
    void animate(float dt);
    const std::vector<std::string>& imagesOf(int32_t state) const;

  protected:
    // The first steps of every update: flags, colour, the caption's place.
    void beginUpdate(bool released);
    // Places the caption on the element and colours it by state.
    void placeCaption();
    // A click: pressed, a check box flips (reloaded with these filters), a
    // radio button is selected; then the handler. True when a handler ran:
    // the element may be gone.
    bool click(int32_t checkMip, int32_t checkMin, int32_t checkMag);
    // The click sound when sound is on, then the handler; false without one.
    bool runClickHandler();
};

// An element that takes keyboard focus and is clicked by Enter or the mouse;
// the mouse alone does not give it hover.
class UiButton : public UiElement {
  public:
    void update(int32_t mouseX, int32_t mouseY, float dt, bool released) override;
};

// The mouse pointer; its left and top are the mouse position in virtual units.
extern UiElement mouseCursor;
