/*
 * Looks up registry values in a text file, parsed into one flat map and kept between lookups. A
 * lookup builds a single lower-case string from root, key and value name, and the parser builds
 * its map keys the same way, so a plain map search finds the entry. The parsed map lives in a
 * function-local cache, which is checked against the file's path and status before every search
 * and refilled when they no longer agree.
 */
#include "platform/os/registry.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/os/files.h"

namespace os {

std::string registryFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // An empty variable fails the leading slash test as well, so it falls back to HOME just as an
    // unset one does.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return "";
        folder = joinPath(home, ".config");
    }
    return joinPath(joinPath(folder, "tobrik"), "registry.ini");
}

namespace {

std::string trimmed(const std::string& s) {
    // The carriage return counts as a blank so that files with Windows line ends parse the same.
    const char* blanks = " \t\r";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string lowered(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* rootName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// "<root>\<key>" and the value name, both in lower case, joined by a newline.
std::string entryName(const std::string& section, const std::string& valueName) {
    // Lines are split at newlines, so no section or name from the file can contain the joiner, and
    // two different pairs cannot run together into one entry.
    return lowered(section) + "\n" + lowered(valueName);
}

// The values of one file by entryName; the later of two lines counts.
std::map<std::string, std::string> parseRegistry(const std::string& text) {
    std::map<std::string, std::string> values;
    std::string section; // empty outside a section that is understood
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = trimmed(text.substr(pos, end - pos));
        // For a last line without a newline this lands one past the end of the text, which ends
        // the loop.
        pos = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // A line that starts with [ and ends with ] has at least two characters, so the length
            // cannot go below zero. A lone [ or a header without its closing bracket clears the
            // section, and the value lines after it are skipped.
            section = line.back() == ']' ? trimmed(line.substr(1, line.size() - 2)) : "";
            continue;
        }
        // Only the first equals sign splits the line: "a = b=c" gives the name "a" and the value
        // "b=c". A name with nothing after the sign is stored as an empty value, which a lookup
        // finds.
        size_t equals = line.find('=');
        if (section.empty() || equals == std::string::npos) continue;
        std::string name = trimmed(line.substr(0, equals));
        if (!name.empty()) values[entryName(section, name)] = trimmed(line.substr(equals + 1));
    }
    return values;
}

// The file is read and parsed once, and again only when its path, size or
// time of change differ from the last reading.
struct RegistryCache {
    std::string path;
    bool exists = false;
    off_t size = 0;
    struct timespec changed = {};
    std::map<std::string, std::string> values;
};

// The returned reference points into the static cache, and a later call may clear and refill that
// map, so finish with it before calling again. Nothing here locks the cache.
const std::map<std::string, std::string>& currentValues() {
    static RegistryCache cache;
    std::string path = registryFilePath();
    struct stat info {};
    bool exists = !path.empty() && ::stat(path.c_str(), &info) == 0;
    // Size and time are compared only for an existing file, because a failed stat gives nothing to
    // compare. With no folder at all, the first call already matches the fresh cache and returns
    // its empty map.
    if (path == cache.path && exists == cache.exists &&
        (!exists || (info.st_size == cache.size && info.st_mtim.tv_sec == cache.changed.tv_sec &&
                     info.st_mtim.tv_nsec == cache.changed.tv_nsec)))
        return cache.values;
    // The stamp comes from the stat made before the reading, so a change that lands in between
    // shows as a difference at the next lookup.
    cache.path = path;
    cache.exists = exists;
    cache.size = exists ? info.st_size : 0;
    cache.changed = exists ? info.st_mtim : timespec{};
    // Cleared first, so that a file that has vanished or cannot be read leaves no old values
    // behind.
    cache.values.clear();
    std::vector<uint8_t> bytes;
    if (exists && readFile(path, bytes))
        cache.values = parseRegistry(std::string(bytes.begin(), bytes.end()));
    return cache.values;
}

} // namespace

bool readRegistryValue(RegistryRoot root, const std::string& key, const std::string& valueName,
                       std::string& out) {
    if (valueName.empty()) return false;
    const auto& values = currentValues();
    auto it = values.find(entryName(std::string(rootName(root)) + "\\" + key, valueName));
    if (it == values.end()) return false;
    out = it->second;
    return true;
}

} // namespace os
