// The levels' files: for every level the grid, the placement lists of walls,
// blocks, big blocks and flip-book meshes, the floor mesh with its light map
// and light-map mesh, and the invisible wall; and the two files every level
// shares, the tuning table and the soft lights.
#pragma once

#include "tree.h"

// cfg/, xfiles/ and textures/ files of the 32 levels (needs the wall, block
// and flip-book meshes of writeMeshes and writeFlipBook).
void writeLevels(DataTree& tree);
