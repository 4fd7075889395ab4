#include "data/high_scores.h"
#include "data/options.h"
#include "data/user_files.h"
#include "tests/data/data_folder_test.h"

namespace {

using HighScoresTest = DataFolderTest;

// The exact-text tests compare this with what addHighScoreRecord stored, so the fixed date and the
// tag "1" must match what it writes while these tests run.
std::string row(const std::string& name, int32_t score) {
    return "2000-Feb-21\t" + name + "\t1\t" + std::to_string(score) + "\n";
}

std::string storedTable() {
    std::string text;
    TableFile().readFile("table.dat", text);
    return text;
}

// The table as the high-score screen walks it: "name score" per row.
std::vector<std::string> shownRows() {
    loadHighScores(highScoreTable);
    std::vector<std::string> rows;
    for (auto it = highScoreTable.records.rbegin(); it != highScoreTable.records.rend(); ++it)
        rows.push_back(it->second.name + " " + std::to_string(it->first));
    return rows;
}

// Row i scores highest - i * step: 1000, 100 and 12 rows end at -100, with the tenth at 100. A
// count of 0 leaves a file with no rows. A failed ASSERT leaves only this helper, not the test
// that called it.
void storeScores(int32_t highest, int32_t step, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += row("P" + std::to_string(i), highest - i * step);
    ASSERT_TRUE(TableFile().writeFile("table.dat", text));
}

} // namespace

TEST(RecordTable, ParsesWellFormedLinesAndDropsOthers) {
    TableFile table;
    // A line counts only with exactly three tabs, so the ones with one and four are dropped. The
    // "\r" is stripped, the last line needs no line end, and "12abc" reads as 12.
    table.addRecordsFromText("d1\tAnn\t1\t300\r\n"
                             "two\ttabs\n"
                             "d2\tBob\t1\t200\n"
                             "d3\tfour\ttabs\there\t1\n"
                             "d4\tCid\tx\t12abc\n"
                             "d5\tDee\t1\t-40");
    std::vector<std::string> rows;
    for (auto it = table.records.rbegin(); it != table.records.rend(); ++it)
        rows.push_back(it->second.date + "|" + it->second.name + "|" + it->second.tag + "|" +
                       std::to_string(it->first));
    EXPECT_EQ(rows, (std::vector<std::string>{"d1|Ann|1|300", "d2|Bob|1|200", "d4|Cid|x|12",
                                              "d5|Dee|1|-40"}));
    EXPECT_EQ(table.nameCounts.at("Ann"), 1);
    EXPECT_EQ(table.nameCounts.size(), 4u);
}

TEST(RecordTable, KeepsTenRowsPerNameAndTagInTheFile) {
    TableFile table;
    // Scores rise from 10 to 120, so the best rows come last and the limit has to push out earlier
    // ones: 20 and 10 are missing from the text.
    for (int i = 1; i <= 12; ++i)
        table.addRecordLine("d\tAnn\t1\t" + std::to_string(i * 10));
    table.addRecordLine("d\tAnn\t2\t5");
    table.addRecordLine("d\tBob\t1\t1");
    std::string expected;
    for (int i = 12; i >= 3; --i)
        expected += "d\tAnn\t1\t" + std::to_string(i * 10) + "\n";
    expected += "d\tAnn\t2\t5\nd\tBob\t1\t1\n";
    EXPECT_EQ(table.tableText(), expected);
    EXPECT_EQ(table.records.size(), 14u) << "dropped rows stay in memory";
}

TEST(RecordTable, TheFileHoldsNoMoreRowsThanCanBeRead) {
    TableFile table;
    for (int i = 0; i < 3000; ++i)
        table.addRecordLine("2000-Feb-21\tPlayer number " + std::to_string(i) + "\t1\t" +
                            std::to_string(100000 + i));
    const std::string text = table.tableText();
    EXPECT_LE(table.encode(text).size(), DATA_FILE_MAX_BYTES);
    EXPECT_EQ(text.rfind("2000-Feb-21\tPlayer number 2999\t1\t102999\n", 0), 0u);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(HighScoresTest, ATableThatDoesNotReadIsKeptAsideAndThePlayerToldOnce) {
    storeScores(900, 100, 5);
    std::vector<uint8_t> damaged = bytesOf("table.dat");
    damaged[3] ^= 1;
    writeBytes("table.dat", damaged);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(qualifiesForHighScores(10)); // an empty table takes any score
    addHighScoreRecord("Zed", 50);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bytesOf("table.dat.damaged"), damaged);
    EXPECT_EQ(shownRows(), std::vector<std::string>{"Zed 50"});
    EXPECT_NE(told.find("table.dat.damaged"), std::string::npos) << told;
    EXPECT_EQ(told.find("table.dat.damaged"), told.rfind("table.dat.damaged")) << "told once";

    // Damaged again: the first kept file stays, the second takes the next name.
    writeBytes("table.dat", {1, 2, 3});
    testing::internal::CaptureStderr();
    addHighScoreRecord("Amy", 70);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bytesOf("table.dat.damaged"), damaged);
    EXPECT_EQ(bytesOf("table.dat.damaged2"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(HighScoresTest, ATableThatCannotBeMovedAsideIsNeverWrittenOver) {
    for (int n = 1; n <= 100; ++n)
        writeBytes("table.dat.damaged" + (n == 1 ? std::string() : std::to_string(n)), {0});
    writeBytes("table.dat", {1, 2, 3});
    testing::internal::CaptureStderr();
    addHighScoreRecord("Zed", 50);
    addHighScoreRecord("Amy", 70);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(bytesOf("table.dat"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_NE(told.find("could not be read"), std::string::npos) << told;
    EXPECT_EQ(told.find("could not be read"), told.rfind("could not be read")) << "told once";
    EXPECT_EQ(told.find("could not be kept"), std::string::npos)
        << "nothing saved over it, as told";
    setUserFileFolder(""); // forgets the held file
}

TEST_F(HighScoresTest, AScoreThatCannotBeWrittenIsToldOnceAndTheSettingsOnStandardError) {
    // Tests may run as root, whom no folder refuses: a file in the place of
    // the user's folder stands for a folder that cannot be written.
    writeBytes("taken", {0});
    const std::string taken = folder / "taken";
    struct Case {
        void (*useFolder)(const std::string& taken);
        std::string where;
    } cases[] = {
        {[](const std::string& f) { setUserFileFolder(f); }, taken + "/table.dat"},
        {[](const std::string& f) { setUserFileFolder(f + "/tobrik"); },
         taken + "/tobrik/table.dat"},
        {[](const std::string&) { refuseUserFiles(); }, "no home folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.useFolder(taken);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(addHighScoreRecord("Zed", 50));
        EXPECT_FALSE(addHighScoreRecord("Amy", 70));
        EXPECT_FALSE(saveUserOptions());
        const std::string told = testing::internal::GetCapturedStderr();
        const std::string lost = "The high-score table could not be kept: ";
        EXPECT_NE(told.find(lost), std::string::npos) << told;
        EXPECT_EQ(told.find(lost), told.rfind(lost)) << "told once: " << told;
        EXPECT_NE(told.find(c.where), std::string::npos) << told;
        EXPECT_NE(told.find("tobrik: the settings could not be kept: "), std::string::npos) << told;
    }
    setUserFileFolder("");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(addHighScoreRecord("Zed", 50));
    EXPECT_TRUE(saveUserOptions());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(shownRows(), std::vector<std::string>{"Zed 50"});
}

TEST_F(HighScoresTest, FirstResultAndTheScoreZeroRule) {
    EXPECT_TRUE(qualifiesForHighScores(1));
    EXPECT_FALSE(qualifiesForHighScores(0));
    addHighScoreRecord("A", 500);
    EXPECT_EQ(storedTable(), row("A", 500));
    EXPECT_EQ(shownRows(), std::vector<std::string>{"A 500"});
}

// A full table must be beaten, not equalled: against a tenth score of 100, 100 fails and 101
// passes. Twelve rows still compare with the tenth, not with the lowest, -100. With fewer than ten
// rows even -7 gets in.
TEST_F(HighScoresTest, QualifyingAgainstTheTenBest) {
    struct Case {
        int rows;
        int32_t score;
        bool qualifies;
    };
    // Rows score 1000, 900, ... down by 100.
    const Case cases[] = {{10, 100, false}, {10, 101, true}, {10, 0, false}, {10, -1, false},
                          {10, 5000, true}, {9, 1, true},    {9, -7, true},  {12, 100, false},
                          {12, 101, true},  {0, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, score " << c.score);
        storeScores(1000, 100, c.rows);
        EXPECT_EQ(qualifiesForHighScores(c.score), c.qualifies);
    }
}

TEST_F(HighScoresTest, TwelveResultsUnderOneNameKeepTheTenHighest) {
    for (int i = 1; i <= 12; ++i)
        addHighScoreRecord("Ann", i * 100);
    // Bob's 50 is below Ann's dropped 100 and 200 but stays, because the limit counts rows per
    // name.
    addHighScoreRecord("Bob", 50);
    std::vector<std::string> expected;
    for (int i = 12; i >= 3; --i)
        expected.push_back("Ann " + std::to_string(i * 100));
    expected.push_back("Bob 50");
    EXPECT_EQ(shownRows(), expected);
}

TEST_F(HighScoresTest, EqualScoresListTheLaterFirstAcrossReloads) {
    addHighScoreRecord("first", 700);
    addHighScoreRecord("second", 700);
    addHighScoreRecord("third", 700);
    const std::vector<std::string> expected{"third 700", "second 700", "first 700"};
    EXPECT_EQ(shownRows(), expected);
    // Two more adds store the table again; the three equal scores must come through in the same
    // order.
    addHighScoreRecord("low", 1);
    addHighScoreRecord("lower", -1);
    std::vector<std::string> rows = shownRows();
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3), expected);
}

TEST_F(HighScoresTest, NamesStayOnOneRow) {
    // Tabs part the fields and line ends part the rows, so each such character in a name is stored
    // as a space.
    addHighScoreRecord("a\tb\nc\rd", 10);
    EXPECT_EQ(storedTable(), row("a b c d", 10));
}
