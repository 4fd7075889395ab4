// Switches of the graphics layer that hold for the whole process: the
// program's start makes them, before the device that needs them is made.
#pragma once

namespace gpu {

// A software renderer allocates and frees large buffers every frame; freed
// memory is kept in the process instead of going back to the system and
// being faulted in, page by page, the next frame.
void keepFreedMemory();

// Every GL driver opened from now on is Mesa's software renderer, as the
// reference device must be; Mesa reads the switch when it opens its driver.
void useSoftwareRenderer();

} // namespace gpu
