#include "data/table_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "data/crc32.h"
#include "data/des.h"
#include "platform/os/files.h"

#ifndef TOBRIK_DATA_FILE_KEY
#error "TOBRIK_DATA_FILE_KEY must be set by the build (cmake/DataKey.cmake)"
#endif

namespace {

constexpr bool isSevenLowercaseLetters(std::string_view word) {
    if (word.size() != 7) return false;
    for (char c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}
// DATA_FILE_KEY below picks out seven characters by index and relies on this length.
static_assert(isSevenLowercaseLetters(TOBRIK_DATA_FILE_KEY),
              "the data file key must be seven lowercase letters");

uint32_t checksum(const std::string& text) {
    return crc32(text.data(), text.size(), DATA_FILE_POLYNOMIAL);
}

// Where a file of this name is written: its existing name when there is
// one, else the name in its existing folder.
std::string targetPath(const std::string& fileName) {
    std::string path = os::resolvePath(fileName);
    if (os::fileExists(path)) return path;
    size_t slash = path.rfind('/');
    // Without a slash there is no folder to resolve, and with the only slash at the front the
    // folder part would be empty.
    if (slash == std::string::npos || slash == 0) return path;
    return os::joinPath(os::resolvePath(path.substr(0, slash)), path.substr(slash + 1));
}

// Opens a new temporary file beside `path`, never one that exists already.
FILE* openTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (FILE* file = os::openFile(temporaryPath, "wbx")) return file;
        // Only a name already taken is worth another number; other errors, such as a missing
        // folder, would just repeat.
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}

// The folder of a path, "." for a bare name.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the folder durable.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The writer's process id of a temporary "<file>.tmp<pid>-<n>" of the file
// named `base`; 0 when the name is not one.
pid_t temporaryWriter(std::string_view name, std::string_view base) {
    const std::string_view prefix = ".tmp";
    if (name.size() <= base.size() + prefix.size() || name.substr(0, base.size()) != base ||
        name.substr(base.size(), prefix.size()) != prefix)
        return 0;
    const char* first = name.data() + base.size() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t pid = 0;
    auto [dash, error] = std::from_chars(first, last, pid);
    if (error != std::errc() || dash == first || dash == last || *dash != '-' || pid <= 0) return 0;
    unsigned attempt = 0;
    auto [end, attemptError] = std::from_chars(dash + 1, last, attempt);
    if (attemptError != std::errc() || end == dash + 1 || end != last) return 0;
    return pid;
}

// Removes the temporaries of `path` whose writers are no longer running
// (killed in the middle of a write).
void removeStaleTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string base = path.substr(path.rfind('/') + 1);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t writer = temporaryWriter(entry.path().filename().native(), base);
        if (writer == 0 || writer == ::getpid()) continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue; // still there
        std::filesystem::remove(entry.path(), error);
    }
}

// Writes the bytes to a temporary file, makes them durable and renames the
// file over `fileName`, so that a failure at any step keeps the old file.
bool replaceFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    if (fileName.empty()) return false;
    std::string path = targetPath(fileName);
    std::string temporaryPath;
    FILE* file = openTemporaryBeside(path, temporaryPath);
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0;
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporaryPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporaryPath.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    removeStaleTemporaries(path);
    return true;
}

// The whole file when it is a regular file of at most DATA_FILE_MAX_BYTES.
bool readBoundedFile(const std::string& fileName, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FILE* file = os::openFile(fileName, "rb");
    if (!file) return false;
    struct stat info {};
    bool ok = ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size <= static_cast<off_t>(DATA_FILE_MAX_BYTES);
    if (ok) {
        // One byte more than allowed tells a file that grew meanwhile.
        bytes.resize(DATA_FILE_MAX_BYTES + 1);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        ok = !std::ferror(file) && bytes.size() <= DATA_FILE_MAX_BYTES;
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

} // namespace

// These are constant expressions, so the key is in place before constructors of global tables such
// as highScoreTable copy it.
const uint8_t DATA_FILE_KEY[8] = {TOBRIK_DATA_FILE_KEY[0], TOBRIK_DATA_FILE_KEY[1],
                                  TOBRIK_DATA_FILE_KEY[2], TOBRIK_DATA_FILE_KEY[3],
                                  TOBRIK_DATA_FILE_KEY[4], TOBRIK_DATA_FILE_KEY[5],
                                  TOBRIK_DATA_FILE_KEY[6], 0};

TableFile::TableFile() {
    std::memcpy(cipherKey, DATA_FILE_KEY, sizeof cipherKey);
}

bool TableFile::decode(const std::vector<uint8_t>& bytes, std::string& text) const {
    text.clear();
    // With fewer bytes than the checksum takes, the subtraction below would wrap round to a huge
    // length.
    if (bytes.size() < 4) return false;
    size_t cipherLength = bytes.size() - 4;
    const uint8_t* stored = bytes.data() + cipherLength;
    uint32_t expected = uint32_t(stored[0]) | uint32_t(stored[1]) << 8 | uint32_t(stored[2]) << 16 |
                        uint32_t(stored[3]) << 24;

    std::vector<uint8_t> plain(cipherLength / 8 * 8);
    int64_t length =
        desCbcDecrypt(bytes.data(), cipherLength, plain.data(), plain.size(), cipherKey);
    // The length comes from the deciphered data and can be wrong after damage, so it must be
    // tested before it bounds the copy.
    if (length < 0 || length > static_cast<int64_t>(plain.size())) return false;

    // The text is handed over only after its checksum matches, so a caller sees either the whole
    // text or an empty one.
    std::string candidate(plain.begin(), plain.begin() + length);
    if (checksum(candidate) != expected) return false;
    text = std::move(candidate);
    return true;
}

std::vector<uint8_t> TableFile::encode(const std::string& text) const {
    const auto* plain = reinterpret_cast<const uint8_t*>(text.data());
    // With no capacity this call writes nothing and only answers the cipher length. A text of 10
    // bytes gives 16, and the checksum makes it 20.
    std::vector<uint8_t> bytes(desCbcEncrypt(plain, text.size(), nullptr, 0, cipherKey));
    desCbcEncrypt(plain, text.size(), bytes.data(), bytes.size(), cipherKey);
    uint32_t sum = checksum(text);
    // Lowest byte first, the order in which decode puts them together.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    return bytes;
}

bool TableFile::readFile(const std::string& fileName, std::string& text) const {
    text.clear();
    std::vector<uint8_t> bytes;
    return readBoundedFile(fileName, bytes) && decode(bytes, text);
}

bool TableFile::writeFile(const std::string& fileName, const std::string& text) const {
    return replaceFile(fileName, encode(text));
}
