// File names as the game writes them (Windows style) mapped onto this system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace os {

// Backslashes become separators; a name that does not exist as written is
// looked up without regard to case, one path component at a time. When no
// match exists the name is answered as written (with '/' separators).
std::string resolvePath(const std::string& name);

// True only for a regular file (or a link to one).
bool fileExists(const std::string& name);
// fopen of the resolved name (modes r, w, a, with + and x), that never blocks
// in the open and opens regular files only: a pipe, a device, a socket or a
// folder gives nullptr, as a missing file does.
FILE* openFile(const std::string& name, const char* mode);
// The whole file; false when it cannot be read (or is not a regular file).
bool readFile(const std::string& name, std::vector<uint8_t>& out);
// Copies only when `to` does not exist yet; false on any failure.
bool copyFileNoOverwrite(const std::string& from, const std::string& to);

std::string currentFolder();
bool changeFolder(const std::string& name);

// Joins a folder and a file name with '/'.
std::string joinPath(const std::string& folder, const std::string& name);
// A name from a data file may not be absolute or climb out with "..".
bool isSafeRelativePath(const std::string& name);

} // namespace os
