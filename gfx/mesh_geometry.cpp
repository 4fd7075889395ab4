#include "gfx/mesh_geometry.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "base/helpers.h"

namespace {

// Exact position equality as a hash key (0 and -0 are the same position).
struct PositionKey {
    float x, y, z;
    bool operator==(const PositionKey& k) const { return x == k.x && y == k.y && z == k.z; }
};

// Adding 0 turns -0 into +0. The two compare equal but differ in their bits, and the hash reads
// the bits, so without this equal positions could land in different buckets.
PositionKey keyOf(const Vec3& p) {
    return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
}

size_t hashFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        // Each axis has its own multiplier, so swapping coordinates, as in (1, 2, 3) and (3, 2,
        // 1), normally changes the hash. Overflow simply wraps, as the arithmetic is unsigned.
        return hashFloat(k.x) * 73856093u ^ hashFloat(k.y) * 19349663u ^ hashFloat(k.z) * 83492791u;
    }
};

struct FaceKey {
    PositionKey corners[3];
    // Corners are compared in order, so a face (a, b, c) does not match (b, c, a).
    bool operator==(const FaceKey& k) const {
        return corners[0] == k.corners[0] && corners[1] == k.corners[1] &&
               corners[2] == k.corners[2];
    }
};

struct FaceHash {
    size_t operator()(const FaceKey& k) const {
        PositionHash h;
        return h(k.corners[0]) ^ h(k.corners[1]) * 31 ^ h(k.corners[2]) * 1031;
    }
};

} // namespace

int32_t alphaModeForTexture(const std::string& textureName) {
    if (textureName.empty()) return 0;
    // The last character of the whole name counts, extension included: "fence.tga" gives 1 and
    // "wall.bmp" gives 0.
    char last = textureName.back();
    return last == 'a' || last == 'A' ? 1 : 0;
}

void swapMeshAxes(MeshVertex* vertices, size_t vertexCount, uint16_t* indices, size_t faceCount) {
    for (size_t i = 0; i < vertexCount; ++i)
        std::swap(vertices[i].position.y, vertices[i].position.z);
    // Exchanging two axes mirrors the shape and would turn front faces into back faces; a triangle
    // 0, 1, 2 becomes 1, 0, 2 to undo that. Normals are not changed here, so they have to be
    // computed afterwards.
    for (size_t f = 0; f < faceCount; ++f)
        std::swap(indices[3 * f], indices[3 * f + 1]);
}

void smoothNormals(MeshVertex* vertices, size_t vertexCount) {
    struct Group {
        Vec3 sum;
        int count = 0;
    };
    std::unordered_map<PositionKey, Group, PositionHash> groups;
    for (size_t i = 0; i < vertexCount; ++i) {
        Group& g = groups[keyOf(vertices[i].position)];
        g.sum += vertices[i].normal;
        ++g.count;
    }
    // A second pass is needed because a group's sum is complete only after every vertex was seen.
    // The result is the plain mean, not rescaled: (1, 0, 0) and (0, 1, 0) give (0.5, 0.5, 0).
    for (size_t i = 0; i < vertexCount; ++i) {
        const Group& g = groups[keyOf(vertices[i].position)];
        vertices[i].normal = g.sum / static_cast<float>(g.count);
    }
}

MeshExtent measureExtent(const MeshVertex* vertices, size_t vertexCount, const Vec3& scale,
                         const Vec3& origin) {
    MeshExtent e;
    // The extremes start inverted so that the first vertex replaces them. With no vertices they
    // stay that way, with min above max.
    e.max.set(-999999, -999999, -999999);
    e.min.set(999999, 999999, 999999);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vec3& p = vertices[i].position;
        Vec3 s(p.x * scale.x - origin.x, p.y * scale.y - origin.y, p.z * scale.z - origin.z);
        e.max.set(std::max(e.max.x, s.x), std::max(e.max.y, s.y), std::max(e.max.z, s.z));
        e.min.set(std::min(e.min.x, s.x), std::min(e.min.y, s.y), std::min(e.min.z, s.z));
    }
    // Truncated toward zero as a whole number, without the int cast's
    // limit: a coordinate past 2^31 still counts in full.
    auto axis = [](float lo, float hi) {
        return std::max(std::abs(std::trunc(lo)), std::abs(std::trunc(hi)));
    };
    // The radius is measured from the origin, not from the middle of the box. For x from -2.7 to
    // 1.9 the axis counts 2; with 3 and 6 on the other axes the radius is 7.
    e.radius =
        Vec3(axis(e.min.x, e.max.x), axis(e.min.y, e.max.y), axis(e.min.z, e.max.z)).length();
    return e;
}

void toWorldSpace(const MeshVertex* vertices, size_t vertexCount, const Vec3& scale,
                  const ObjectFrame& frame, std::vector<MeshVertex>& out) {
    ObjectFrame turn = frame;
    // The position is cleared on a copy, so the matrix carries only the turn and the caller's
    // frame is left alone; the position is added once per vertex below.
    turn.position.clear();
    turn.alignToDefault();
    out.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        Vec3 p = vertices[i].position;
        p.scaleComponents(scale.x, scale.y, scale.z);
        // Copies the whole vertex first, so the normal stays in mesh space and only the position
        // is replaced.
        out[i] = vertices[i];
        out[i].position = Matrix4d::transformPoint(turn.orientationMatrix, p) + frame.position;
    }
}

bool nearestSegmentHit(const Vec3& reference, const MeshVertex* vertices, const uint16_t* indices,
                       size_t faceCount, const Vec3& start, const Vec3& end, Vec3& hit) {
    float nearest = 100000000.0f;
    bool found = false;
    for (size_t f = 0; f < faceCount; ++f) {
        const Vec3& a = vertices[indices[3 * f]].position;
        const Vec3& b = vertices[indices[3 * f + 1]].position;
        const Vec3& c = vertices[indices[3 * f + 2]].position;
        Vec3 p;
        if (!intersectSegmentPlane(start, end, a, b, c, p) || !isPointInTriangle(p, a, b, c))
            continue;
        float d = distance(reference, p);
        // The strict comparison keeps the earlier face on a tie. Crossings 100000000 or more from
        // `reference` are not reported, and `hit` is written only when a nearer one is found.
        if (d < nearest) {
            nearest = d;
            hit = p;
            found = true;
        }
    }
    return found;
}

void bakeVertexColours(const MeshVertex* meshVertices, const std::vector<MeshVertex>& world,
                       const uint16_t* indices, size_t faceCount, const SoftLight& light,
                       std::vector<ColouredVertex>& out) {
    // The normals of the triangles around each world position, in face order.
    struct Around {
        Vec3 sum;
        int count = 0;
    };
    std::unordered_map<PositionKey, Around, PositionHash> around;
    for (size_t f = 0; f < faceCount; ++f) {
        const Vec3& a = world[indices[3 * f]].position;
        const Vec3& b = world[indices[3 * f + 1]].position;
        const Vec3& c = world[indices[3 * f + 2]].position;
        Vec3 n = triangleNormal(a, b, c);
        // Grouping by position rather than index lets vertices split at a texture seam share one
        // normal, so the shading shows no edge there.
        PositionKey keys[3] = {keyOf(a), keyOf(b), keyOf(c)};
        for (int k = 0; k < 3; ++k) {
            bool repeated = false; // a triangle counts once per position
            for (int j = 0; j < k; ++j)
                repeated = repeated || keys[j] == keys[k];
            // In a triangle with corners a, a, b the normal is added to a once, not twice.
            if (repeated) continue;
            Around& g = around[keys[k]];
            g.sum += n;
            ++g.count;
        }
    }
    out.resize(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        Vec3 normal;
        auto it = around.find(keyOf(world[i].position));
        if (it != around.end()) normal = it->second.sum / static_cast<float>(it->second.count);
        // Shading starts from white and shadeVertex changes the three values in place.
        float rgb[3] = {255, 255, 255};
        light.shadeVertex(world[i].position, rgb, normal);
        const MeshVertex& m = meshVertices[i];
        // Light is computed at the world position, but the mesh position is stored, because
        // drawing applies the world transform again. This needs `world` in the same order and
        // number as the mesh vertices.
        out[i] = {m.position.x, m.position.y, m.position.z, packColour(rgb[0], rgb[1], rgb[2], 255),
                  m.u,          m.v};
    }
}

void matchFaceCoordinates(const std::vector<Vec3>& faces, const std::vector<Vec3>& source,
                          const std::vector<TexCoord>& sourceCoords, std::vector<TexCoord>& out) {
    std::unordered_map<FaceKey, size_t, FaceHash> sourceFaces; // the last face wins
    // Writing f + 2 < size skips an incomplete last face and, unlike size - 2, cannot wrap around
    // when the list is empty. The stored value is the index of the face's first corner, so
    // sourceCoords must be as long as source.
    for (size_t f = 0; f + 2 < source.size(); f += 3)
        sourceFaces[{keyOf(source[f]), keyOf(source[f + 1]), keyOf(source[f + 2])}] = f;
    out.assign(faces.size(), TexCoord{0, 0});
    for (size_t f = 0; f + 2 < faces.size(); f += 3) {
        auto it = sourceFaces.find({keyOf(faces[f]), keyOf(faces[f + 1]), keyOf(faces[f + 2])});
        if (it == sourceFaces.end()) continue;
        for (size_t k = 0; k < 3; ++k)
            out[f + k] = sourceCoords[it->second + k];
    }
}

void groupFacesByRange(const std::vector<D3DXATTRIBUTERANGE>& ranges, DWORD faceCount,
                       std::vector<uint32_t>& faceSubset,
                       std::vector<std::vector<uint32_t>>& visibleFaces) {
    faceSubset.assign(faceCount, 0);
    visibleFaces.assign(ranges.size(), {});
    for (DWORD f = 0; f < faceCount; ++f) {
        for (size_t r = 0; r < ranges.size(); ++r) {
            // The end is exclusive: FaceStart 4 with FaceCount 3 holds faces 4, 5 and 6. The first
            // matching range wins.
            if (ranges[r].FaceStart <= f && f < ranges[r].FaceStart + ranges[r].FaceCount) {
                faceSubset[f] = static_cast<uint32_t>(r);
                break;
            }
        }
        // A face outside every range keeps subset 0 and so joins the first list. With no ranges
        // there is no list to append to, hence the check.
        if (!visibleFaces.empty()) visibleFaces[faceSubset[f]].push_back(f);
    }
}
