// The mesh object behind ID3DXMesh: vertices, 16-bit indices and one
// attribute id per face kept in memory, drawn through the device.
#pragma once

#include <cstddef>

#include "platform/gpu/d3dx8.h"

namespace gpu {

// A zero-filled block of `size` bytes.
ID3DXBuffer* createBuffer(size_t size);

// For each edge of each face (three per face), the first other face that
// shares both of its vertices, or 0xffffffff.
void computeAdjacency(const WORD* indices, DWORD faceCount, DWORD* adjacency);

} // namespace gpu
