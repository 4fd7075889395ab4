// .x mesh files read into one triangle mesh with its materials.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/d3d8.h"

namespace gpu {

// The loader's vertex: D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1.
struct XVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(XVertex) == 32);

struct XMaterial {
    D3DMATERIAL8 material{};
    // The texture file as the loader hands it out (none when null):
    // backslashes as written; a name that is absolute or climbs with ".." is
    // cut to its base name. Every reference to a named material shares it.
    std::shared_ptr<const std::string> texture;

    const std::string& textureName() const;
};

struct XMesh {
    std::vector<XVertex> vertices;
    std::vector<uint32_t> indices;    // three per triangle
    std::vector<uint32_t> attributes; // material of each triangle
    std::vector<XMaterial> materials;
};

// Reads every Mesh of the file, each moved by the transforms of the frames
// around it, into one mesh; their material lists follow one another.
// Polygons become fans; a vertex that meets different normals in different
// faces is split. A mesh without a material list gets one white material.
// Counts and indices are checked against the data: false (with a reason in
// `error`) for a file that breaks them, has no faces or cannot be read.
bool parseXFile(const uint8_t* data, size_t size, XMesh& out, std::string& error);

} // namespace gpu
