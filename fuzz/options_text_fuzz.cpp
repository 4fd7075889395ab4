// Any text as the options file's text: the values stay in their ranges and
// survive being written and read again.
#include <cstdlib>

#include "data/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameOptions read = optionsFromText(std::string(reinterpret_cast<const char*>(data), size));
    if (read.difficulty < 1 || read.difficulty > 4) std::abort();
    if (read.brightness < 100 || read.brightness > 255) std::abort();
    if (read.soundVolume < 50 || read.soundVolume > 100) std::abort();
    if (read.musicVolume < 0 || read.musicVolume > 100) std::abort();
    if (!(optionsFromText(optionsText(read)) == read)) std::abort();
    return 0;
}
