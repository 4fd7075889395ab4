#include "ui/ui_screen.h"

#include "base/game_state.h"
#include "base/helpers.h"
#include "platform/os/keys.h"

namespace {

// Only the owning pointers move, so an object whose method is still running stays at its address.
// Text boxes and sliders join the elements in one list of base pointers, which relies on
// UiElement's virtual destructor.
template <typename T, typename Retired>
void retire(std::vector<std::unique_ptr<T>>& list, Retired& retired) {
    for (auto& owned : list)
        retired.push_back(std::move(owned));
    list.clear();
}

} // namespace

// The element must already be in elements, or nothing is added. Positions are stored, so removing
// an earlier element would shift what the entries refer to.
void UiScreen::addToFocusOrder(const UiElement& element) {
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].get() == &element) focusOrder.push_back(static_cast<int32_t>(i));
}

UiTextBox& UiScreen::addTextBox() {
    textBoxes.push_back(std::make_unique<UiTextBox>());
    return *textBoxes.back();
}

UiElement& UiScreen::addRadioButton(int group) {
    // at throws for a group outside 0 to 4, a negative one included, so the plain index in the
    // return is in range.
    radioGroups.at(group).push_back(std::make_unique<UiElement>());
    return *radioGroups[group].back();
}

UiSlider& UiScreen::addSlider() {
    sliders.push_back(std::make_unique<UiSlider>());
    return *sliders.back();
}

UiElement* UiScreen::focusButton(size_t position) const {
    if (position >= focusOrder.size()) return nullptr;
    const int32_t index = focusOrder[position];
    if (index < 0 || static_cast<size_t>(index) >= elements.size()) return nullptr;
    return elements[index].get();
}

void UiScreen::giveFocus(UiElement& element) {
    // The hover image follows when the current countdown runs out, not at once.
    element.state = UI_STATE_HOVER;
    element.hasFocus = 1;
}

void UiScreen::update(int32_t x, int32_t y, float dt, bool held, bool released) {
    // The input of this first call is dropped, so a click that is still ending when the screen
    // appears does not hit its elements.
    if (skipFirstUpdate) {
        skipFirstUpdate = 0;
        return;
    }
    ++updateDepth_;
    updatePass(x, y, dt, held, released);
    // A handler may call update on this screen again; only the outermost call frees, as the outer
    // passes may still be inside a retired object.
    if (--updateDepth_ == 0) freeRetired();
}

void UiScreen::updatePass(int32_t x, int32_t y, float dt, bool held, bool released) {
    // Every walk reads the list's length again; after any call that may run
    // a handler the pass ends when that handler cleared the screen.
    const uint64_t generation = clearCount_;
    // Comparing counts also catches a screen that was cleared and rebuilt in one handler, when its
    // lists are not empty again.
    auto cleared = [&] { return clearedSince(generation); };

    if (frameHandler) {
        frameHandler(this);
        if (cleared()) return;
    }
    for (auto& group : radioGroups)
        for (size_t i = 0; i < group.size(); ++i) {
            group[i]->update(x, y, dt, released);
            if (cleared()) return;
        }
    for (size_t i = 0; i < sliders.size(); ++i) {
        sliders[i]->update(x, y, dt, held, released);
        if (cleared()) return;
    }
    // Waits until the radio buttons have been updated. A radio's click handler has run by then,
    // and sees the group's earlier choice still checked.
    for (auto& group : radioGroups)
        for (size_t i = 0; i < group.size(); ++i) {
            if (!group[i]->changedThisFrame) continue;
            for (size_t j = 0; j < group.size(); ++j) {
                if (j == i) continue;
                group[j]->checked = 0;
                group[j]->loadInterface("radio_free.int", UI_BLEND_ALPHA, UI_KIND_RADIO, 1, 2, 1);
            }
        }
    // Focus is settled before the elements are updated, so Enter or a click acts on the new focus
    // in the same frame. The mouse comes second and wins over the keys when it has moved.
    moveFocusByKeys();
    focusUnderMouse(x, y, held);
    for (size_t i = 0; i < elements.size(); ++i) {
        elements[i]->update(x, y, dt, released);
        if (cleared()) return;
    }
    for (size_t i = 0; i < textBoxes.size(); ++i)
        textBoxes[i]->update(x, y, dt, released);
    updateTextBoxFocus();
    tabBetweenTextBoxes();
    lastMouseX = x;
    lastMouseY = y;
}

// Needs the flags of this frame's text box updates. When no box was clicked, focus stays where it
// was.
void UiScreen::updateTextBoxFocus() {
    for (size_t i = 0; i < textBoxes.size(); ++i) {
        if (!textBoxes[i]->clickedThisFrame) continue;
        for (size_t j = 0; j < textBoxes.size(); ++j)
            if (j != i) textBoxes[j]->focused = 0;
    }
}

void UiScreen::tabBetweenTextBoxes() {
    if (!isKeyDown(os::VK_TAB) || inputCooldown > 0 || textBoxes.size() < 2) return;
    inputCooldown = 0.3f;
    for (size_t i = 0; i < textBoxes.size(); ++i) {
        if (!textBoxes[i]->focused) continue;
        textBoxes[i]->focused = 0;
        textBoxes[(i + 1) % textBoxes.size()]->focused = 1;
        return;
    }
}

void UiScreen::moveFocusByKeys() {
    const bool forward = isKeyDown(os::VK_DOWN) || isKeyDown(os::VK_RIGHT);
    const bool back = isKeyDown(os::VK_UP) || isKeyDown(os::VK_LEFT);
    if (!(forward || back) || inputCooldown > 0 || focusOrder.empty()) return;
    inputCooldown = 0.2f;
    const int32_t count = static_cast<int32_t>(focusOrder.size());
    int32_t p = focusedIndex();
    // These changes keep the frame index and countdown as they are.
    if (UiElement* from = focusButton(p)) {
        from->state = UI_STATE_IDLE;
        from->hasFocus = 0;
    }
    if (forward && ++p >= count) p = 0;
    if (back && --p < 0) p = count - 1;
    if (UiElement* to = focusButton(p)) giveFocus(*to);
}

// Goes by state, not hasFocus, and the last button in hover wins.
int32_t UiScreen::focusedIndex() const {
    int32_t found = 0;
    for (size_t p = 0; p < focusOrder.size(); ++p)
        if (const UiElement* b = focusButton(p); b && b->state == UI_STATE_HOVER)
            found = static_cast<int32_t>(p);
    return found;
}

// The state is left alone; a button that lost focus goes idle in its own update once the mouse is
// outside it.
void UiScreen::clearFocus() {
    for (size_t p = 0; p < focusOrder.size(); ++p)
        if (UiElement* b = focusButton(p)) b->hasFocus = 0;
}

void UiScreen::focusUnderMouse(int32_t x, int32_t y, bool held) {
    // A resting mouse must not take back the focus that the arrow keys have just moved away.
    if (x == lastMouseX && y == lastMouseY) return;
    for (size_t p = 0; p < focusOrder.size(); ++p) {
        UiElement* b = focusButton(p);
        if (!b || !b->isInside(x, y) || held || b->pressedInside) continue;
        clearFocus();
        b->changeState(UI_STATE_HOVER);
        b->hasFocus = 1;
    }
}

void UiScreen::draw(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_DITHERENABLE, FALSE);
    // Parents draw their own parents first, so the chain must not form a loop.
    if (parentScreen) parentScreen->draw(device);
    for (auto& element : elements)
        element->draw(device);
    for (auto& group : radioGroups)
        for (auto& radio : group)
            radio->draw(device);
    for (auto& label : labels)
        label->draw(device);
    for (auto& box : textBoxes)
        box->draw(device);
    for (auto& slider : sliders)
        slider->draw(device);
}

void UiScreen::clear() {
    ++clearCount_;
    // Freeing here would destroy the element whose handler is asking for the clear.
    if (updateDepth_ > 0) {
        // Something of this screen is being updated: keep it alive until the
        // pass ends.
        retire(elements, retiredElements_);
        retire(textBoxes, retiredElements_);
        for (auto& group : radioGroups)
            retire(group, retiredElements_);
        retire(sliders, retiredElements_);
        retire(labels, retiredLabels_);
    } else {
        elements.clear();
        textBoxes.clear();
        for (auto& group : radioGroups)
            group.clear();
        sliders.clear();
        labels.clear();
    }
    // The positions would otherwise refer to whatever elements are added next.
    focusOrder.clear();
}

void UiScreen::freeRetired() {
    retiredElements_.clear();
    retiredLabels_.clear();
}

void UiScreen::reloadImages() {
    for (auto& group : radioGroups)
        for (auto& radio : group)
            radio->reloadImages();
    // A slider's track is an element with image lists of its own, so it is reloaded separately.
    for (auto& slider : sliders)
        slider->track.reloadImages();
    for (auto& slider : sliders)
        slider->reloadImages();
    for (auto& element : elements)
        element->reloadImages();
    for (auto& box : textBoxes)
        box->reloadImages();
}
