/*
 * Turns mouse input into a knob position, and that position into a value. While the knob is
 * pressed its left edge follows the mouse; value is then worked out from left at the end of each
 * update.
 */
#include "ui/ui_slider.h"

// The value given here lasts until the next update derives it from left again.
void UiSlider::setRange(float minX_, float maxX_, float value_) {
    minX = minX_;
    maxX = maxX_;
    value = value_;
}

void UiSlider::setValue(float value_) {
    value = value_;
    // With minX 100, maxX 300, width 20 and value 0.25 the centre is 150 and left 140.
    left = minX + (maxX - minX) * value - width / 2;
}

void UiSlider::update(int32_t x, int32_t y, float dt, bool held, bool released) {
    // Every update, before anything else: the handler sees last update's value.
    if (clickHandler)
        clickHandler(this);
    else if (clickAction)
        clickAction();

    const bool inside = isInside(x, y);
    drawColour = baseColour;
    if (inside) drawColour.set(255, 255, 255, 255);
    track.update(x, y, dt, false);

    if (inside && state != UI_STATE_PRESSED && !held && state != UI_STATE_HOVER)
        changeState(UI_STATE_HOVER);
    if (inside && state != UI_STATE_PRESSED && held) changeState(UI_STATE_PRESSED);
    // The drag ends on the release, wherever the mouse is.
    if (state == UI_STATE_PRESSED && released) changeState(UI_STATE_IDLE);
    // Pressed is exempt, so a drag goes on when the mouse leaves the knob.
    if (isOutside(x, y) && state != UI_STATE_IDLE && state != UI_STATE_PRESSED)
        changeState(UI_STATE_IDLE);

    if (state == UI_STATE_PRESSED) {
        const float fx = static_cast<float>(x);
        if (minX < fx && fx < maxX) left = fx - width / 2;
        if (fx > maxX) left = maxX - width / 2;
        if (fx < minX) left = minX - width / 2;
    }
    value = (left + width / 2 - minX) / (maxX - minX);
    animate(dt);
}

void UiSlider::draw(IDirect3DDevice8* device) {
    track.draw(device);
    UiElement::draw(device);
}
