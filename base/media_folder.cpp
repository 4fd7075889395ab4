/*
 * Builds the media path from the registry afresh on each call; an empty value counts as missing.
 */
#include "base/media.h"
#include "base/registry.h"

std::string mediaFolder() {
    const RegistryKey directX = {os::RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX"};
    char folder[1000];
    readRegistryString(directX, "DX8SDK Samples Path", folder, sizeof folder, "");
    if (folder[0] == '\0') return "";
    return std::string(folder) + "\\Media\\";
}
