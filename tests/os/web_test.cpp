/*
 * Checks which web addresses may be opened and how one is handed to the desktop's xdg-open
 * program. The address test works on the string alone. The WebHandler tests put a small script on
 * PATH under that name and read back the arguments it was given, which shows that the address
 * arrives whole and without passing through a shell.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/os/web.h"
#include "tests/support/temp_folder.h"

// The scheme may be in any case but must come first and be followed by a host. Blanks and control
// characters are refused anywhere in the address, the delete character 0x7f included.
TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/games/?a=1&b=2#more", true},
        {"HTTPS://Example.com", true},
        {"https://example.com/$(reboot);|`x`", true}, // never seen by a shell
        {"", false},
        {"http://", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\ta", false},
        {"https://example.com/\n--new-window", false},
        {"https://example.com/\x7f", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::isOpenableWebAddress(c.address), c.accepted) << c.address;
}

// Puts a stand-in for the desktop's handler first on PATH; it writes its
// argument count and arguments into a file.
class WebHandler : public ::testing::Test {
  protected:
    void SetUp() override {
        // The script writes to a second file and then renames it, so the waiting test never reads
        // half an output.
        folder.write("bin/xdg-open", "#!/bin/sh\n"
                                     "printf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\"\n"
                                     "mv \"$0.tmp\" \"$0.out\"\n");
        ::chmod((folder / "bin/xdg-open").c_str(), 0755);
        // The old PATH is kept behind the script's folder, since the script itself needs mv.
        const char* path = std::getenv("PATH");
        ::setenv("PATH", (folder / "bin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    // Waits for the handler's output, for a few seconds at the most.
    std::string handlerOutput() {
        std::string out = folder / "bin/xdg-open.out";
        // 500 waits of 10 ms make about 5 seconds. If the file never comes, the text is empty and
        // the caller's comparison fails.
        for (int i = 0; i < 500 && ::access(out.c_str(), F_OK) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return readText(out);
    }
    TempFolder folder;
};

TEST_F(WebHandler, PassesTheAddressAsOneArgument) {
    const char* address = "https://example.com/?a=1&b=$(id);`id`|y&c='q'";
    ASSERT_TRUE(os::openWebAddress(address));
    // The script prints the argument count first, so the 1 shows that the address was not split at
    // & or ;.
    EXPECT_EQ(handlerOutput(), std::string("1\n") + address + "\n");
}

TEST_F(WebHandler, RefusesBadAddressesAndAMissingHandler) {
    // The handler is present here, so the refusal is due to the address alone. Below, a good
    // address fails because PATH leads to no handler.
    EXPECT_FALSE(os::openWebAddress("file:///etc/passwd"));
    ::setenv("PATH", (folder / "nothing-here").c_str(), 1);
    EXPECT_FALSE(os::openWebAddress("https://example.com"));
}
