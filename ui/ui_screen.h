// One menu screen or dialog: it owns its elements, labels, text boxes, radio
// buttons and sliders, updates them in a fixed order with keyboard focus,
// keeps radio groups exclusive and draws itself over its parent screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ui/ui_element.h"
#include "ui/ui_label.h"
#include "ui/ui_slider.h"
#include "ui/ui_text_box.h"

class UiScreen;
using UiFrameHandler = void (*)(UiScreen* screen);

class UiScreen {
  public:
    static constexpr int radioGroupCount = 5;

    std::vector<std::unique_ptr<UiElement>> elements; // plain elements and buttons
    std::vector<std::unique_ptr<UiLabel>> labels;
    std::vector<std::unique_ptr<UiTextBox>> textBoxes;
    std::array<std::vector<std::unique_ptr<UiElement>>, radioGroupCount> radioGroups;
    std::vector<std::unique_ptr<UiSlider>> sliders;
    std::vector<int32_t> focusOrder; // positions in elements of the focusable buttons
    int32_t lastMouseX = 0, lastMouseY = 0;
    UiScreen* parentScreen = nullptr; // drawn beneath this one; not owned
    uint8_t skipFirstUpdate = 1;      // the next update only clears it
    UiFrameHandler frameHandler = nullptr;

    UiScreen() = default;
    UiScreen(const UiScreen&) = delete;
    UiScreen& operator=(const UiScreen&) = delete;

    // Builders append through these: a new object at the end of its list.
    template <typename T = UiElement> T& addElement() {
        auto owned = std::make_unique<T>();
        T& element = *owned;
        elements.push_back(std::move(owned));
        return element;
    }
    // Appends the element's position to focusOrder.
    void addToFocusOrder(const UiElement& element);
    template <typename... Args> UiLabel& addLabel(Args&&... args) {
        labels.push_back(std::make_unique<UiLabel>(std::forward<Args>(args)...));
        return *labels.back();
    }
    UiTextBox& addTextBox();
    UiElement& addRadioButton(int group);
    UiSlider& addSlider();

    // Mouse position in virtual units, the frame time, the left button down
    // now and released in this frame. A handler run inside may clear or
    // rebuild this screen: the pass then ends as soon as the handler returns,
    // and what was cleared is freed only after the pass.
    void update(int32_t mouseX, int32_t mouseY, float dt, bool held, bool released);
    // The parent first, then elements, radio buttons, labels, text boxes, sliders.
    void draw(IDirect3DDevice8* device);
    // Frees every object and empties every list; parent, frame handler,
    // skipFirstUpdate and the last mouse position stay.
    void clear();
    void setFrameHandler(UiFrameHandler handler) { frameHandler = handler; }
    // After a device reset: the images of every object again.
    void reloadImages();

    // The focus rules.
    void moveFocusByKeys();
    int32_t focusedIndex() const;
    void clearFocus();
    void focusUnderMouse(int32_t mouseX, int32_t mouseY, bool held);
    // The button at a position of focusOrder, or null.
    UiElement* focusButton(size_t position) const;
    // Gives the element keyboard focus (state hover, hasFocus 1).
    static void giveFocus(UiElement& element);

  private:
    // True when the screen was cleared since `generation` was taken.
    bool clearedSince(uint64_t generation) const { return clearCount_ != generation; }
    void updatePass(int32_t mouseX, int32_t mouseY, float dt, bool held, bool released);
    void updateTextBoxFocus();
    void tabBetweenTextBoxes();
    void freeRetired();

    uint64_t clearCount_ = 0;
    int updateDepth_ = 0;
    // What a clear during an update took off the lists, freed after the pass.
    std::vector<std::unique_ptr<UiElement>> retiredElements_;
    std::vector<std::unique_ptr<UiLabel>> retiredLabels_;
};
