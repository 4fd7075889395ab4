// A pipe, a device or a socket in the place of a user file.
#include <filesystem>

#include "data/options.h"
#include "data/table_file.h"
#include "data/user_files.h"
#include "tests/data/data_folder_test.h"
#include "tests/support/named_pipe.h"

namespace {

using UserFilesTest = DataFolderTest;

// Reads a user file as the game does: the options through their loader.
void readAsTheGameDoes(const std::string& name) {
    std::string text;
    if (name == "options.dat") {
        options.difficulty = 3;
        loadOptions(name);
        EXPECT_EQ(options.difficulty, 1) << "the defaults";
    } else {
        EXPECT_FALSE(readUserFile(name, text));
    }
}

} // namespace

// Each is read as a damaged file is and moved aside, pipe and all, without
// waiting on it; the player is told, and the game's own file takes its place.
TEST_F(UserFilesTest, APipeIsNotReadButMovedAsideAndThePlayerTold) {
    setUserFileFolder("");
    for (const std::string name : {"options.dat", "save.dat", "table.dat"}) {
        SCOPED_TRACE(name);
        const std::string kept = name + ".damaged";
        ASSERT_TRUE(makeNamedPipe(name));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(returnsWithoutWaitingOn({name, kept}, [&] { readAsTheGameDoes(name); }));
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(kept), std::string::npos) << told;
        EXPECT_TRUE(std::filesystem::is_fifo(kept));
        EXPECT_FALSE(std::filesystem::exists(name));

        const std::string path = userFilePathForWriting(name);
        ASSERT_EQ(path, name);
        EXPECT_TRUE(TableFile().writeFile(path, "new"));
        std::string text;
        EXPECT_TRUE(readUserFile(name, text));
        EXPECT_EQ(text, "new");
    }
}

// A damaged options file is left to be replaced at the next save, unsaid.
TEST_F(UserFilesTest, DamagedOptionsStayInPlace) {
    writeBytes("options.dat", {1, 2, 3});
    testing::internal::CaptureStderr();
    loadOptions("options.dat");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"options.dat"});
}
