#include "data/high_scores.h"

namespace {

const char* const tableFileName = "table.dat";
const char* const addedRowDate = "2000-Feb-21";
const char* const addedRowTag = "1";
constexpr int tableRows = 10;

} // namespace

TableFile highScoreTable;

void addHighScoreRecord(const std::string& name, int32_t score) {
    std::string oneLineName = name;
    for (char& c : oneLineName)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';

    highScoreTable.clear();
    highScoreTable.loadTable(tableFileName);
    highScoreTable.addRecordLine(std::string(addedRowDate) + '\t' + oneLineName + '\t' +
                                 addedRowTag + '\t' + std::to_string(score));
    highScoreTable.saveTable(tableFileName);
}

bool qualifiesForHighScores(int32_t score) {
    if (score == 0) return false;
    TableFile table;
    table.loadTable(tableFileName);
    int walked = 0;
    for (auto it = table.records.rbegin(); it != table.records.rend() && walked < tableRows;
         ++it, ++walked)
        if (it->first < score) return true;
    return walked < tableRows;
}
