/*
 * Checks a text file that takes the place of the registry: sections name a root and a key, and the
 * lines below them hold values. The file's path comes from the environment, and a value is then
 * looked up by root, key and name. Lines that make no sense are passed over without spoiling the
 * rest, and a failed lookup leaves the caller's string alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/registry.h"
#include "tests/support/temp_folder.h"

using os::RegistryRoot;

// Points the configuration folder at a fresh temporary folder.
class RegistryFile : public ::testing::Test {
  protected:
    // Set anew for each test, because one of them removes the variable and the environment is
    // shared by the whole process.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    // The path must match the one registryFilePath builds below the configuration folder.
    void write(const std::string& text) { config.write("tobrik/registry.ini", text); }
    TempFolder config;
};

TEST_F(RegistryFile, LivesInTheConfigurationFolder) {
    EXPECT_EQ(os::registryFilePath(), config / "tobrik/registry.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/folder", 1); // not absolute: ignored
    ::setenv("HOME", "/home/player", 1);
    // The fallback is the .config folder below HOME.
    EXPECT_EQ(os::registryFilePath(), "/home/player/.config/tobrik/registry.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no place for the file, and the path is empty.
    EXPECT_EQ(os::registryFilePath(), "");
}

TEST_F(RegistryFile, AMissingFileHasNoValues) {
    std::string out = "kept";
    EXPECT_FALSE(os::readRegistryValue(RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX",
                                       "DX8SDK Samples Path", out));
    EXPECT_EQ(out, "kept");
}

TEST_F(RegistryFile, ReadsValuesAndSkipsWhatItCannotRead) {
    // Mixes both kinds of line ending with comments, blanks to trim, a repeated name and bad
    // headers. A bad or unknown header must also end the section before it, or the values below it
    // would land under the wrong key.
    write("# settings of this machine\r\n"
          "orphan=before any section\r\n"
          "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\DirectX]\r\n"
          "  DX8SDK Samples Path =  /opt/samples/dx8  \r\n"
          "a line without an equals sign\r\n"
          "=no name\r\n"
          "Twice=first\n"
          "Twice=second\n"
          "Empty=\n"
          "[HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell "
          "Folders]\n"
          "; comment\n"
          "Favorites=/home/player/Favourites\n"
          "[HKEY_LOCAL_MACHINE\\Broken\n"
          "Inside=broken header\n"
          "[HKEY_NOWHERE\\Software]\n"
          "Unknown=root\n"
          "[ HKEY_LOCAL_MACHINE\\Software\\Other ]\n"
          "Last=no newline at the end");
    struct Case {
        RegistryRoot root;
        const char* key;
        const char* value;
        const char* expected; // null: missing
    } cases[] = {
        {RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX", "DX8SDK Samples Path",
         "/opt/samples/dx8"},
        {RegistryRoot::LocalMachine, "SOFTWARE\\microsoft\\directx", "dx8sdk samples path",
         "/opt/samples/dx8"},
        {RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX", "Twice", "second"},
        {RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX", "Empty", ""},
        {RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX", "orphan", nullptr},
        {RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX", "", nullptr},
        {RegistryRoot::LocalMachine, "Software\\Microsoft\\DirectX", "Missing", nullptr},
        {RegistryRoot::LocalMachine, "Software\\Microsoft", "DX8SDK Samples Path", nullptr},
        {RegistryRoot::CurrentUser, "Software\\Microsoft\\DirectX", "DX8SDK Samples Path", nullptr},
        {RegistryRoot::CurrentUser,
         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Favorites",
         "/home/player/Favourites"},
        {RegistryRoot::LocalMachine, "Broken", "Inside", nullptr},
        {RegistryRoot::LocalMachine, "Software\\Other", "Last", "no newline at the end"},
    };
    // Keys and names match in any case, and the last of two equal names wins: "Twice" gives
    // "second". A value does not carry over to a parent key or to the other root.
    for (const Case& c : cases) {
        // A marker other than the empty string separates "Empty=", which is found and sets "",
        // from a missing value, which leaves the marker in place.
        std::string out = "untouched";
        bool found = os::readRegistryValue(c.root, c.key, c.value, out);
        EXPECT_EQ(found, c.expected != nullptr) << c.key << " / " << c.value;
        EXPECT_EQ(out, c.expected ? c.expected : "untouched") << c.key << " / " << c.value;
    }
}
