/*
 * Turns bare file names into paths and remembers, by name, which files must not be written and
 * which failures were told. When a file that is there does not read, it is renamed aside; if that
 * fails its name is held, and the path for writing it becomes empty. The folder and these records
 * are shared by the whole process and start afresh together when a folder is set.
 */
#include "data/user_files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/app_context.h"
#include "data/table_file.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"

namespace {

std::string folderOfUserFiles;
bool userFilesRefused = false;
// Files that did not read and could not be moved aside: never written over.
std::set<std::string> heldFiles;
// Files the player was told could not be written.
std::set<std::string> toldUnwritten;

bool isAbsolute(const char* folder) {
    return folder && folder[0] == '/';
}

bool pathPresent(const std::string& path) {
    // The link itself is examined, so a dangling link counts as present, and so does a path that
    // cannot be examined for a reason other than absence.
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

// The first free name of "<path>.damaged", "<path>.damaged2", ...; "" when
// all are taken.
std::string keptName(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        std::string name = path + ".damaged" + (n == 1 ? "" : std::to_string(n));
        if (!pathPresent(name)) return name;
    }
    return "";
}

void keepUnreadFile(const std::string& name, const std::string& path) {
    const std::string kept = keptName(path);
    std::string text = "The file " + path + " could not be read.\n";
    // A rename replaces an existing target, so the kept name has to be a free one.
    if (!kept.empty() && std::rename(path.c_str(), kept.c_str()) == 0) {
        text += "It was kept as " + kept + ", and a new " + name + " will be made.";
    } else {
        if (!heldFiles.insert(name).second) return; // told already
        text += "It is left as it is, and nothing will be saved over it.";
    }
    os::showMessageBox(appContext().windowTitle, text.c_str(), os::MessageIcon::Warning);
}

} // namespace

void setUserFileFolder(const std::string& folder) {
    folderOfUserFiles = folder;
    userFilesRefused = false;
    heldFiles.clear();
    toldUnwritten.clear();
}

void refuseUserFiles() {
    // Setting the folder clears the refusal, so the flag is raised only afterwards.
    setUserFileFolder("");
    userFilesRefused = true;
}

std::string defaultUserFileFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over as if it were unset.
    if (isAbsolute(data)) return os::joinPath(data, "tobrik");
    const char* home = std::getenv("HOME");
    if (!isAbsolute(home)) {
        const passwd* account = ::getpwuid(::getuid());
        home = account ? account->pw_dir : nullptr;
    }
    if (isAbsolute(home)) return os::joinPath(home, ".local/share/tobrik");
    return "";
}

std::string userFilePath(const std::string& name) {
    if (userFilesRefused) return "";
    if (folderOfUserFiles.empty()) return name;
    return os::joinPath(folderOfUserFiles, name);
}

std::string userFilePathForWriting(const std::string& name) {
    // The empty path makes the table file's write fail, which is how a held file stays untouched.
    if (userFilesRefused || heldFiles.count(name)) return "";
    if (!folderOfUserFiles.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folderOfUserFiles, error);
    }
    return userFilePath(name);
}

bool readUserFile(const std::string& name, std::string& text) {
    text.clear();
    const std::string path = userFilePath(name);
    // Reading answers false for missing and damaged files alike, so absence is settled first;
    // otherwise a first start would report a damaged file.
    if (path.empty() || !pathPresent(path)) return false;
    if (TableFile().readFile(path, text)) return true;
    keepUnreadFile(name, path);
    return false;
}

std::string unwrittenUserFileReason(const std::string& name) {
    if (userFilesRefused) return "there is no home folder to keep " + name + " in";
    const std::string path = userFilePath(name);
    if (heldFiles.count(name)) return path + " could not be read and is left as it is";
    return path + " could not be written";
}

void tellUnwrittenUserFile(const std::string& name, const std::string& what) {
    if (heldFiles.count(name) || !toldUnwritten.insert(name).second) return;
    const std::string text = what + " could not be kept: " + unwrittenUserFileReason(name) + ".";
    os::showMessageBox(appContext().windowTitle, text.c_str(), os::MessageIcon::Warning);
}

void keepAsideUnlessRegular(const std::string& path) {
    std::error_code error;
    auto type = std::filesystem::status(path, error).type();
    // Links are followed here, so a link to a regular file is left in place.
    if (path.empty() || error || type == std::filesystem::file_type::regular) return;
    // Held files are looked up by bare name. Without a slash the search gives npos, and adding 1
    // wraps to 0, so "options.dat" stays whole.
    keepUnreadFile(path.substr(path.rfind('/') + 1), path);
}
