#include "ui/ui_text_box.h"

#include "app/game_app.h"
#include "app/helpers.h"
#include "gfx/bitmap_font.h"

namespace {

constexpr int VK_BACK_KEY = 8;
constexpr int VK_SHIFT_KEY = 16;
constexpr char LETTER_ORDER[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
constexpr char SHIFTED_DIGITS[] = ")!@#$%^&*(";

// Keys typed the same with or without Shift, or only without it.
struct PunctuationKey {
    int virtualKey;
    char plain, shifted; // 0: the key types nothing in that case
};

constexpr PunctuationKey KEYPAD_KEYS[] = {
    {106, '*', 0}, {107, '+', 0}, {109, '-', 0}, {111, '/', 0}};
constexpr PunctuationKey PUNCTUATION_KEYS[] = {
    {186, ';', ':'},  {187, '=', '+'}, {188, ',', '<'},  {189, '-', '_'},
    {190, '.', '>'},  {191, '/', '?'}, {192, '`', '~'},  {219, '[', '{'},
    {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
};

} // namespace

std::string typedCharacters(bool (*isHeld)(int virtualKey)) {
    const bool shift = isHeld(VK_SHIFT_KEY);
    std::string out;
    auto digits = [&](bool shifted) {
        for (int d = 0; d < 10; ++d)
            if (isHeld('0' + d) && shift == shifted)
                out += shifted ? SHIFTED_DIGITS[d] : static_cast<char>('0' + d);
    };
    auto letters = [&](bool shifted) {
        for (const char* c = LETTER_ORDER; *c; ++c)
            if (isHeld(*c) && shift == shifted)
                out += shifted ? *c : static_cast<char>(*c - 'A' + 'a');
    };
    digits(false);
    letters(false);
    digits(true);
    letters(true);
    if (isHeld(' ')) out += ' ';
    for (const PunctuationKey& key : KEYPAD_KEYS)
        if (isHeld(key.virtualKey) && !shift) out += key.plain;
    for (const PunctuationKey& key : PUNCTUATION_KEYS)
        if (isHeld(key.virtualKey)) out += shift ? key.shifted : key.plain;
    return out;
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
    if (!focused || repeatDelay > 0) return;

    copyText();
    if (mainFont.textWidth(textBuffer, 20) < width - 2 * margin) {
        std::string typed = typedCharacters(isKeyDown);
        if (!typed.empty()) {
            typedText += typed;
            repeatDelay = keyRepeatDelay;
        }
    }
    if (isKeyDown(VK_BACK_KEY) && !typedText.empty()) {
        typedText.pop_back();
        repeatDelay = keyRepeatDelay;
    }
}

void UiTextBox::draw(IDirect3DDevice8* device) {
    copyText();
    const bool caret = caretShown();
    const std::string shown = caret ? textBuffer + "_" : textBuffer;
    // Without the caret the centred text moves left so it does not jump.
    const float x = (focused && !caret) ? left - 9 : left;
    UiElement::draw(device);
    mainFont.drawTextAligned(shown, (x + width * 0.5f) * uiScaleX, (top + 14) * uiScaleY,
                             20 * uiScaleX, 20 * uiScaleY, 255, 255, 0, 255, D3DBLEND_SRCALPHA,
                             D3DBLEND_INVSRCALPHA, device, UI_ALIGN_CENTRE, 2);
}
