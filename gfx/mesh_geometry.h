// The arithmetic of meshes on plain vertex and index arrays: the axis
// change of loading, normal smoothing, bounds, world-space copies, segment
// hits, soft-light baking, the matching of faces between two meshes and the
// grouping of faces by material.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/object_frame.h"
#include "gfx/soft_light.h"
#include "gfx/vertex_formats.h"
#include "platform/gpu/d3dx8.h"

// 1 (alpha-tested) when a texture name ends in 'a' or 'A', else 0.
int32_t alphaModeForTexture(const std::string& textureName);

// Exchanges y and z of every position and the first two indices of every
// triangle (reversing the winding).
void swapMeshAxes(MeshVertex* vertices, size_t vertexCount, uint16_t* indices, size_t faceCount);

// Every vertex of a group whose positions are exactly equal gets the group's
// average normal.
void smoothNormals(MeshVertex* vertices, size_t vertexCount);

struct MeshExtent {
    Vec3 min, max;
    float radius = 0;
};
// Per-axis extremes of the positions times `scale`, less `origin`, and the
// radius from the larger truncated extreme of each axis.
MeshExtent measureExtent(const MeshVertex* vertices, size_t vertexCount, const Vec3& scale,
                         const Vec3& origin);

// Positions scaled, turned by the frame's axes and moved to its position;
// normals and texture coordinates copied.
void toWorldSpace(const MeshVertex* vertices, size_t vertexCount, const Vec3& scale,
                  const ObjectFrame& frame, std::vector<MeshVertex>& out);

// The crossing of the segment start..end with a triangle that lies nearest
// to `reference`; false and `hit` unchanged when it crosses none.
bool nearestSegmentHit(const Vec3& reference, const MeshVertex* vertices, const uint16_t* indices,
                       size_t faceCount, const Vec3& start, const Vec3& end, Vec3& hit);

// One vertex per mesh vertex: the mesh-space position and texture
// coordinates, white shaded by the light at the world position with the
// averaged normal of the triangles that touch that position.
void bakeVertexColours(const MeshVertex* meshVertices, const std::vector<MeshVertex>& world,
                       const uint16_t* indices, size_t faceCount, const SoftLight& light,
                       std::vector<ColouredVertex>& out);

// Texture coordinates for the corners of `faces` (three positions per face)
// from the last face of `source` whose corners are the same positions in the
// same order; (0, 0) for a face without a match.
using TexCoord = std::array<float, 2>;
void matchFaceCoordinates(const std::vector<Vec3>& faces, const std::vector<Vec3>& source,
                          const std::vector<TexCoord>& sourceCoords, std::vector<TexCoord>& out);

// faceSubset[f] = the range holding face f (0 when none); each face appended
// in ascending order to the list of its range.
void groupFacesByRange(const std::vector<D3DXATTRIBUTERANGE>& ranges, DWORD faceCount,
                       std::vector<uint32_t>& faceSubset,
                       std::vector<std::vector<uint32_t>>& visibleFaces);
