// Registry values, read from a plain-text file in the user's configuration
// folder. Nothing is ever written.
//
// The file is $XDG_CONFIG_HOME/tobrik/registry.ini, or ~/.config/tobrik/registry.ini
// when XDG_CONFIG_HOME is unset or not absolute. It is made of sections named by
// root and key, each followed by value lines:
//
//     # a comment (also ';')
//     [HKEY_LOCAL_MACHINE\Software\Microsoft\DirectX]
//     DX8SDK Samples Path = /opt/samples
//
// Roots are HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER. Key paths and value names
// match without regard to case, as on Windows. Blanks around names and values
// are dropped; a value runs to the end of its line. When a value appears twice
// the later line counts. Lines that fit none of these forms are skipped, and so
// are the values of a section whose header is not understood.
//
// The file is read and parsed at the first lookup and kept; it is read again
// only when its path, size or time of change differ (a texture load looks up
// the media folder each time).
#pragma once

#include <string>

namespace os {

enum class RegistryRoot { LocalMachine, CurrentUser };

// "" when neither XDG_CONFIG_HOME nor HOME gives a folder.
std::string registryFilePath();

// False, with `out` untouched, when the file, the key or the value is missing.
bool readRegistryValue(RegistryRoot root, const std::string& key, const std::string& valueName,
                       std::string& out);

} // namespace os
