// The monsters' way through the maze: a breadth-first search over the cell
// codes limited to 20 rings. The search, the walk along its path and the
// re-planning around other monsters are operations of Monster (monsters.h).
#pragma once

#include <cstdint>

// Rings of one search.
constexpr int PATH_RING_LIMIT = 20;
// Entries of a monster's path; also the room of each frontier of a search.
constexpr int PATH_CAPACITY = 5000;

struct PathCell {
    uint8_t row = 0, column = 0;
};
