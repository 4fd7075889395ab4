#include "tests/ui/ui_test.h"

namespace {

constexpr int DOWN = 40, UP = 38, LEFT = 37, RIGHT = 39, TAB = 9;

class ScreenTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        screen.skipFirstUpdate = 0;
    }
    // Buttons 100 wide in a row at y 100, each in the focus order.
    void addButtons(int count) {
        for (int i = 0; i < count; ++i) {
            UiButton& b = screen.addElement<UiButton>();
            b.loadInterface("button.int", 1, UI_KIND_BUTTON, 2, 2, 2);
            b.place({.x = 100 + 150 * i, .y = 100, .width = 100, .height = 50});
            screen.addToFocusOrder(b);
        }
    }
    int focused() const {
        int found = -1;
        for (size_t p = 0; p < screen.focusOrder.size(); ++p)
            if (screen.focusButton(p)->hasFocus) found = found == -1 ? int(p) : -2;
        return found;
    }
    void step(int x = 900, int y = 700, bool held = false, bool released = false) {
        screen.update(x, y, 0.01f, held, released);
    }

    UiScreen screen;
};

// The screen the clearing handlers work on, and what they saw.
UiScreen* target = nullptr;
int rebuiltUpdates = 0;
void countRebuiltUpdate(UiElement*) {
    ++rebuiltUpdates;
}
void rebuildTarget() {
    target->clear();
    target->skipFirstUpdate = 1;
    for (int i = 0; i < 3; ++i) {
        UiElement& e = target->addElement();
        e.loadInterface("button.int", 1, UI_KIND_BUTTON, 2, 2, 2);
        e.place({.x = 0, .y = 0, .width = 1000, .height = 750});
        e.setClickHandler(countRebuiltUpdate);
    }
}
void rebuildFromElement(UiElement*) {
    rebuildTarget();
}
void rebuildFromFrame(UiScreen*) {
    rebuildTarget();
}

} // namespace

TEST_F(ScreenTest, ArrowsWalkTheFocusOrderWithWrapAndCooldown) {
    addButtons(3);
    UiScreen::giveFocus(*screen.focusButton(0));
    struct Move {
        int key;
        float cooldown;
        int expected;
    } moves[] = {
        {DOWN, 0, 1}, {DOWN, 0.1f, 1}, {RIGHT, 0, 2}, {DOWN, 0, 0},
        {UP, 0, 2},   {LEFT, 0, 1},    {UP, 0, 0},
    };
    for (const Move& m : moves) {
        inputCooldown = m.cooldown;
        keys.press(m.key);
        step();
        keys.releaseAll();
        EXPECT_EQ(focused(), m.expected) << m.key;
        // A move held back by the cooldown is left out, since it does not restart it.
        if (m.cooldown <= 0) {
            EXPECT_FLOAT_EQ(inputCooldown, 0.2f);
        }
    }
}

// Down goes from 0 to 1, and Up from 0 wraps to 3, the last of four.
TEST_F(ScreenTest, WithoutFocusTheFirstArrowStartsFromPositionZero) {
    for (auto [key, expected] : {std::pair{DOWN, 1}, std::pair{UP, 3}}) {
        screen.clear();
        addButtons(4);
        // The first pass leaves a cooldown behind that would block the second key.
        inputCooldown = 0;
        keys.press(key);
        step();
        keys.releaseAll();
        EXPECT_EQ(focused(), expected);
    }
}

TEST_F(ScreenTest, ARestingPointerDoesNotTakeTheFocusBack) {
    addButtons(3);
    step(150, 120); // the pointer arrives on button 0
    EXPECT_EQ(focused(), 0);
    keys.press(DOWN);
    step(150, 120);
    keys.releaseAll();
    EXPECT_EQ(focused(), 1);
    step(150, 120);
    EXPECT_EQ(focused(), 1) << "the pointer has not moved";
    step(151, 120);
    EXPECT_EQ(focused(), 0);
    // Held button: moving does not move the focus.
    step(300, 120, true);
    // x 300 lies on button 1, so focus would have moved there had the mouse button been up.
    EXPECT_EQ(focused(), 0);
}

TEST_F(ScreenTest, TabMovesTheFocusOnlyBetweenTwoOrMoreTextBoxes) {
    UiTextBox& first = screen.addTextBox();
    first.loadInterface("button.int", 1, UI_KIND_TEXT_BOX, 1, 2, 1);
    first.place({.x = 100, .y = 100, .width = 400, .height = 50, .depth = 0.5f});
    first.focused = 1;
    keys.press(TAB);
    step();
    EXPECT_TRUE(first.focused);
    EXPECT_FLOAT_EQ(inputCooldown, 0) << "one box: Tab does nothing";

    UiTextBox& second = screen.addTextBox();
    second.loadInterface("button.int", 1, UI_KIND_TEXT_BOX, 1, 2, 1);
    second.place({.x = 100, .y = 300, .width = 400, .height = 50, .depth = 0.5f});
    step();
    EXPECT_TRUE(second.focused);
    EXPECT_FALSE(first.focused);
    EXPECT_FLOAT_EQ(inputCooldown, 0.3f);
    step();
    EXPECT_TRUE(second.focused) << "not again before 0.3 s";
    inputCooldown = 0;
    step();
    EXPECT_TRUE(first.focused);
    keys.releaseAll();

    step(200, 320, false, true); // a click in the second box
    EXPECT_TRUE(second.focused);
    EXPECT_FALSE(first.focused);
}

TEST_F(ScreenTest, RadioClickFreesOnlyItsOwnGroup) {
    UiElement* radios[2][3];
    for (int g : {1, 2})
        for (int i = 0; i < 3; ++i) {
            UiElement& r = screen.addRadioButton(g);
            r.loadInterface("radio_full.int", 1, UI_KIND_RADIO, 1, 2, 1);
            r.place({.x = 100 + 150 * i, .y = 100 * g, .width = 100, .height = 50});
            r.checked = 1;
            radios[g - 1][i] = &r;
        }
    radios[1][1]->checked = 0;
    step(300, 220, false, true); // click the middle radio of group 2
    EXPECT_TRUE(radios[1][1]->checked);
    EXPECT_FALSE(radios[1][0]->checked);
    EXPECT_FALSE(radios[1][2]->checked);
    EXPECT_EQ(radios[1][0]->idleImages, std::vector<std::string>{"radio_free_idle.png"});
    for (UiElement* r : radios[0])
        EXPECT_TRUE(r->checked);
}

TEST_F(ScreenTest, TheFirstUpdateAfterABuildOnlyClearsTheFlag) {
    addButtons(1);
    UiElement& b = *screen.elements[0];
    UiScreen::giveFocus(b);
    b.setClickHandler(countRebuiltUpdate);
    rebuiltUpdates = 0;
    screen.skipFirstUpdate = 1;
    step(150, 120, false, true);
    EXPECT_EQ(rebuiltUpdates, 0);
    EXPECT_FALSE(screen.skipFirstUpdate);
    step(150, 120, false, true);
    EXPECT_EQ(rebuiltUpdates, 1);
}

// Run under AddressSanitizer: nothing freed by the clear is touched.
TEST_F(ScreenTest, AHandlerThatRebuildsItsScreenEndsThePass) {
    target = &screen;
    // The rebuild starts from the frame handler, then from an element's click, then from a slider,
    // whose handler runs at every update and needs no click.
    for (int from = 0; from < 3; ++from) {
        screen.clear();
        screen.setFrameHandler(nullptr);
        screen.skipFirstUpdate = 0;
        rebuiltUpdates = 0;
        if (from == 0) {
            screen.setFrameHandler(rebuildFromFrame);
        } else if (from == 1) {
            UiElement& e = screen.addElement();
            make(e);
            e.setClickHandler(rebuildFromElement);
        } else {
            UiSlider& s = screen.addSlider();
            make(s, UI_KIND_SLIDER_KNOB);
            s.setRange(100, 300, 0);
            s.track.loadInterface("button.int", 1, UI_KIND_PICTURE, 2, 2, 2);
            s.setClickHandler(rebuildFromElement);
        }
        // Gives the pass an element still to visit after the rebuild. The clear destroys it, so
        // box must not be used after the step.
        UiTextBox& box = screen.addTextBox();
        make(box, UI_KIND_TEXT_BOX);
        step(150, 120, false, true);
        EXPECT_EQ(screen.elements.size(), 3u) << from;
        EXPECT_EQ(rebuiltUpdates, 0) << "the rebuilt elements were not updated";
        EXPECT_TRUE(screen.skipFirstUpdate);
        // Left in place, the frame handler would rebuild the screen in each later step. The next
        // step then only clears the flag, and the one after it clicks all three overlapping
        // elements.
        screen.setFrameHandler(nullptr);
        step(150, 120, false, true);
        EXPECT_EQ(rebuiltUpdates, 0) << "the rebuilt screen skips its first update";
        step(150, 120, false, true);
        EXPECT_EQ(rebuiltUpdates, 3);
    }
    // The screen belongs to the fixture and goes with it, so the pointer must not outlast the
    // test.
    target = nullptr;
}
