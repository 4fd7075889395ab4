#include "data/fields.h"
#include "data/table_file.h"

namespace {

constexpr int ROWS_KEPT_PER_NAME = 10;

// Collects the fields of one line: date, name and tag end at the first three
// TABs; what follows the last TAB is the score.
struct LineFields {
    std::string fields[3];
    std::string current;
    int tabs = 0;

    void add(char c) {
        if (c != '\t') {
            current += c;
            return;
        }
        if (tabs < 3) fields[tabs] = std::move(current);
        current.clear();
        ++tabs;
    }
    HighScoreRecord record() const { return {fields[0], fields[1], fields[2]}; }
};

} // namespace

void TableFile::clear() {
    records.clear();
    nameCounts.clear();
}

void TableFile::loadTable(const std::string& fileName) {
    std::string text;
    if (readFile(fileName, text)) addRecordsFromText(text);
}

void TableFile::addRecordsFromText(const std::string& text) {
    LineFields line;
    auto endLine = [&] {
        if (line.tabs == 3) {
            // The file lists equal scores newest first, so each one read goes
            // before those already read: saving again keeps the same order.
            int32_t score = textToInt(line.current);
            records.emplace_hint(records.lower_bound(score), score, line.record());
            ++nameCounts[line.fields[1]];
        }
        line = LineFields();
    };
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            endLine();
        else
            line.add(c);
    }
    if (!text.empty() && text.back() != '\n') endLine();
}

void TableFile::addRecordLine(const std::string& line) {
    LineFields fields;
    for (char c : line)
        fields.add(c);
    records.emplace(textToInt(fields.current), fields.record());
    ++nameCounts[fields.fields[1]];
}

std::string TableFile::tableText() {
    for (auto& entry : nameCounts)
        entry.second = 0;
    std::string text;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const HighScoreRecord& record = it->second;
        if (++nameCounts[record.name + record.tag] > ROWS_KEPT_PER_NAME) continue;
        std::string row = record.date + '\t' + record.name + '\t' + record.tag + '\t' +
                          std::to_string(it->first) + '\n';
        // The cipher adds at most 12 bytes; the lowest rows give way.
        if (text.size() + row.size() + 12 > DATA_FILE_MAX_BYTES) break;
        text += row;
    }
    return text;
}

bool TableFile::saveTable(const std::string& fileName) {
    return writeFile(fileName, tableText());
}
