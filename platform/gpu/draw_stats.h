// What a device has sent to GL since it was made, for tests and benchmarks;
// not part of the Direct3D shape.
#pragma once

#include <cstdint>

#include "platform/gpu/d3d8.h"

namespace gpu {

struct DrawStats {
    uint64_t glDraws = 0;      // GL draw calls: joined draws count once
    uint64_t stateApplied = 0; // groups of GL state and texture stages set
    uint64_t copiedQuads = 0;  // quads drawn from a copy of their texture read or picture
};

// False when the device is not one of this platform's. Draws still waiting
// to be joined are drawn first.
bool drawStats(IDirect3DDevice8* device, DrawStats& stats);

} // namespace gpu
