/*
 * Tunes malloc and sets environment variables that Mesa reads.
 */
#include "platform/gpu/process_settings.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <string>

namespace gpu {

void keepFreedMemory() {
    // Blocks below this size normally avoid mmap, whose pages free returns at once.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

void chooseRenderThreads() {
    int threads = std::min(2, std::max(1, SDL_GetCPUCount()));
    SDL_setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

void useSoftwareRenderer() {
    // The final 1 replaces an inherited value.
    SDL_setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

} // namespace gpu
