#include "platform/os/keys.h"

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "platform/os/keys_internal.h"

namespace os {

namespace {

struct KeyEntry {
    int virtualKey;
    SDL_Scancode first;
    SDL_Scancode second;
};

// This is scancode 0, which the lookups and writers below treat as no key.
constexpr SDL_Scancode NONE = SDL_SCANCODE_UNKNOWN;

// Every code the game reads except the digit and letter rows.
constexpr KeyEntry KEYS[] = {
    {VK_BACK, SDL_SCANCODE_BACKSPACE, NONE},
    {VK_TAB, SDL_SCANCODE_TAB, NONE},
    {VK_RETURN, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {VK_SHIFT, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {VK_CONTROL, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE, NONE},
    {VK_SPACE, SDL_SCANCODE_SPACE, NONE},
    {VK_LEFT, SDL_SCANCODE_LEFT, NONE},
    {VK_UP, SDL_SCANCODE_UP, NONE},
    {VK_RIGHT, SDL_SCANCODE_RIGHT, NONE},
    {VK_DOWN, SDL_SCANCODE_DOWN, NONE},
    {VK_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, NONE},
    {VK_ADD, SDL_SCANCODE_KP_PLUS, NONE},
    {VK_SUBTRACT, SDL_SCANCODE_KP_MINUS, NONE},
    {VK_DIVIDE, SDL_SCANCODE_KP_DIVIDE, NONE},
    {VK_OEM_1, SDL_SCANCODE_SEMICOLON, NONE},
    {VK_OEM_PLUS, SDL_SCANCODE_EQUALS, NONE},
    {VK_OEM_COMMA, SDL_SCANCODE_COMMA, NONE},
    {VK_OEM_MINUS, SDL_SCANCODE_MINUS, NONE},
    {VK_OEM_PERIOD, SDL_SCANCODE_PERIOD, NONE},
    {VK_OEM_2, SDL_SCANCODE_SLASH, NONE},
    {VK_OEM_3, SDL_SCANCODE_GRAVE, NONE},
    {VK_OEM_4, SDL_SCANCODE_LEFTBRACKET, NONE},
    {VK_OEM_5, SDL_SCANCODE_BACKSLASH, NONE},
    {VK_OEM_6, SDL_SCANCODE_RIGHTBRACKET, NONE},
    {VK_OEM_7, SDL_SCANCODE_APOSTROPHE, NONE},
};

} // namespace

KeyScancodes scancodesForVirtualKey(int virtualKey) {
    // Digits 0..9 are 48..57; SDL numbers the row 1..9 then 0.
    if (virtualKey == '0') return {SDL_SCANCODE_0};
    // '5' is 53, so it gives SDL_SCANCODE_1 + 4, the 5 key.
    if (virtualKey >= '1' && virtualKey <= '9') return {SDL_SCANCODE_1 + (virtualKey - '1')};
    // Letters match in upper case only: 'k' is 107, which the table below maps to keypad plus.
    if (virtualKey >= 'A' && virtualKey <= 'Z') return {SDL_SCANCODE_A + (virtualKey - 'A')};
    for (const KeyEntry& key : KEYS)
        if (key.virtualKey == virtualKey) return {key.first, key.second};
    return {};
}

bool isVirtualKeyHeldIn(const uint8_t* state, int count, int virtualKey) {
    KeyScancodes keys = scancodesForVirtualKey(virtualKey);
    // The bounds test lets a caller pass a state array shorter than SDL's full range.
    auto down = [&](int scancode) { return scancode > 0 && scancode < count && state[scancode]; };
    return down(keys.first) || down(keys.second);
}

// Kept from the key events the message pump sees, so that events pushed by a
// test hold keys exactly as a player's do.
static Uint8 heldKeys[SDL_NUM_SCANCODES] = {};
// Keys that went down during the last pump, held or not by now.
static Uint8 tappedKeys[SDL_NUM_SCANCODES] = {};
static std::vector<KeyPress> pendingPresses;

// The virtual key of a scancode; 0 for a key the game never reads.
static int virtualKeyOfScancode(int scancode) {
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    for (const KeyEntry& key : KEYS)
        if (key.first == scancode || (key.second != NONE && key.second == scancode))
            return key.virtualKey;
    return 0;
}

void keysNewPump() {
    for (Uint8& key : tappedKeys)
        key = 0;
    pendingPresses.clear();
}

void keySawEvent(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
    int scancode = e.key.keysym.scancode;
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return;
    const bool down = e.type == SDL_KEYDOWN;
    heldKeys[scancode] = down;
    if (!down || e.key.repeat) return;
    tappedKeys[scancode] = 1;
    if (int virtualKey = virtualKeyOfScancode(scancode))
        pendingPresses.push_back(
            {virtualKey, isVirtualKeyHeldIn(heldKeys, SDL_NUM_SCANCODES, VK_SHIFT)});
}

void releaseAllKeys() {
    for (Uint8& key : heldKeys)
        key = 0;
    keysNewPump();
}

void injectKeyState(int virtualKey, bool held) {
    KeyScancodes keys = scancodesForVirtualKey(virtualKey);
    // Both keys of a pair are set or cleared. They share the table with real events, so a later
    // event for either key replaces its flag.
    for (int scancode : {keys.first, keys.second})
        if (scancode > 0 && scancode < SDL_NUM_SCANCODES) heldKeys[scancode] = held;
}

bool isVirtualKeyHeld(int virtualKey) {
    return isVirtualKeyHeldIn(heldKeys, SDL_NUM_SCANCODES, virtualKey) ||
           isVirtualKeyHeldIn(tappedKeys, SDL_NUM_SCANCODES, virtualKey);
}

std::vector<KeyPress> takeKeyPresses() {
    std::vector<KeyPress> presses;
    presses.swap(pendingPresses);
    return presses;
}

void injectKeyPress(int virtualKey, bool shift) {
    pendingPresses.push_back({virtualKey, shift});
}

} // namespace os
