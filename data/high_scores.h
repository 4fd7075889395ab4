// The high-score table kept in "table.dat".
#pragma once

#include <cstdint>
#include <string>

#include "data/table_file.h"

// The table the high-score screen shows; reloaded by whoever shows or changes it.
extern TableFile highScoreTable;

// Empties the table and adds the records of "table.dat" among the user's
// files (readUserFile: one that does not read is moved aside).
void loadHighScores(TableFile& table);

// Reloads `highScoreTable` from "table.dat", adds the score under `name`
// and writes the file back. TAB, CR and LF in the name become spaces. False
// when the file could not be written; the player is then told (once).
bool addHighScoreRecord(const std::string& name, int32_t score);

// Whether a final score enters the ten best of "table.dat": never for 0;
// always while the table has fewer than ten rows; otherwise when it beats the
// tenth best.
bool qualifiesForHighScores(int32_t score);
