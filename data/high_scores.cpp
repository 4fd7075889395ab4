/*
 * Adds a score by rereading the file into the shared table, adding one row and writing everything
 * back. An unreadable file counts as an empty table. The qualifying test fills a table of its own.
 */
#include "data/high_scores.h"

#include "data/user_files.h"

namespace {

const char* const TABLE_FILE_NAME = "table.dat";
const char* const ADDED_ROW_DATE = "2000-Feb-21";
const char* const ADDED_ROW_TAG = "1";
constexpr int TABLE_ROWS = 10;

} // namespace

TableFile highScoreTable;

void loadHighScores(TableFile& table) {
    table.clear();
    std::string text;
    if (readUserFile(TABLE_FILE_NAME, text)) table.addRecordsFromText(text);
}

bool addHighScoreRecord(const std::string& name, int32_t score) {
    std::string oneLineName = name;
    // A TAB would end the name early and push its rest into the tag; a line break would split the
    // saved row when it is read back.
    for (char& c : oneLineName)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';

    loadHighScores(highScoreTable);
    highScoreTable.addRecordLine(std::string(ADDED_ROW_DATE) + '\t' + oneLineName + '\t' +
                                 ADDED_ROW_TAG + '\t' + std::to_string(score));
    if (highScoreTable.saveTable(userFilePathForWriting(TABLE_FILE_NAME))) return true;
    tellUnwrittenUserFile(TABLE_FILE_NAME, "The high-score table");
    return false;
}

bool qualifiesForHighScores(int32_t score) {
    if (score == 0) return false;
    TableFile table;
    loadHighScores(table);
    int walked = 0;
    // The comparison is strict: with ten rows and a lowest of 500, 500 fails and 501 enters.
    for (auto it = table.records.rbegin(); it != table.records.rend() && walked < TABLE_ROWS;
         ++it, ++walked)
        if (it->first < score) return true;
    return walked < TABLE_ROWS;
}
