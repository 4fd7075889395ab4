/*
 * Reads registry strings into fixed buffers with a default as fallback, and uses that to find the
 * Favorites folder for the shortcut.
 */
#include "base/registry.h"

#include <cstring>
#include <string>

#include "platform/os/files.h"

// size must be at least 1, or size - 1 would wrap around; the caller checks this.
static void copyTruncated(char* buffer, size_t size, const char* text) {
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

void readRegistryString(const RegistryKey& key, const char* valueName, char* buffer, size_t size,
                        const char* defaultValue) {
    if (!buffer || size == 0) return;
    std::string value;
    // The strict size test leaves room for the terminator: a 1000-byte buffer takes 999
    // characters, and a longer value gives the default instead of a cut path.
    if (key.path && valueName && os::readRegistryValue(key.root, key.path, valueName, value) &&
        value.size() < size) {
        copyTruncated(buffer, size, value.c_str());
        return;
    }
    copyTruncated(buffer, size, defaultValue ? defaultValue : "");
}

void addFavoritesShortcut() {
    const RegistryKey shellFolders = {
        os::RegistryRoot::CurrentUser,
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
    char folder[1000];
    readRegistryString(shellFolders, "Favorites", folder, sizeof folder, "nothing");
    // The default doubles as the marker for a missing folder.
    if (std::strcmp(folder, "nothing") == 0) return;
    os::copyFileNoOverwrite("HTML\\Quendal.url", std::string(folder) + "\\Quendal.url");
}
