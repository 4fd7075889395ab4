#include <cctype>
#include <set>

#include "tests/ui/ui_test.h"

namespace {

std::set<int> heldKeys;
bool isHeld(int key) {
    return heldKeys.count(key) > 0;
}

std::vector<float> seenValues;
void recordValue(UiElement* e) {
    seenValues.push_back(static_cast<UiSlider*>(e)->value);
}

} // namespace

// The held keys sit in a std::set, which sorts them by code, so the expected order cannot come
// from the set. For 'M', 'Q', '5', ' ', 186 the set runs space, 5, M, Q, 186, while the text is
// "5qm ;".
TEST(TextBoxKeys, TableWithAndWithoutShift) {
    struct Case {
        std::set<int> held;
        std::string typed;
    } cases[] = {
        {{'A'}, "a"},
        {{'A', 16}, "A"},
        {{'0', '9'}, "09"},
        {{'1', 16}, "!"},
        {{'0', 16}, ")"},
        // Several keys type in table order: digits, letters (Q W E ... M), space, punctuation.
        {{'M', 'Q', '5', ' ', 186}, "5qm ;"},
        {{' ', 16}, " "},
        {{106, 107, 109, 111}, "*+-/"},
        {{107, 16}, ""}, // the keypad needs Shift up
        {{186, 187, 188, 189, 190, 191, 192}, ";=,-./`"},
        {{186, 187, 188, 189, 190, 191, 192, 16}, ":+<_>?~"},
        {{219, 220, 221, 222}, "[\\]'"},
        {{219, 220, 221, 222, 16}, "{|}\""},
        {{45, 46, 44, 13, 8, 9}, ""}, // Insert, Delete, Print Screen, Enter, Backspace, Tab
    };
    for (const Case& c : cases) {
        heldKeys = c.held;
        EXPECT_EQ(typedCharacters(isHeld), c.typed) << c.typed;
    }
    heldKeys.clear();
}

TEST_F(UiTest, TextBoxRepeatsEveryFifteenHundredthsAndStopsAtItsWidth) {
    UiTextBox box;
    box.loadInterface("button.int", 1, UI_KIND_TEXT_BOX, 1, 2, 1);
    box.place({.x = 300, .y = 375, .width = 400, .height = 50, .depth = 0.5f});
    keys.press('A');
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText, "") << "an unfocused box takes no keys";
    box.focused = 1;
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText, "a");
    for (int i = 0; i < 14; ++i)
        box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText, "a") << "0.14 s later";
    box.update(0, 0, 0.011f, false);
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText, "aa");

    // 400 wide: keys are taken while the text is narrower than 340 (34 characters here).
    box.typedText = std::string(33, 'x');
    box.repeatDelay = 0;
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText.size(), 34u);
    box.repeatDelay = 0;
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText.size(), 34u) << "full";
    keys.press(8);
    box.repeatDelay = 0;
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText.size(), 33u) << "Backspace works on a full box";
    box.typedText.clear();
    keys.release('A');
    box.repeatDelay = 0;
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText, "") << "Backspace on an empty box";
}

TEST_F(UiTest, TextBoxTypesEveryPressOnceInOrderAndKeepsItsLimit) {
    UiTextBox box;
    box.loadInterface("button.int", 1, UI_KIND_TEXT_BOX, 1, 2, 1);
    box.place({.x = 300, .y = 375, .width = 400, .height = 50, .depth = 0.5f});
    box.focused = 1;
    // A slow frame brings five presses: each types once, Backspace in its place.
    for (auto [key, shift] :
         {std::pair{'A', false}, {'B', true}, {os::VK_BACK, false}, {'1', true}, {'C', false}})
        os::injectKeyPress(key, shift);
    box.update(0, 0, 0.3f, false);
    EXPECT_EQ(box.typedText, "a!c");
    box.update(0, 0, 0.3f, false);
    EXPECT_EQ(box.typedText, "a!c") << "taken once; nothing is held";

    // Limited to 60 units at size 30 (15 a character here): four characters.
    box.limitTextSize = 30;
    box.limitWidth = 60;
    for (int i = 0; i < 3; ++i)
        os::injectKeyPress('X');
    box.update(0, 0, 0.01f, false);
    EXPECT_EQ(box.typedText, "a!cx");
}

TEST_F(UiTest, ACharacterRefusedForWidthFillsTheBoxUntilBackspace) {
    UiTextBox box;
    box.loadInterface("button.int", 1, UI_KIND_TEXT_BOX, 1, 2, 1);
    box.place({.x = 300, .y = 375, .width = 400, .height = 50, .depth = 0.5f});
    box.focused = 1;
    // A font of its own widths: at size 20 a small letter is 10 wide, a digit
    // 12, a capital 14 and "I" 4; the box takes 340.
    for (int c = 32; c < 127; ++c)
        mainFont.glyphWidths[c - 32] = std::islower(c) ? 0.5f : std::isdigit(c) ? 0.6f : 0.7f;
    mainFont.glyphWidths['I' - 32] = 0.2f;
    auto typeText = [&](const std::string& text) {
        for (char c : text)
            os::injectKeyPress(std::toupper(c), std::isupper(c) != 0);
        box.update(0, 0, 0.01f, false);
    };
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    // "6" would make 344: the name ends there, and the narrow "I" that would
    // still fit does not follow it.
    typeText(alphabet + "0123456789ABCDEFGHIJ");
    EXPECT_EQ(box.typedText, alphabet + "012345");
    keys.press('I');
    box.repeatDelay = 0;
    box.update(0, 0, 0.01f, false);
    keys.release('I');
    EXPECT_EQ(box.typedText, alphabet + "012345") << "a held key types nothing either";

    // Backspace frees room: 320, then "I" and "9" fit (336) and "J" does not.
    os::injectKeyPress(os::VK_BACK);
    typeText("I9JI");
    EXPECT_EQ(box.typedText, alphabet + "01234I9");
}

TEST_F(UiTest, TextBoxClickFocusesAndCaretBlinks) {
    UiTextBox box;
    box.loadInterface("button.int", 1, UI_KIND_TEXT_BOX, 1, 2, 1);
    box.place({.x = 300, .y = 375, .width = 400, .height = 50, .depth = 0.5f});
    box.update(500, 400, 0.01f, false);
    EXPECT_FALSE(box.focused) << "the pointer over it is not a click";
    box.update(500, 400, 0.01f, true);
    EXPECT_TRUE(box.focused);
    EXPECT_TRUE(box.clickedThisFrame);
    EXPECT_TRUE(box.caretShown()); // blink timer 0.98 of 1
    box.update(0, 0, 0.5f, false);
    EXPECT_FALSE(box.caretShown());
    EXPECT_FALSE(box.clickedThisFrame);
}

TEST_F(UiTest, SliderDragStopsAtItsEndsAndHandlerSeesTheValueLate) {
    UiSlider slider;
    slider.loadInterface("button.int", 1, UI_KIND_SLIDER_KNOB, 2, 2, 2);
    slider.place({.x = 0,
                  .y = 300,
                  .width = 20,
                  .height = 40,
                  .depth = 0.5f,
                  .colour = {200, 200, 200, 255}});
    slider.setRange(400, 800, 0);
    slider.setValue(0.5f);
    EXPECT_FLOAT_EQ(slider.left, 590);
    slider.track.loadInterface("button.int", 1, UI_KIND_PICTURE, 2, 2, 2);
    slider.track.place({.x = 400, .y = 310, .width = 400, .height = 20, .depth = 0.6f});
    slider.setClickHandler(recordValue);
    seenValues.clear();

    slider.update(600, 320, 0.01f, true, false); // press on the knob
    EXPECT_EQ(slider.state, UI_STATE_PRESSED);
    slider.update(950, 320, 0.01f, true, false); // past maxX
    EXPECT_FLOAT_EQ(slider.left + slider.width / 2, 800);
    EXPECT_FLOAT_EQ(slider.value, 1);
    slider.update(100, 320, 0.01f, true, false); // past minX
    EXPECT_FLOAT_EQ(slider.value, 0);
    slider.update(650, 100, 0.01f, false, true); // released away from the knob
    EXPECT_EQ(slider.state, UI_STATE_IDLE);
    EXPECT_FLOAT_EQ(slider.value, 0);
    slider.update(700, 320, 0.01f, false, false); // not dragging: nothing moves
    EXPECT_FLOAT_EQ(slider.value, 0);
    // The handler runs at every update, one update late.
    EXPECT_EQ(seenValues, (std::vector<float>{0.5f, 0.5f, 1, 0, 0}));
}
