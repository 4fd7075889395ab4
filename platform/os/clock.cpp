/*
 * Divides SDL's performance counter by its frequency, which is read once and kept for later calls.
 */
#include "platform/os/clock.h"

#include <SDL.h>

namespace os {

double clockSeconds() {
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    if (frequency == 0) return SDL_GetTicks64() * 0.001;
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency);
}

} // namespace os
