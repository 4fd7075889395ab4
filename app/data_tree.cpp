/*
 * Picks the first candidate folder that holds all the essential files, so the order of the
 * candidates decides between two complete trees. Folders are compared in a normalised form, but
 * tested, recorded and returned as they were spelled.
 */
#include "app/data_tree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/os/files.h"

const std::vector<std::string>& essentialDataFiles() {
    static const std::vector<std::string> files = {
        "lights1.txt",
        "font_size.dat",
        "textures/font.tga",
        "music/musiclist.txt",
    };
    return files;
}

std::string firstMissingDataFile(const std::string& folder) {
    for (const std::string& name : essentialDataFiles())
        if (!os::fileExists(os::joinPath(folder, name))) return name;
    return "";
}

std::string findDataTree(const std::string& workingFolder, const std::string& programFolder,
                         std::vector<std::string>& tried) {
    tried.clear();
    std::vector<std::string> candidates = {workingFolder};
    if (!programFolder.empty()) {
        candidates.push_back(programFolder);
        candidates.push_back(os::joinPath(programFolder, "game"));
    }
    std::vector<std::filesystem::path> seen;
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        // One folder named twice (the program started in its own folder) is tried once.
        std::error_code error;
        // The weak form accepts a path whose last parts do not exist, so an absent "game" folder
        // is still compared and listed in `tried`.
        std::filesystem::path same = std::filesystem::weakly_canonical(folder, error);
        if (error) same = folder;
        same = same.lexically_normal();
        // "/opt/x/" has no file name and its parent path is "/opt/x", so both spellings compare
        // equal.
        if (!same.has_filename()) same = same.parent_path(); // a trailing slash
        if (std::find(seen.begin(), seen.end(), same) != seen.end()) continue;
        seen.push_back(same);
        tried.push_back(folder);
        if (firstMissingDataFile(folder).empty()) return folder;
    }
    return "";
}
