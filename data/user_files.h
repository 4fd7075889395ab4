// Where the game keeps the files it writes (options.dat, save.dat, table.dat):
// a folder of the user's, so that they outlive the program's own folders.
#pragma once

#include <string>

// Sets the folder of the user's files; "" (the default) keeps them in the
// working folder, as tests want.
void setUserFileFolder(const std::string& folder);
// No folder of the user's is known: user files read as missing and cannot be
// written (their paths are ""), until a folder is set.
void refuseUserFiles();

// $XDG_DATA_HOME/tobrik when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/tobrik, else the same under the home folder of the
// user's account; "" when none of them is absolute.
std::string defaultUserFileFolder();

// The path of a user file by its bare name. The folder is made (with its
// parents) the first time a file is to be written there. "" when user files
// are refused, and for writing a file that did not read and could not be
// moved aside.
std::string userFilePath(const std::string& name);
std::string userFilePathForWriting(const std::string& name);

// The text of a user file (see TableFile::readFile). A file that is not
// there reads as missing. One that is there but does not read (unreadable,
// not a regular file, too large or damaged) is moved aside whole, to
// "<name>.damaged" beside it ("<name>.damaged2" and on when that is taken),
// and the player is told in a message box; when it cannot be moved it is
// never written over.
bool readUserFile(const std::string& name, std::string& text);

// Why the user file `name` could not be written, as a clause for a message:
// "<path> could not be written", or why it had no place.
std::string unwrittenUserFileReason(const std::string& name);
// Tells the player in a message box that `what` could not be kept, and why,
// after the user file `name` could not be written: once per file until a
// folder is set, and not for a file that did not read (the player was told
// then that nothing is saved over it).
void tellUnwrittenUserFile(const std::string& name, const std::string& what);
// Moves aside a file at `path` that is there but is not a regular file (a
// pipe, a device, a socket, a folder), and tells the player, as readUserFile
// does with a file that does not read. For the options: their damaged file is
// only replaced at the next save, but one of these is not replaced unsaid.
void keepAsideUnlessRegular(const std::string& path);
