#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <csignal>

#include "data/table_file.h"
#include "tests/data/data_folder_test.h"

namespace {

using TableFileTest = DataFolderTest;

// The letters follow the position, so lost or shifted characters show up in a comparison.
std::string textOfLength(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += char('a' + i % 26);
    return text;
}

} // namespace

TEST_F(TableFileTest, RoundTripsAndFileLengths) {
    for (size_t n : {0, 1, 5, 7, 8, 9, 16, 17}) {
        SCOPED_TRACE(n);
        std::string text = textOfLength(n);
        ASSERT_TRUE(TableFile().writeFile("save.dat", text));
        // There is always one block beyond the full ones, even when the length divides by 8: 7
        // characters give 12 bytes, 8 give 20 and 17 give 28.
        EXPECT_EQ(bytesOf("save.dat").size(), 8 * (n / 8) + 12);
        // The old content shows whether the read replaces the string or adds to it.
        std::string back = "old";
        EXPECT_TRUE(TableFile().readFile("save.dat", back));
        EXPECT_EQ(back, text);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"save.dat"}) << "no temporary file is left";
}

TEST_F(TableFileTest, StoredChecksumsOfKnownTextsAndRepeatableWrites) {
    TableFile file;
    std::vector<uint8_t> empty = file.encode("");
    ASSERT_EQ(empty.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(empty.end() - 4, empty.end()), std::vector<uint8_t>(4, 0));
    // The stored checksum of the text, low byte first (CRC-32 of 0x04C11DB7,
    // not reflected: 0xFC891918 for "123456789"), as stored files hold it.
    std::vector<uint8_t> digits = file.encode("123456789");
    EXPECT_EQ(std::vector<uint8_t>(digits.end() - 4, digits.end()),
              (std::vector<uint8_t>{0x18, 0x19, 0x89, 0xFC}));
    // The filler of the last block is zero, so the same text enciphers the same.
    EXPECT_EQ(file.encode(textOfLength(16)), file.encode(textOfLength(16)));
    EXPECT_EQ(file.encode(textOfLength(5)), file.encode(textOfLength(5)));
}

TEST_F(TableFileTest, DamagedFilesReadAsMissing) {
    // 20 characters make 28 bytes: three blocks in bytes 0 to 23 and the checksum in 24 to 27.
    // Index 2 thus hits the first block, size - 6 = 22 the last block and size - 1 the checksum.
    std::vector<uint8_t> good = TableFile().encode(textOfLength(20));
    auto changed = [&](size_t at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0x40;
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"three bytes", {0, 0, 0}},
        {"changed checksum", changed(good.size() - 1)},
        {"changed first cipher block", changed(2)},
        {"changed last cipher block", changed(good.size() - 6)},
        {"cut short by one block", std::vector<uint8_t>(good.begin() + 8, good.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("save.dat", c.bytes);
        std::string text = "old";
        EXPECT_FALSE(TableFile().readFile("save.dat", text));
        // A failed read must also empty the caller's string, so that stale text cannot pass for
        // file content.
        EXPECT_EQ(text, "");
    }
    std::string text = "old";
    EXPECT_FALSE(TableFile().readFile("absent.dat", text));
    EXPECT_EQ(text, "");
}

TEST_F(TableFileTest, AnotherKeyCannotReadTheFile) {
    ASSERT_TRUE(TableFile().writeFile("save.dat", "level\t3\t"));
    TableFile other;
    // One changed key bit is enough: the read fails rather than returning garbled text.
    other.cipherKey[0] ^= 0x02;
    std::string text;
    EXPECT_FALSE(other.readFile("save.dat", text));
    EXPECT_TRUE(other.writeFile("other.dat", "level\t3\t"));
    EXPECT_NE(bytesOf("other.dat"), bytesOf("save.dat"));
}

TEST_F(TableFileTest, BytesBetweenTheBlocksAndTheChecksumAreIgnored) {
    std::vector<uint8_t> bytes = TableFile().encode("abcdefghij");
    // 10 characters take two blocks, 16 bytes. The three extra bytes do not fill another block,
    // and the checksum is still found in the last four bytes.
    bytes.insert(bytes.end() - 4, {1, 2, 3});
    std::string text;
    EXPECT_TRUE(TableFile().decode(bytes, text));
    EXPECT_EQ(text, "abcdefghij");
}

// Names match without regard to case, and a write keeps the spelling already on disk.
TEST_F(TableFileTest, WritingReplacesTheFileUnderItsExistingName) {
    ASSERT_TRUE(TableFile().writeFile("Table.dat", "first"));
    ASSERT_TRUE(TableFile().writeFile("table.dat", "second"));
    EXPECT_EQ(entries(), std::vector<std::string>{"Table.dat"});
    std::string text;
    EXPECT_TRUE(TableFile().readFile("TABLE.DAT", text));
    EXPECT_EQ(text, "second");
}

TEST_F(TableFileTest, FailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(TableFile().writeFile("options.dat", "kept"));
    std::vector<uint8_t> old = bytesOf("options.dat");

    EXPECT_FALSE(TableFile().writeFile("no-such-folder/options.dat", "new"));

    // Writes beyond 16 bytes fail, as on a full disk.
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, so it can be raised again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // This text needs 108 bytes, well over the limit.
    bool written = TableFile().writeFile("options.dat", textOfLength(100));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler belong to the whole process, so both are restored before any check runs.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(bytesOf("options.dat"), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"options.dat"});
}

TEST_F(TableFileTest, AFileLargerThanAnyTheGameWritesIsNotRead) {
    // Well enciphered, but larger than the bound.
    const std::string large = textOfLength(DATA_FILE_MAX_BYTES);
    writeBytes("options.dat", TableFile().encode(large));
    std::string text = "old";
    EXPECT_FALSE(TableFile().readFile("options.dat", text));
    EXPECT_TRUE(text.empty());
    // The largest text that fits still reads.
    const std::string fits = textOfLength(DATA_FILE_MAX_BYTES - 12);
    writeBytes("options.dat", TableFile().encode(fits));
    EXPECT_TRUE(TableFile().readFile("options.dat", text));
    EXPECT_EQ(text, fits);
}

TEST_F(TableFileTest, AWriteRemovesTemporariesOfWritersThatAreGone) {
    // A process that has ended: its id names no running process.
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) std::_Exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string goneId = std::to_string(gone), runningId = std::to_string(::getppid());
    const std::vector<std::string> kept = {
        "save.dat.tmp" + runningId + "-0", // its writer still runs
        "table.dat.tmp" + goneId + "-0",   // another file's
        "save.dat.tmp" + goneId + "-x",    // not a temporary's name
        "save.dat.tmp" + goneId,
    };
    for (const std::string& name : kept)
        writeBytes(name, {1, 2, 3});
    writeBytes("save.dat.tmp" + goneId + "-0", {1});
    writeBytes("save.dat.tmp" + goneId + "-17", {1});

    ASSERT_TRUE(TableFile().writeFile("save.dat", "slots"));
    std::vector<std::string> expected = kept;
    expected.push_back("save.dat");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> left = entries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, expected);
}
