// An element that holds one line typed from the keyboard.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui_element.h"

class UiTextBox : public UiElement {
  public:
    static constexpr float keyRepeatDelay = 0.15f;

    uint8_t focused = 0;          // the box takes keys
    uint8_t clickedThisFrame = 0; // the screen then takes the focus from the other boxes
    std::string typedText;
    float repeatDelay = 0; // seconds until the next key is taken
    float blinkTimer = 1;  // caret phase, counts down from blinkPeriod
    float blinkPeriod = 1;
    std::string textBuffer; // the typed line as of the last copyText
    float margin = 30;      // kept free at each side of the text

    // Called by the screen for each text box. Keys are read as held now:
    // holding one types it again every 0.15 s.
    void update(int32_t mouseX, int32_t mouseY, float dt, bool released) override;
    void draw(IDirect3DDevice8* device);
    void copyText() { textBuffer = typedText; }
    // The caret shows during the first half of each blink period.
    bool caretShown() const { return focused && blinkTimer > blinkPeriod * 0.5f; }
};

// The characters the held keys type, in the order of the key table; Shift is
// passed in. Exposed for the text box's key table tests.
std::string typedCharacters(bool (*isHeld)(int virtualKey));
