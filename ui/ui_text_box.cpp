#include "ui/ui_text_box.h"

#include "base/app_context.h"
#include "base/helpers.h"
#include "gfx/bitmap_font.h"
#include "platform/os/keys.h"

namespace {

constexpr char LETTER_ORDER[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr char SHIFTED_DIGITS[] = ")!@#$%^&*(";

// Keys typed the same with or without Shift, or only without it.
struct PunctuationKey {
    int virtualKey;
    char plain, shifted; // 0: the key types nothing in that case
};

constexpr PunctuationKey KEYPAD_KEYS[] = {{os::VK_MULTIPLY, '*', 0},
                                          {os::VK_ADD, '+', 0},
                                          {os::VK_SUBTRACT, '-', 0},
                                          {os::VK_DIVIDE, '/', 0}};
constexpr PunctuationKey PUNCTUATION_KEYS[] = {
    {os::VK_OEM_1, ';', ':'},     {os::VK_OEM_PLUS, '=', '+'},   {os::VK_OEM_COMMA, ',', '<'},
    {os::VK_OEM_MINUS, '-', '_'}, {os::VK_OEM_PERIOD, '.', '>'}, {os::VK_OEM_2, '/', '?'},
    {os::VK_OEM_3, '`', '~'},     {os::VK_OEM_4, '[', '{'},      {os::VK_OEM_5, '\\', '|'},
    {os::VK_OEM_6, ']', '}'},     {os::VK_OEM_7, '\'', '"'},
};

} // namespace

char typedCharacter(int virtualKey, bool shift) {
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? SHIFTED_DIGITS[virtualKey - '0'] : static_cast<char>(virtualKey);
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return shift ? static_cast<char>(virtualKey) : static_cast<char>(virtualKey - 'A' + 'a');
    if (virtualKey == ' ') return ' ';
    for (const PunctuationKey& key : KEYPAD_KEYS)
        if (key.virtualKey == virtualKey) return shift ? key.shifted : key.plain;
    for (const PunctuationKey& key : PUNCTUATION_KEYS)
        if (key.virtualKey == virtualKey) return shift ? key.shifted : key.plain;
    return 0;
}

std::string typedCharacters(bool (*isHeld)(int virtualKey)) {
    // The table's order: digits, letters, space, keypad, punctuation. With one
    // Shift state for all, its shifted digit and letter rows fold into these.
    const bool shift = isHeld(os::VK_SHIFT);
    std::string out;
    auto add = [&](int virtualKey) {
        if (!isHeld(virtualKey)) return;
        if (char c = typedCharacter(virtualKey, shift)) out += c;
    };
    for (int d = '0'; d <= '9'; ++d)
        add(d);
    for (const char* c = LETTER_ORDER; *c; ++c)
        add(*c);
    add(' ');
    for (const PunctuationKey& key : KEYPAD_KEYS)
        add(key.virtualKey);
    for (const PunctuationKey& key : PUNCTUATION_KEYS)
        add(key.virtualKey);
    return out;
}

bool UiTextBox::fits(const std::string& text) const {
    const float limit = limitWidth > 0 ? limitWidth : width - 2 * margin;
    return mainFont.textWidth(text, limitTextSize) <= limit;
}

bool UiTextBox::type(char c) {
    if (!c || full) return false;
    if (!fits(typedText + c)) {
        full = true;
        return false;
    }
    typedText += c;
    repeatDelay = keyRepeatDelay;
    return true;
}

bool UiTextBox::erase() {
    if (typedText.empty()) return false;
    typedText.pop_back();
    full = false;
    repeatDelay = keyRepeatDelay;
    return true;
}

void UiTextBox::update(int32_t x, int32_t y, float dt, bool released) {
    clickedThisFrame = 0;
    blinkTimer -= dt;
    if (blinkTimer <= 0) blinkTimer = blinkPeriod;
    if (isInside(x, y) && released) {
        clickedThisFrame = 1;
        focused = 1;
    }
    if (repeatDelay > 0) repeatDelay -= dt;
    if (!focused) return;

    // Every press types once, in order, however quick the typing.
    bool typed = false;
    for (const os::KeyPress& press : os::takeKeyPresses())
        typed |= press.virtualKey == os::VK_BACK
                     ? erase()
                     : type(typedCharacter(press.virtualKey, press.shift));
    if (typed || repeatDelay > 0) return;

    // Keys still held type again once the delay has run out.
    for (char c : typedCharacters(isKeyDown))
        type(c);
    if (isKeyDown(os::VK_BACK)) erase();
}

void UiTextBox::draw(IDirect3DDevice8* device) {
    copyText();
    const bool caret = caretShown();
    const std::string shown = caret ? textBuffer + "_" : textBuffer;
    // Without the caret the centred text moves left so it does not jump.
    const float x = (focused && !caret) ? left - 9 : left;
    UiElement::draw(device);
    mainFont.drawTextAligned(shown,
                             {.x = (x + width * 0.5f) * uiScaleX,
                              .y = (top + 14) * uiScaleY,
                              .cellWidth = 20 * uiScaleX,
                              .cellHeight = 20 * uiScaleY,
                              .colour = {255, 255, 0, 255},
                              .align = UI_ALIGN_CENTRE,
                              .shadowOffset = 2},
                             device);
}
