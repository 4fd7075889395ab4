// The 32 levels, each drawn as a text map: one character per cell, seen from
// above as the game's camera sees it. A map's character columns are the
// grid's rows (world x grows to the right) and its lines are the grid's
// columns, the top line being the last column (world z grows upward), which
// is the order of the level file's codes.
#pragma once

#include <string>
#include <vector>

// What a map character stands for.
struct CellKind {
    char symbol;
    int code;            // the cell code written to the level file
    const char* meaning; // for people reading the legend
};

// Every character a map may use.
const std::vector<CellKind>& cellLegend();
// The kind of a map character; null for a character that is not in the legend.
const CellKind* cellKindOf(char symbol);

// Characters with a meaning beyond their cell code.
constexpr char WALL_SYMBOL = '#';      // code 1 with a wall model
constexpr char BIG_BLOCK_SYMBOL = 'W'; // code 1 under a big block; W comes in 2 x 2 squares
constexpr char BLOCK_SYMBOL = 'B';     // code 2 with a block model
constexpr char HERO_SYMBOL = '@';
constexpr char PROPELLER_POST_SYMBOL = '+'; // the far post of a propeller: code 1, no model

struct LevelMap {
    int number;
    std::string title;              // what the level brings in
    std::vector<std::string> lines; // top line first
};

// The maps of levels 1..32, in order.
const std::vector<LevelMap>& levelMaps();

// A map turned into the grid of the level file.
struct LevelGrid {
    int rows = 0, columns = 0;
    std::vector<char> symbols; // row x columns + column
    char symbol(int row, int column) const { return symbols[row * columns + column]; }
    int code(int row, int column) const;
};

// Checks the map's shape and characters; throws std::runtime_error naming the
// level and the fault.
LevelGrid gridOf(const LevelMap& map);
