// Pointer events as SDL sends them on X: relative motion, and the pointer's
// place as the X server tells it (an XInput 2 motion of the window), which
// SDL gives only to an event watch, while the event is being sent.
#pragma once

// The counts of a device that gives counts (SDL's relative mode).
void pushMouseCounts(int dx, int dy);
// The pointer stands on window pixel (x, y).
void pushPointerPlace(double x, double y);
