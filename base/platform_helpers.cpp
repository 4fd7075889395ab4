// The helpers of base/helpers.h that ask the platform: key state and files.
#include "base/fatal_exit.h"
#include "base/helpers.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"

bool isKeyDown(int virtualKey) {
    return os::isVirtualKeyHeld(virtualKey);
}

bool fileExists(const char* path) {
    return path && os::fileExists(path);
}

bool fileExistsOrExit(const char* path, const char* /*caption*/, const char* /*text*/,
                      bool exitWhenMissing) {
    if (fileExists(path)) return true;
    if (exitWhenMissing) exitOnMissingFile(FatalNotice::Silent, path ? path : "");
    return false;
}
