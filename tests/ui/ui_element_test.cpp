#include <vector>

#include "tests/ui/ui_test.h"

namespace {

using Names = std::vector<std::string>;

int clicks = 0;
void countClick(UiElement*) {
    ++clicks;
}

} // namespace

// The keywords open the lists: onFree idle, onMouse hover, onClick pressed. The kind decides where
// p.tga goes, as it stands before any keyword: kind 0 puts it first in pressed, 1 first in hover,
// 2 first in idle, and 6 in none.
TEST_F(UiTest, InterfaceFileListsFollowTheKind) {
    folder.writeInterface("example.int", "p.tga onFree a.tga onMouse b.tga c.tga onClick d.tga\n");
    struct Case {
        int kind;
        Names idle, hover, pressed;
    } cases[] = {
        {0, {"a.tga"}, {"b.tga", "c.tga"}, {"p.tga", "d.tga"}},
        {1, {"a.tga"}, {"p.tga", "b.tga", "c.tga"}, {"d.tga"}},
        {2, {"p.tga", "a.tga"}, {"b.tga", "c.tga"}, {"d.tga"}},
        {6, {"a.tga"}, {"b.tga", "c.tga"}, {"d.tga"}},
    };
    for (const Case& c : cases) {
        // Without this, p.tga would still be cached from the case before, and the lookup at the
        // end of the loop would prove nothing about this one.
        interfaceTextureCache.clear();
        UiElement e;
        e.loadInterface("example.int", 1, c.kind, 2, 2, 2);
        EXPECT_EQ(e.idleImages, c.idle) << c.kind;
        EXPECT_EQ(e.hoverImages, c.hover) << c.kind;
        EXPECT_EQ(e.pressedImages, c.pressed) << c.kind;
        // Words before the first keyword are loaded even when no list takes them.
        EXPECT_LT(interfaceTextureCache.find("p.tga"), interfaceTextureCache.count()) << c.kind;
    }
}

// Names and keywords are told apart by exact case, so "onfree" and "ONMOUSE" land in the idle list
// as image names. Carriage return, tab and the doubled newline must not produce empty names.
TEST_F(UiTest, KeywordsAreExactAndLineEndsAddNothing) {
    folder.writeInterface("case.int", "onFree onfree a.tga\r\n\tONMOUSE\n\n");
    UiElement e;
    e.loadInterface("case.int", 1, UI_KIND_PICTURE, 2, 2, 2);
    EXPECT_EQ(e.idleImages, (Names{"onfree", "a.tga", "ONMOUSE"}));
    EXPECT_TRUE(e.hoverImages.empty());
    EXPECT_TRUE(e.pressedImages.empty());
}

TEST_F(UiTest, LoadingAgainReplacesListsAndTexCoordsButKeepsThePlace) {
    UiElement e;
    make(e);
    // Values that loading would not produce itself, so that the checks can tell a field that was
    // reset from one that was kept.
    e.texCoords[2].v = 0.3f;
    e.state = UI_STATE_HOVER;
    e.loadInterface("check_full.int", 1, UI_KIND_CHECK_BOX, 2, 2, 2);
    EXPECT_EQ(e.idleImages, Names{"check_full_idle.png"});
    EXPECT_EQ(e.texCoords[2].v, 1.0f);
    EXPECT_EQ(e.left, 100);
    EXPECT_EQ(e.state, UI_STATE_HOVER);
}

TEST_F(UiTest, MissingInterfaceFileEndsTheProcessSilently) {
    UiElement e;
    try {
        e.loadInterface("nowhere.int", 1, 0, 2, 2, 2);
        FAIL() << "no exit";
    } catch (const FatalExit& exit) {
        EXPECT_EQ(exit.notice, FatalNotice::Silent);
    }
    // A name that climbs out of the folder counts as missing.
    EXPECT_THROW(e.loadInterface("../int/button.int", 1, 0, 2, 2, 2), FatalExit);
}

TEST_F(UiTest, PlainElementHoversPressesClicksAndLeaves) {
    UiElement e;
    make(e);
    e.setClickHandler(countClick);
    clicks = 0;
    e.update(150, 120, 0.01f, false);
    EXPECT_EQ(e.state, UI_STATE_HOVER);
    EXPECT_EQ(e.currentImage, "button_hover.png");
    mouseHeld = 1;
    e.update(150, 120, 0.01f, false);
    EXPECT_EQ(e.state, UI_STATE_PRESSED);
    EXPECT_TRUE(e.pressedInside);
    // A click takes both signals: the held state drops and the same update is told of the release.
    mouseHeld = 0;
    e.update(150, 120, 0.01f, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(e.pressedInside);
    e.update(10, 10, 0.01f, false);
    EXPECT_EQ(e.state, UI_STATE_IDLE);
}

// Inside and outside both use strict comparisons, so a point exactly on an edge changes nothing.
// From idle, x = 100 starts no hover; from hover, the same point neither leaves nor clicks, even
// with a release.
TEST_F(UiTest, TheBorderIsNeitherInsideNorOutside) {
    UiElement e;
    make(e); // 100..300 x 100..150
    e.setClickHandler(countClick);
    const int border[][2] = {{100, 120}, {300, 120}, {150, 100}, {150, 150}, {100, 100}};
    for (const auto& p : border) {
        clicks = 0;
        e.state = UI_STATE_IDLE;
        e.update(p[0], p[1], 0.01f, false);
        EXPECT_EQ(e.state, UI_STATE_IDLE) << p[0] << "," << p[1];
        e.state = UI_STATE_HOVER;
        e.update(p[0], p[1], 0.01f, true);
        EXPECT_EQ(e.state, UI_STATE_HOVER) << "no leave on the border";
        EXPECT_EQ(clicks, 0) << "no click on the border";
    }
}

TEST_F(UiTest, CheckBoxFlipsWithOrWithoutHandler) {
    for (bool withHandler : {false, true}) {
        UiElement box;
        make(box, UI_KIND_CHECK_BOX);
        clicks = 0;
        if (withHandler) box.setClickHandler(countClick);
        // The release alone is enough: no hover or press update has to come first.
        box.update(150, 120, 0.01f, true);
        EXPECT_TRUE(box.checked);
        EXPECT_TRUE(box.changedThisFrame);
        EXPECT_EQ(box.idleImages, Names{"check_full_idle.png"});
        EXPECT_EQ(clicks, withHandler ? 1 : 0);
        box.update(150, 120, 0.01f, true);
        EXPECT_FALSE(box.checked);
        EXPECT_EQ(box.idleImages, Names{"check_free_idle.png"});
    }
}

TEST_F(UiTest, CheckedRadioButtonStaysCheckedAndStillCallsItsHandler) {
    UiElement radio;
    make(radio, UI_KIND_RADIO);
    radio.setClickHandler(countClick);
    clicks = 0;
    radio.update(150, 120, 0.01f, true);
    EXPECT_TRUE(radio.checked);
    EXPECT_TRUE(radio.changedThisFrame);
    EXPECT_EQ(radio.idleImages, Names{"radio_full_idle.png"});
    // The second click changes nothing, so changedThisFrame falls back to false, yet the handler
    // runs again and the count reaches 2.
    radio.update(150, 120, 0.01f, true);
    EXPECT_TRUE(radio.checked);
    EXPECT_FALSE(radio.changedThisFrame);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ButtonTakesHoverOnlyFromFocusAndEnterClicksItWherever) {
    UiButton b;
    make(b);
    b.setClickHandler(countClick);
    clicks = 0;
    b.update(150, 120, 0.01f, false);
    EXPECT_EQ(b.state, UI_STATE_IDLE) << "the mouse gives a button no hover";
    b.update(150, 120, 0.01f, true);
    EXPECT_EQ(clicks, 0) << "a button without focus is not clicked";

    UiScreen::giveFocus(b);
    keys.press(13);
    inputCooldown = 0.1f;
    // The pointer is far outside the button here, so a click can only come from Enter, which stays
    // down across both updates.
    b.update(900, 700, 0.01f, false);
    EXPECT_EQ(clicks, 0) << "no click while the cooldown runs";
    inputCooldown = 0;
    b.update(900, 700, 0.01f, false);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(inputCooldown, 0.2f);
    keys.releaseAll();
    inputCooldown = 0;
    b.update(900, 700, 0.01f, false);
    EXPECT_EQ(b.state, UI_STATE_PRESSED) << "a focused button does not leave";
}

TEST_F(UiTest, AStateChangeShowsTheSecondImageFirst) {
    folder.writeInterface("three.int", "onFree i.png onMouse h1.png h2.png h3.png onClick p.png");
    UiElement e;
    e.loadInterface("three.int", 1, UI_KIND_PICTURE, 2, 2, 2);
    e.place({.x = 100, .y = 100, .width = 200, .height = 50});
    Names shown;
    for (int frame = 0; frame < 5; ++frame) {
        e.update(150, 120, 0.03f, false); // 0.03 s a frame: a new image every other frame
        shown.push_back(e.currentImage);
    }
    EXPECT_EQ(shown, (Names{"h2.png", "h2.png", "h3.png", "h3.png", "h1.png"}));
}

TEST_F(UiTest, CaptionFollowsItsElement) {
    UiButton b;
    make(b);
    // The label's 150 and 15 are offsets from the element's corner at (100, 100), giving (250,
    // 115) after the first update. The button owns the label.
    b.captionLabel = std::make_unique<UiLabel>("OK", 150.f, 15.f, 0.f, 30.f, 30.f, 120.f, 255.f,
                                               255.f, 255.f, UI_ALIGN_CENTRE, mainFont);
    EXPECT_TRUE(b.captionLabel->unplaced);
    b.update(10, 10, 0.01f, false);
    EXPECT_FALSE(b.captionLabel->unplaced);
    EXPECT_EQ(b.captionLabel->position.x, 250);
    EXPECT_EQ(b.captionLabel->position.y, 115);
    EXPECT_EQ(b.captionLabel->colour.r, 120);
    // State and press are set by hand because the mouse gives an unfocused button no hover.
    b.state = UI_STATE_HOVER;
    b.pressedInside = 1;
    b.update(150, 120, 0.01f, false);
    EXPECT_EQ(b.captionLabel->position.y, 117) << "2 lower while pressed";
    EXPECT_EQ(b.captionLabel->colour.r, 200);
}
