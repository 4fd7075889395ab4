/*
 * Checks the file, key, registry and media helpers against files written to a temporary folder for
 * each test. Relative paths are resolved by entering that folder, and registry reads are steered
 * to an ini file inside it, so the results do not depend on the user's own settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/helpers.h"
#include "base/media.h"
#include "base/registry.h"
#include "tests/support/temp_folder.h"

// The file is written with capitals and a forward slash but asked for in other case and with
// backslashes. The last argument of fileExistsOrExit decides what a missing file does: false
// returns false, true ends the process.
TEST(FileHelpers, ExistenceGoesThroughTheResolver) {
    TempFolder tree;
    tree.write("Cfg/Level1.lev", "x");
    InFolder here(tree.path());
    EXPECT_TRUE(fileExists("cfg\\level1.lev"));
    EXPECT_FALSE(fileExists("cfg\\level2.lev"));
    EXPECT_FALSE(fileExists(nullptr));
    EXPECT_TRUE(fileExistsOrExit("CFG/LEVEL1.LEV", "Error", "missing", true));
    EXPECT_FALSE(fileExistsOrExit("cfg\\level2.lev", "Error", "missing", false));
}

// EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. The pattern
// is anchored at both ends: any further output on standard error fails the test.
TEST(FileHelpersDeathTest, AMissingFileEndsTheProcessWithoutABoxNamingTheFile) {
    // No message box; one line on standard error.
    EXPECT_EXIT(fileExistsOrExit("no such file.dat", "Error", "Missing file", true),
                ::testing::ExitedWithCode(1), "^tobrik: cannot read no such file.dat\n$");
}

TEST(Keys, NoKeyIsDownWithoutAKeyboard) {
    EXPECT_FALSE(isKeyDown(27));
    EXPECT_FALSE(isKeyDown(' '));
}

class Registry : public ::testing::Test {
  protected:
    // Must be set before a test reads the registry; writeRegistry puts its file below this same
    // folder.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", (tree / "config").c_str(), 1); }
    void writeRegistry(const std::string& text) { tree.write("config/tobrik/registry.ini", text); }
    TempFolder tree;
};

TEST_F(Registry, StringsFallBackToTheDefault) {
    const RegistryKey key = {os::RegistryRoot::CurrentUser, "Software\\Tobrik"};
    // Eight bytes hold seven characters and the terminator: the value of Name just fits, while
    // "eight ch" would need nine.
    char buffer[8];
    readRegistryString(key, "Name", buffer, sizeof buffer, "none");
    EXPECT_STREQ(buffer, "none"); // no file

    writeRegistry("[HKEY_CURRENT_USER\\Software\\Tobrik]\n"
                  "Name=Quendal\n"
                  "Long=eight ch\n");
    struct Case {
        const char* value;
        const char* defaultValue;
        const char* expected;
    } cases[] = {
        {"Name", "none", "Quendal"},
        {"Missing", "none", "none"},
        {"Long", "none", "none"},                 // too long for the buffer: a failed read
        {"Missing", "a long default", "a long "}, // the default is cut to fit
    };
    for (const Case& c : cases) {
        // Refilled for every case, so text left by the case before cannot pass as the result.
        std::memset(buffer, 'x', sizeof buffer);
        readRegistryString(key, c.value, buffer, sizeof buffer, c.defaultValue);
        EXPECT_STREQ(buffer, c.expected) << c.value;
    }
}

TEST_F(Registry, MediaFolderFromTheDevelopmentKitValue) {
    EXPECT_EQ(mediaFolder(), "");
    writeRegistry("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\DirectX]\n"
                  "DX8SDK Samples Path=" +
                  tree.path() + "/sdk\n");
    EXPECT_EQ(mediaFolder(), tree.path() + "/sdk\\Media\\");
}

TEST_F(Registry, FavoritesShortcutIsCopiedOnce) {
    tree.write("HTML/Quendal.url", "[InternetShortcut]\n");
    InFolder here(tree.path());
    addFavoritesShortcut(); // no value: nothing happens
    EXPECT_FALSE(os::fileExists(tree / "fav/Quendal.url"));

    // Writing this file creates the fav folder that the shortcut is copied into.
    tree.write("fav/Other.url", "");
    writeRegistry("[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                  "Shell Folders]\nFavorites=" +
                  tree.path() + "/fav\n");
    addFavoritesShortcut();
    EXPECT_EQ(readText(tree / "fav/Quendal.url"), "[InternetShortcut]\n");

    // A shortcut that already exists keeps its content, even when it differs from the source.
    tree.write("fav/Quendal.url", "the user's own");
    addFavoritesShortcut();
    EXPECT_EQ(readText(tree / "fav/Quendal.url"), "the user's own");
}
