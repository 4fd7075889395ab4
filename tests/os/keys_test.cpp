/*
 * Checks the translation from virtual-key codes to SDL scancodes at two levels: pure lookups
 * against a table or a hand-made state array, and the message pump fed through SDL's event queue.
 * In the pumped test, pushed events take effect only when pump() runs, so each pump() call marks a
 * frame boundary. Held keys and the list of presses are kept behind the os functions between those
 * calls, which makes the order of pushes, pumps and reads matter.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/os/keys.h"
#include "platform/os/window.h"

TEST(KeyTable, MapsVirtualKeysToScancodes) {
    // A second scancode of 0 means that one key alone maps to the code; 0 in both means no key
    // does. Letters go by their upper-case character, so 'A' maps while 'a' (97) does not.
    struct Case {
        int virtualKey;
        int first, second;
    } cases[] = {
        {8, SDL_SCANCODE_BACKSPACE, 0},
        {13, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
        {16, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
        {17, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
        {27, SDL_SCANCODE_ESCAPE, 0},
        {32, SDL_SCANCODE_SPACE, 0},
        {37, SDL_SCANCODE_LEFT, 0},
        {40, SDL_SCANCODE_DOWN, 0},
        {'0', SDL_SCANCODE_0, 0},
        {'1', SDL_SCANCODE_1, 0},
        {'9', SDL_SCANCODE_9, 0},
        {'A', SDL_SCANCODE_A, 0},
        {'F', SDL_SCANCODE_F, 0},
        {'V', SDL_SCANCODE_V, 0},
        {'Z', SDL_SCANCODE_Z, 0},
        {106, SDL_SCANCODE_KP_MULTIPLY, 0},
        {111, SDL_SCANCODE_KP_DIVIDE, 0},
        {186, SDL_SCANCODE_SEMICOLON, 0},
        {192, SDL_SCANCODE_GRAVE, 0},
        {219, SDL_SCANCODE_LEFTBRACKET, 0},
        {222, SDL_SCANCODE_APOSTROPHE, 0},
        // Codes the game never reads.
        {0, 0, 0},
        {'a', 0, 0},
        {96, 0, 0}, // keypad 0
        {108, 0, 0},
        {193, 0, 0},
        {-1, 0, 0},
        {1000, 0, 0},
    };
    for (const Case& c : cases) {
        os::KeyScancodes keys = os::scancodesForVirtualKey(c.virtualKey);
        EXPECT_EQ(keys.first, c.first) << c.virtualKey;
        EXPECT_EQ(keys.second, c.second) << c.virtualKey;
    }
}

TEST(KeyTable, EitherKeyOfAPairCounts) {
    std::vector<uint8_t> state(SDL_NUM_SCANCODES, 0);
    state[SDL_SCANCODE_RSHIFT] = 1;
    state[SDL_SCANCODE_KP_ENTER] = 1;
    // Only the second key of each pair is down here, so looking at the first scancode alone would
    // fail for 16 and 13.
    EXPECT_TRUE(os::isVirtualKeyHeldIn(state.data(), SDL_NUM_SCANCODES, 16));
    EXPECT_TRUE(os::isVirtualKeyHeldIn(state.data(), SDL_NUM_SCANCODES, 13));
    EXPECT_FALSE(os::isVirtualKeyHeldIn(state.data(), SDL_NUM_SCANCODES, 17));
    // Scancode 0 is not a key: an unknown code never reads a byte there.
    state[0] = 1;
    EXPECT_FALSE(os::isVirtualKeyHeldIn(state.data(), SDL_NUM_SCANCODES, 1000));
    // A state shorter than the table is not read past its end.
    EXPECT_FALSE(os::isVirtualKeyHeldIn(state.data(), SDL_SCANCODE_RSHIFT, 16));
}

TEST(KeyTable, NothingIsHeldWithoutAKeyboard) {
    for (int vk = 0; vk < 256; ++vk)
        EXPECT_FALSE(os::isVirtualKeyHeld(vk)) << vk;
}

namespace {

// Only the scancode is filled in and the key symbol stays 0, so the pump has to identify keys by
// scancode. SDL queues a copy of the event, and pushing it does not alter SDL's own keyboard
// state.
void pushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

void pump() {
    std::vector<os::Message> messages;
    os::pumpMessages(messages);
}

} // namespace

// Through SDL's own queue, as the message pump meets a player's keys.
TEST(PumpedKeys, ATapBetweenTwoPumpsReadsAsHeldUntilTheNextAndPressesComeInOrderOnce) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Drains whatever starting the video subsystem queued, so the next pump sees just the tap.
    pump();
    // Enter goes down and up within one frame.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    pushKey(SDL_KEYUP, SDL_SCANCODE_RETURN);
    pump();
    EXPECT_TRUE(os::isVirtualKeyHeld(os::VK_RETURN));
    EXPECT_TRUE(os::isVirtualKeyHeld(os::VK_RETURN)) << "every read until the next pump";
    pump();
    EXPECT_FALSE(os::isVirtualKeyHeld(os::VK_RETURN));

    // b, Shift+c, the keyboard's own repeat of c, and a key the game never reads.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_B);
    pushKey(SDL_KEYUP, SDL_SCANCODE_B);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_C);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_C, true);
    pushKey(SDL_KEYUP, SDL_SCANCODE_C);
    pushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F12);
    pump();
    std::vector<os::KeyPress> presses = os::takeKeyPresses();
    // Five key-down events went in: B, Shift, C, the repeat of C and F12. Dropping the last two
    // leaves three. The assertion stops the test before a short list is indexed.
    ASSERT_EQ(presses.size(), 3u) << "b, Shift, c";
    EXPECT_EQ(presses[0].virtualKey, 'B');
    EXPECT_FALSE(presses[0].shift);
    EXPECT_EQ(presses[1].virtualKey, os::VK_SHIFT);
    EXPECT_EQ(presses[2].virtualKey, 'C');
    // Shift was released before this pump, so the flag must reflect the moment of the press.
    EXPECT_TRUE(presses[2].shift);
    EXPECT_TRUE(os::takeKeyPresses().empty()) << "given out once";

    // Presses nobody took go with the next pump.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    pump();
    pushKey(SDL_KEYUP, SDL_SCANCODE_D);
    pump();
    EXPECT_TRUE(os::takeKeyPresses().empty());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
