// Any text as the save file's text: every slot reads as a usable game or as
// empty, and survives being written and read again.
#include <cstdlib>
#include <cstring>
#include <string>

#include "world/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveSlot slots[SAVE_SLOT_COUNT] = {};
    readSaveFileText(std::string(reinterpret_cast<const char*>(data), size), slots);
    for (const SaveSlot& slot : slots)
        if (!isUsableSaveSlot(slot)) std::abort();
    SaveSlot again[SAVE_SLOT_COUNT] = {};
    readSaveFileText(saveFileText(slots), again);
    for (int i = 0; i < SAVE_SLOT_COUNT; ++i)
        if (again[i].level != slots[i].level || again[i].lives != slots[i].lives ||
            again[i].difficulty != slots[i].difficulty)
            std::abort();
    return 0;
}
