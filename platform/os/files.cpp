#include "platform/os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace os {

// Folders count as present too; a link whose target is missing does not.
static bool pathPresent(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name matches `component` ignoring case, or "".
static std::string findEntryIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        // The first match in directory order wins, so among names differing only in case the
        // choice is up to the file system.
        if (::strcasecmp(entry->d_name, component.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string resolvePath(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    // An exact hit skips the walk and its directory listings.
    if (path.empty() || pathPresent(path)) return path;

    // Walk the components, keeping each one as written when it exists and
    // taking a case-insensitive match otherwise. Repeated separators collapse.
    std::string built = path[0] == '/' ? "/" : "";
    size_t pos = built.size();
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty()) continue;
        // With data/tex.x on disk, DATA\Tex.x grows from "" to "data" and then to "data/tex.x";
        // each lookup searches the folder already resolved.
        std::string candidate =
            built.empty() || built == "/" ? built + component : built + "/" + component;
        if (component != "." && component != ".." && !pathPresent(candidate)) {
            std::string match = findEntryIgnoringCase(built, component);
            // One component without a match gives up the whole walk, including any case already
            // corrected.
            if (match.empty()) return path;
            candidate = built.empty() || built == "/" ? built + match : built + "/" + match;
        }
        built = candidate;
    }
    return built;
}

bool fileExists(const std::string& name) {
    struct stat st;
    return ::stat(resolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FILE* openFile(const std::string& name, const char* mode) {
    const char kind = mode ? mode[0] : '\0';
    const bool update = kind && std::strchr(mode, '+');
    int flags = update ? O_RDWR : kind == 'r' ? O_RDONLY : O_WRONLY;
    if (kind == 'w') flags |= O_CREAT | O_TRUNC;
    if (kind == 'a') flags |= O_CREAT | O_APPEND;
    if (kind != 'r' && kind && std::strchr(mode, 'x')) flags |= O_EXCL;
    const char* streamMode = kind == 'r'   ? (update ? "r+" : "r")
                             : kind == 'w' ? (update ? "w+" : "w")
                             : kind == 'a' ? (update ? "a+" : "a")
                                           : nullptr;
    if (!streamMode) {
        errno = EINVAL;
        return nullptr;
    }

    // Opened without waiting (a pipe with no writer would block in open), and
    // the opened file itself is asked what it is, so that nothing put in the
    // name's place meanwhile is read.
    int fd = ::open(resolvePath(name).c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) errno = EINVAL;
    const int status = regular ? ::fcntl(fd, F_GETFL) : -1;
    FILE* file = nullptr;
    if (status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0)
        file = ::fdopen(fd, streamMode);
    if (!file) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

bool readFile(const std::string& name, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = openFile(name, "rb");
    if (!f) return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    // fread answers 0 at the end and on an error alike; ferror tells them apart. An empty file
    // succeeds, and a failed read can leave partial data in `out`.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool copyFileNoOverwrite(const std::string& from, const std::string& to) {
    std::string target = resolvePath(to);
    if (pathPresent(target)) return false;
    std::vector<uint8_t> data;
    if (!readFile(from, data)) return false;
    FILE* f = std::fopen(target.c_str(), "wbx"); // never replaces a file that appeared meanwhile
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so that it runs even after a short write; it can also report buffered
    // data that failed to reach the disk.
    ok = std::fclose(f) == 0 && ok;
    // A partial copy would block the next attempt, since an existing target is refused.
    if (!ok) std::remove(target.c_str());
    return ok;
}

std::string currentFolder() {
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool changeFolder(const std::string& name) {
    return ::chdir(resolvePath(name).c_str()) == 0;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/' || folder.back() == '\\') return folder + name;
    return folder + "/" + name;
}

bool isSafeRelativePath(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false; // drive letter
    size_t pos = 0;
    while (pos <= name.size()) {
        size_t end = name.find_first_of("/\\", pos);
        if (end == std::string::npos) end = name.size();
        // Only a component that is exactly two dots is refused: maps/../a fails, maps/..a passes.
        if (name.compare(pos, end - pos, "..") == 0 && end - pos == 2) return false;
        pos = end + 1;
    }
    return true;
}

} // namespace os
