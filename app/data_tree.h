// Finding the game's data tree at start-up.
#pragma once

#include <string>
#include <vector>

// The files a data tree must hold for the game to start.
const std::vector<std::string>& essentialDataFiles();

// The first essential file missing from `folder`; "" when it has them all.
std::string firstMissingDataFile(const std::string& folder);

// Where the data tree is: the working folder when it holds one, else the
// program's own folder, else the folder "game" beside the program. "" when
// none does; `tried` then lists the folders looked at.
std::string findDataTree(const std::string& workingFolder, const std::string& programFolder,
                         std::vector<std::string>& tried);
