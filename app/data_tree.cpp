/*
 * Finds the folder that holds the game's data by checking candidates for a short list of files;
 * the first folder with none of them missing is the answer.
 */
#include "app/data_tree.h"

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
    // The order is the preference: working folder, program folder, then its "game" subfolder.
    // tried receives each folder looked at, including the one found, and an empty answer means
    // none was complete.
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        tried.push_back(folder);
        if (firstMissingDataFile(folder).empty()) return folder;
    }
    return "";
}
