// Text .x mesh files. The mesh loader swaps y and z of every position and the
// first two indices of every triangle, so the file holds the shape with y and
// z exchanged and each triangle's first two corners swapped: loaded, it is the
// shape as built, facing outward.
#pragma once

#include <string>

#include "geometry.h"

std::string encodeXText(const Geometry& g);
