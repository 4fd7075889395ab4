// A knob dragged along a track; its value runs from 0 to 1. The knob is the
// element itself (kind 4); its click handler is the change handler, called
// with the slider at every update.
#pragma once

#include <cstdint>

#include "ui/ui_element.h"

class UiSlider : public UiElement {
  public:
    float value = 0; // where the knob's centre stands between minX and maxX
    float minX = 0;  // x of the knob's centre at value 0
    float maxX = 1;  // x of the knob's centre at value 1
    UiElement track; // the bar behind the knob (kind 6)

    // Stores the range; does not move the knob.
    void setRange(float minX, float maxX, float value);
    // Sets the value and moves the knob's centre to it.
    void setValue(float value);
    void update(int32_t mouseX, int32_t mouseY, float dt, bool held, bool released);
    // The track, then the knob.
    void draw(IDirect3DDevice8* device);
};
