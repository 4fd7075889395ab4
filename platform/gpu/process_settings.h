// Switches of the graphics layer that hold for the whole process: the
// program's start makes them, before the device that needs them is made.
#pragma once

namespace gpu {

// A software renderer allocates and frees large buffers every frame; freed
// memory is kept in the process instead of going back to the system and
// being faulted in, page by page, the next frame.
void keepFreedMemory();

// Mesa's software renderer draws with two threads unless LP_NUM_THREADS
// says otherwise. Left to itself it starts one per CPU and wakes each of them
// for every frame: the game's picture is small enough for two to draw a frame
// in a few milliseconds, and every further thread costs CPU time in wake-ups
// and shared work without making the frame rate, held to the display's
// refresh, any higher.
void chooseRenderThreads();

// Every GL driver opened from now on is Mesa's software renderer, as the
// reference device must be; Mesa reads the switch when it opens its driver.
void useSoftwareRenderer();

} // namespace gpu
