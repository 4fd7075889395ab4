/*
 * Holds one folder name for the whole process and builds the paths of the user's files from it,
 * with an empty name leaving the bare file name.
 */
#include "app/user_files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/files.h"

namespace {
std::string folderOfUserFiles;
}

void setUserFileFolder(const std::string& folder) {
    folderOfUserFiles = folder;
}

const std::string& userFileFolder() {
    return folderOfUserFiles;
}

std::string defaultUserFileFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over, as it would depend on the working folder.
    if (data && data[0] == '/') return os::joinPath(data, "tobrik");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return os::joinPath(home, ".local/share/tobrik");
    return "";
}

std::string userFilePath(const std::string& name) {
    if (folderOfUserFiles.empty()) return name;
    return os::joinPath(folderOfUserFiles, name);
}

std::string userFilePathForWriting(const std::string& name) {
    if (!folderOfUserFiles.empty()) {
        std::error_code error;
        // This overload reports through the error code instead of throwing; the code is dropped,
        // so the path is returned either way.
        std::filesystem::create_directories(folderOfUserFiles, error);
    }
    return userFilePath(name);
}
