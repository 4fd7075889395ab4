// Where the program finds its data tree and keeps the files it writes.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "app/data_tree.h"
#include "data/table_file.h"
#include "data/user_files.h"
#include "tests/support/temp_folder.h"
#include "world/world.h"

namespace {

// Makes a folder the search accepts. The one-letter contents are enough, because the search asks
// only that the files exist.
void makeTree(const TempFolder& root, const std::string& folder) {
    for (const std::string& name : essentialDataFiles())
        root.write(folder + "/" + name, "x");
}

} // namespace

TEST(DataTree, WorkingFolderThenProgramFolderThenGameBesideIt) {
    TempFolder root;
    makeTree(root, "work");
    makeTree(root, "bin/game");
    std::vector<std::string> tried;
    EXPECT_EQ(findDataTree(root / "work", root / "bin", tried), root / "work");
    EXPECT_EQ(findDataTree(root / "elsewhere", root / "bin", tried), root / "bin/game");
    // The first call's "work" is not in the list, so findDataTree starts tried afresh on each
    // call. The folder that was accepted is listed too, as the last entry.
    EXPECT_EQ(tried,
              (std::vector<std::string>{root / "elsewhere", root / "bin", root / "bin/game"}));
    // Now bin and bin/game are both complete, and the program folder itself wins.
    makeTree(root, "bin");
    EXPECT_EQ(findDataTree(root / "elsewhere", root / "bin", tried), root / "bin");
}

TEST(DataTree, AFolderNamedTwiceIsTriedAndNamedOnce) {
    TempFolder root;
    std::filesystem::create_directories(root / "bin");
    std::vector<std::string> tried;
    EXPECT_EQ(findDataTree(root / "bin", root / "bin", tried), "");
    EXPECT_EQ(tried, (std::vector<std::string>{root / "bin", root / "bin/game"}));
    EXPECT_EQ(findDataTree(root / "bin/game/", root / "bin/./", tried), "");
    EXPECT_EQ(tried, (std::vector<std::string>{root / "bin/game/", root / "bin/./"}));
}

TEST(DataTree, ATreeMissingAnEssentialFileIsNotTaken) {
    TempFolder root;
    makeTree(root, "work");
    std::filesystem::remove(root / "work/textures/font.tga");
    EXPECT_EQ(firstMissingDataFile(root / "work"), "textures/font.tga");
    std::vector<std::string> tried;
    EXPECT_EQ(findDataTree(root / "work", "", tried), "");
    // A refused folder is still recorded, so the caller can tell where the search has looked.
    EXPECT_EQ(tried, std::vector<std::string>{root / "work"});
}

TEST(UserFiles, TheDataFolderOfTheUserMadeOnFirstWrite) {
    TempFolder root;
    const char* home = std::getenv("HOME");
    // Copied because the pointer from getenv may no longer be good once setenv has changed HOME.
    std::string savedHome = home ? home : "";
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("HOME", (root / "home").c_str(), 1);
    EXPECT_EQ(defaultUserFileFolder(), root / "data/tobrik");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME is treated as if it were not set, and the folder is built from
    // HOME.
    EXPECT_EQ(defaultUserFileFolder(), root / "home/.local/share/tobrik");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultUserFileFolder(), root / "home/.local/share/tobrik");

    setUserFileFolder(root / "home/.local/share/tobrik");
    EXPECT_EQ(userFilePath("save.dat"), root / "home/.local/share/tobrik/save.dat");
    EXPECT_FALSE(std::filesystem::exists(root / "home")) << "reading makes nothing";
    // Only the call for writing creates the folder, with its missing parents. The check above has
    // to come first, as it would fail after this line.
    EXPECT_EQ(userFilePathForWriting("save.dat"), root / "home/.local/share/tobrik/save.dat");
    EXPECT_TRUE(std::filesystem::is_directory(root / "home/.local/share/tobrik"));

    setUserFileFolder("");
    EXPECT_EQ(userFilePath("options.dat"), "options.dat");
    ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(UserFiles, WithoutAnAbsoluteHomeTheAccountsFolderOrNothing) {
    TempFolder work; // stands for the data tree, the working folder
    work.enter();
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = home ? home : "", savedData = data ? data : "";
    ::setenv("HOME", "relative/home", 1);
    ::unsetenv("XDG_DATA_HOME");
    const passwd* account = ::getpwuid(::getuid());
    if (account && account->pw_dir[0] == '/')
        EXPECT_EQ(defaultUserFileFolder(), std::string(account->pw_dir) + "/.local/share/tobrik");
    else
        EXPECT_EQ(defaultUserFileFolder(), "");
    if (!savedHome.empty()) ::setenv("HOME", savedHome.c_str(), 1);
    if (!savedData.empty()) ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);

    // With no folder at all nothing is read from or written to the working folder.
    work.write("save.dat", TableFile().encode("1\t"));
    refuseUserFiles();
    std::string text;
    EXPECT_FALSE(readUserFile("save.dat", text));
    EXPECT_EQ(userFilePathForWriting("options.dat"), "");
    EXPECT_FALSE(TableFile().writeFile(userFilePathForWriting("options.dat"), "x"));
    EXPECT_FALSE(world.writeSaveFile());
    EXPECT_EQ(work.entries(), std::vector<std::string>{"save.dat"});
    setUserFileFolder("");
    EXPECT_TRUE(readUserFile("save.dat", text));
}
