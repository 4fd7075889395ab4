// The level files' texts read into plain records (layouts in
// world/level_format.h). No file access and no game state: the World readers
// open the files and build objects from these; the fuzz targets call them on
// any text.
#pragma once

#include <cstdint>
#include <vector>

#include "world/level_format.h"

class TokenReader;

struct LevelGrid {
    int32_t rows = 0, columns = 0;
    int32_t codes[GRID_SIZE][GRID_SIZE] = {}; // [row][column]; 0 outside the size
};

// False when the size is outside 1..60 or fewer than rows x columns codes
// can be read.
bool parseLevelGrid(TokenReader& reader, LevelGrid& out);
// Every whole record in order; one cut short or with a bad token ends the list.
// Positions are held within level_format::PLACEMENT_POSITION_LIMIT.
std::vector<level_format::Placement> parsePlacements(TokenReader& reader, bool flipBook);
std::vector<level_format::SoftLightRecord> parseSoftLights(TokenReader& reader);
// All entries 0, then the pairs read (up to the first bad token) into their
// entries, then the bounds of level_format::tuningBounds.
void parseTuningTable(TokenReader& reader, float table[level_format::TUNING_ENTRIES]);
// The bounds alone, for a table read from no file.
void applyTuningBounds(float table[level_format::TUNING_ENTRIES]);
