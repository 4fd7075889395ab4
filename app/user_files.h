// Where the game keeps the files it writes (options.dat, save.dat, table.dat):
// a folder of the user's, so that they outlive the program's own folders.
#pragma once

#include <string>

// Sets the folder of the user's files; "" (the default) keeps them in the
// working folder, as tests want.
void setUserFileFolder(const std::string& folder);
const std::string& userFileFolder();

// $XDG_DATA_HOME/tobrik when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/tobrik; "" when neither gives a folder.
std::string defaultUserFileFolder();

// The path of a user file by its bare name. The folder is made (with its
// parents) the first time a file is to be written there.
std::string userFilePath(const std::string& name);
std::string userFilePathForWriting(const std::string& name);
