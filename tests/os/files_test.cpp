#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <vector>

#include "platform/os/files.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_folder.h"

class Resolver : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two readme files differ only in case, so a lookup that ignored an exact match could
        // return the wrong one; their contents tell them apart.
        tree.write("Data/Textures/Wall.BMP", "wall");
        tree.write("Data/readme.txt", "lower");
        tree.write("Data/README.TXT", "upper");
    }
    TempFolder tree;
};

TEST_F(Resolver, FindsNamesWithoutRegardToCaseOneComponentAtATime) {
    // Makes the relative names below start at the tree, and changes back when the test ends.
    InFolder here(tree.path());
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"Data/Textures/Wall.BMP", "Data/Textures/Wall.BMP"},
        {"DATA\\TEXTURES\\wall.bmp", "Data/Textures/Wall.BMP"},
        {"data\\\\Textures//wall.bmp", "Data/Textures/Wall.BMP"},
        // A name that exists as written wins over one in another case.
        {"data\\readme.txt", "Data/readme.txt"},
        {"data\\README.TXT", "Data/README.TXT"},
        // Missing components: answered as written.
        {"Data\\Missing\\Wall.bmp", "Data/Missing/Wall.bmp"},
        {"Data\\Textures\\Wall.bmp\\x", "Data/Textures/Wall.bmp/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::resolvePath(c.name), c.resolved) << c.name;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(os::readFile("DATA\\README.TXT", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "upper");
    EXPECT_FALSE(os::fileExists("Data\\Missing\\Wall.bmp"));
    // A failed read also empties the buffer, which still held "upper" from the read before.
    EXPECT_FALSE(os::readFile("Data\\Missing\\Wall.bmp", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Resolver, ResolvesBelowAnAbsoluteFolder) {
    EXPECT_EQ(os::resolvePath(tree.path() + "\\DATA\\textures\\wall.bmp"),
              tree / "Data/Textures/Wall.BMP");
    EXPECT_TRUE(os::fileExists(tree.path() + "/data/TEXTURES/WALL.bmp"));
}

TEST_F(Resolver, CopiesOnlyWhereNoFileIsYet) {
    std::string copy = tree / "copy.txt";
    EXPECT_TRUE(os::copyFileNoOverwrite(tree.path() + "\\DATA\\README.TXT", copy));
    EXPECT_EQ(readText(copy), "upper");

    // The target exists by now, so the copy is refused and the old contents stay.
    EXPECT_FALSE(os::copyFileNoOverwrite(tree / "Data/readme.txt", copy));
    EXPECT_EQ(readText(copy), "upper");

    EXPECT_FALSE(os::copyFileNoOverwrite(tree / "nothing.txt", tree / "other.txt"));
    // A missing source must not leave an empty target behind.
    EXPECT_FALSE(os::fileExists(tree / "other.txt"));
}

// A pipe, a device, a socket or a folder in a file's place is neither read
// nor waited on, in any mode; a link to a regular file opens as the file.
TEST(Files, OnlyRegularFilesOpen) {
    TempFolder tree;
    tree.write("file.txt", "text");
    ASSERT_TRUE(makeNamedPipe(tree / "pipe"));
    std::filesystem::create_symlink("/dev/null", tree / "device");
    std::filesystem::create_symlink(tree / "file.txt", tree / "link.txt");
    std::filesystem::create_directory(tree / "folder");
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (tree / "socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);

    for (const char* name : {"PIPE", "device", "socket", "folder", "link.txt"}) {
        SCOPED_TRACE(name);
        const bool regular = std::string(name) == "link.txt";
        const std::string path = tree.path() + "\\" + name;
        EXPECT_TRUE(returnsWithoutWaitingOn({tree / "pipe"}, [&] {
            EXPECT_EQ(os::fileExists(path), regular);
            std::vector<uint8_t> bytes;
            EXPECT_EQ(os::readFile(path, bytes), regular);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), regular ? "text" : "");
            for (const char* mode : {"rb", "r+b", "ab", "wb"}) {
                FILE* file = os::openFile(path, mode);
                EXPECT_EQ(file != nullptr, regular) << mode;
                if (!file) continue;
                EXPECT_EQ(::fcntl(::fileno(file), F_GETFL) & O_NONBLOCK, 0) << mode;
                std::fclose(file);
            }
        }));
    }
    ::close(server);
    EXPECT_EQ(readText(tree / "file.txt"), "") << "opened for writing through the link";
}

TEST(Paths, SafeRelativeNames) {
    // A name is refused if it is empty, starts at a root or drive, or has ".." as a whole
    // component. Dots within a longer component, as in "a..b/...", are allowed.
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"cfg//level1.lev", true}, {"int\\menu.int", true}, {"a..b/...", true}, {"", false},
        {"/etc/passwd", false},    {"\\x", false},          {"C:\\x", false},   {"..", false},
        {"..\\x", false},          {"a/../b", false},       {"a\\..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::isSafeRelativePath(c.name), c.safe) << c.name;
}

TEST(Paths, JoinAddsOneSeparator) {
    EXPECT_EQ(os::joinPath("", "x.png"), "x.png");
    EXPECT_EQ(os::joinPath("mx", "x.png"), "mx/x.png");
    EXPECT_EQ(os::joinPath("mx/", "x.png"), "mx/x.png");
    // A backslash at the end already counts as a separator and is kept as it is.
    EXPECT_EQ(os::joinPath("mx\\", "x.png"), "mx\\x.png");
}
