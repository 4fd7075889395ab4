#include "platform/os/registry.h"

#include <strings.h>

#include <cstdlib>
#include <vector>

#include "platform/os/files.h"

namespace os {

std::string registryFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return "";
        folder = joinPath(home, ".config");
    }
    return joinPath(joinPath(folder, "tobrik"), "registry.ini");
}

static std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

static bool sameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

static const char* rootName(RegistryRoot root) {
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

bool readRegistryValue(RegistryRoot root, const std::string& key, const std::string& valueName,
                       std::string& out) {
    std::string path = registryFilePath();
    std::vector<uint8_t> bytes;
    if (path.empty() || !readFile(path, bytes)) return false;
    std::string text(bytes.begin(), bytes.end());
    std::string wantedSection = std::string(rootName(root)) + "\\" + key;

    bool inWantedSection = false;
    bool found = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            inWantedSection =
                line.back() == ']' &&
                sameIgnoringCase(trimmed(line.substr(1, line.size() - 2)), wantedSection);
            continue;
        }
        size_t equals = line.find('=');
        if (!inWantedSection || equals == std::string::npos) continue;
        std::string name = trimmed(line.substr(0, equals));
        if (name.empty() || !sameIgnoringCase(name, valueName)) continue;
        out = trimmed(line.substr(equals + 1));
        found = true;
    }
    return found;
}

} // namespace os
