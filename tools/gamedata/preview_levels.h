// The preview's maps of the levels: every level grid drawn from its level
// file, one picture per level on one sheet.
#pragma once

#include <map>
#include <string>

// levels.png in `folder`, from the texts of the tree's "cfg/level<N>.lev" files.
void writeLevelMaps(const std::map<std::string, std::string>& texts, const std::string& folder);
