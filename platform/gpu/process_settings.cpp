#include "platform/gpu/process_settings.h"

#include <SDL.h>
#include <malloc.h>

namespace gpu {

void keepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

void useSoftwareRenderer() {
    SDL_setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

} // namespace gpu
