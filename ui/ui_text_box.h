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
    // The typed line, drawn at limitTextSize, stays within limitWidth; 0 is
    // the box's width less both margins.
    float limitTextSize = 20;
    float limitWidth = 0;
    // A character was refused for width: nothing more is typed until
    // Backspace frees room, so no narrower character fills the gap.
    bool full = false;

    // Called by the screen for each text box. Each key pressed since the last
    // update types once, in order; a key held types again every 0.15 s.
    void update(int32_t mouseX, int32_t mouseY, float dt, bool released) override;
    void draw(IDirect3DDevice8* device);
    void copyText() { textBuffer = typedText; }
    // The caret shows during the first half of each blink period.
    bool caretShown() const { return focused && blinkTimer > blinkPeriod * 0.5f; }

  private:
    bool fits(const std::string& text) const;
    // Appends a character (0 types nothing) when the line keeps its limit;
    // one that does not fit makes the box full.
    bool type(char c);
    // Backspace: the last character goes, and the box is no longer full.
    bool erase();
};

// The character a key types, with Shift up or down; 0 for a key outside the
// table.
char typedCharacter(int virtualKey, bool shift);
// The characters the held keys type, in the order of the key table; Shift is
// passed in. Exposed for the text box's key table tests.
std::string typedCharacters(bool (*isHeld)(int virtualKey));
