// Registry strings and the favourites shortcut.
#pragma once

#include <cstddef>

#include "platform/os/registry.h"

// A registry key: a root and the path below it, e.g. "Software\Microsoft\DirectX".
struct RegistryKey {
    os::RegistryRoot root;
    const char* path;
};

// The string value into buffer (size bytes with the terminator). A missing key
// or value, or one too long for the buffer, copies defaultValue instead
// (shortened to fit).
void readRegistryString(const RegistryKey& key, const char* valueName, char* buffer, size_t size,
                        const char* defaultValue);

// Copies "HTML\Quendal.url" into the user's Favorites folder (the value
// "Favorites" of the current user's shell folders) unless a shortcut is there.
// Nothing is reported.
void addFavoritesShortcut();
