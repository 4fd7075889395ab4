#include "world/level_text.h"

#include <algorithm>
#include <string>

#include "gfx/token_reader.h"

using namespace level_format;

bool parseLevelGrid(TokenReader& reader, LevelGrid& out) {
    out = LevelGrid{};
    int32_t rows = 0, columns = 0;
    // The size is checked before a cell is written, as a larger one would index outside codes.
    if (!reader.readInt(rows) || !reader.readInt(columns) || !isValidGridSize(rows, columns))
        return false;
    for (int index = 0; index < rows * columns; ++index) {
        int row, column;
        gridCellOfToken(index, rows, columns, row, column);
        if (!reader.readInt(out.codes[row][column])) return false;
    }
    // Set last, so after a failure rows and columns are 0 even if some codes were filled in.
    out.rows = rows;
    out.columns = columns;
    return true;
}

namespace {
// False when the text ends inside the record or a token is not what it needs.
bool readPlacement(TokenReader& reader, bool flipBook, Placement& out) {
    std::string name, endWord;
    float f[PLACEMENT_NUMBERS];
    if (!reader.readWord(name)) return false;
    for (float& value : f)
        if (!reader.readFloat(value)) return false;
    if (!reader.readWord(endWord)) return false;
    for (int i = 0; i < 3; ++i)
        f[i] = std::clamp(f[i], -PLACEMENT_POSITION_LIMIT, PLACEMENT_POSITION_LIMIT);
    out = placementFromNumbers(name, f, flipBook);
    return true;
}
} // namespace

std::vector<Placement> parsePlacements(TokenReader& reader, bool flipBook) {
    std::vector<Placement> records;
    Placement record;
    // readPlacement writes record only after its last token is read, so a partial record is never
    // added.
    while (reader.hasMore() && readPlacement(reader, flipBook, record))
        records.push_back(record);
    return records;
}

std::vector<SoftLightRecord> parseSoftLights(TokenReader& reader) {
    std::vector<SoftLightRecord> records;
    while (reader.hasMore()) {
        std::string word;
        SoftLightRecord r;
        if (!reader.readWord(word) || !reader.readFloat(r.x) || !reader.readFloat(r.y) ||
            !reader.readFloat(r.z) || !reader.readFloat(r.red) || !reader.readFloat(r.green) ||
            !reader.readFloat(r.blue) || !reader.readFloat(r.range))
            break; // a record cut short adds nothing
        records.push_back(r);
    }
    return records;
}

void applyTuningBounds(float table[TUNING_ENTRIES]) {
    for (int entry = 0; entry < TUNING_ENTRIES; ++entry) {
        const TuningBounds bounds = tuningBounds(entry);
        const float least = bounds.minimum > 0 ? bounds.minimum : -bounds.maximum;
        table[entry] = std::clamp(table[entry], least, bounds.maximum);
    }
}

void parseTuningTable(TokenReader& reader, float table[TUNING_ENTRIES]) {
    std::fill(table, table + TUNING_ENTRIES, 0.0f);
    for (int pair = 0; pair < TUNING_ENTRIES; ++pair) {
        std::string label;
        float value;
        if (!reader.readWord(label) || !reader.readFloat(value)) break;
        table[tuningEntryOfPair(pair)] = value;
    }
    applyTuningBounds(table);
}
