/*
 * Gathers the vertices and corners of several draws in shared arrays and sends them to GL as one
 * call. A caller asks `joins`, copies a draw in with `add`, may pass the vertex count from before
 * that `add` to `moveIntoWorld`, and ends with `draw` or `drop`. `count_` alone says whether
 * anything waits: the arrays outlive `draw` and are cleared by the next `add` that finds it at 0.
 */
#include "platform/gpu/draw_joiner.h"

#include <algorithm>
#include <cstring>

#include "platform/gpu/d3dx8.h"
#include "platform/gpu/device_internal.h"

namespace gpu {

namespace {

GLenum primitiveMode(D3DPRIMITIVETYPE type) {
    switch (type) {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    default:
        return GL_TRIANGLE_FAN;
    }
}

// Line strips cannot be joined end to end; they keep a range each.
bool drawnInRanges(D3DPRIMITIVETYPE type) {
    return type == D3DPT_LINESTRIP;
}

bool isTriangles(D3DPRIMITIVETYPE type) {
    return type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN;
}

// Triangles of every kind wait as one indexed list.
D3DPRIMITIVETYPE waitingType(D3DPRIMITIVETYPE type) {
    return isTriangles(type) ? D3DPT_TRIANGLELIST : type;
}

// Draws joined beyond this many vertices are drawn first.
constexpr UINT MAX_PENDING_VERTICES = 1u << 20;

} // namespace

// Compares bytes, so 0.0 and -0.0 differ. An identity holding a -0.0 just takes the full transform
// in `moveIntoWorld`.
bool sameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool isIdentity(const D3DMATRIX& m) {
    return sameMatrix(m, IDENTITY_MATRIX);
}

// Tests the type and indexing the draw would have once stored, so an unindexed fan can join a
// waiting triangle list. The vertex limit applies only here: `add` still starts a batch with a
// larger draw.
bool DrawJoiner::joins(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride, bool indexed,
                       UINT vertexCount) const {
    return count_ > 0 && type_ == waitingType(type) && fvf_ == fvf && stride_ == stride &&
           indexed_ == (indexed || isTriangles(type)) &&
           vertexCount_ + vertexCount <= MAX_PENDING_VERTICES;
}

void DrawJoiner::add(D3DPRIMITIVETYPE type, DWORD fvf, UINT elements, const BYTE* vertices,
                     UINT stride, UINT vertexCount, const uint16_t* indices) {
    if (count_ == 0) {
        type_ = waitingType(type);
        fvf_ = fvf;
        stride_ = stride;
        // Must agree with the test in `joins`, or indexed and unindexed draws would mix in one
        // batch.
        indexed_ = indices != nullptr || isTriangles(type);
        inWorld_ = false;
        vertexCount_ = 0;
        vertices_.clear();
        indices_.clear();
        firsts_.clear();
        sizes_.clear();
    }
    // Indexed draws copy only the vertices from their lowest index to their highest.
    UINT low = 0;
    // With `vertexCount` 13 and indices 10, 12, 11, `low` becomes 10 and three vertices are
    // copied; at `base` 40 the stored corners are 40, 42, 41. With no elements, `low` stays at
    // `vertexCount` and nothing is copied.
    if (indices) {
        low = vertexCount;
        for (UINT i = 0; i < elements; ++i)
            low = std::min<UINT>(low, indices[i]);
        vertexCount -= low;
    }
    UINT base = vertexCount_;
    const BYTE* from = vertices + size_t(low) * stride;
    vertices_.insert(vertices_.end(), from, from + size_t(vertexCount) * stride);
    auto corner = [&](UINT i) { return base + (indices ? indices[i] - low : i); };
    // Recorded before this draw's indices are appended, while the size of `indices_` is still the
    // place where its range starts.
    if (drawnInRanges(type)) {
        firsts_.push_back(GLint(indices ? indices_.size() : base));
        sizes_.push_back(GLsizei(elements));
    }
    if (type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN) {
        unfoldTriangles(type, elements, corner);
    } else if (indexed_) {
        for (UINT i = 0; i < elements; ++i)
            indices_.push_back(corner(i));
    }
    vertexCount_ += vertexCount;
    ++count_;
}

// Strip and fan triangles in order, each with its corners in the order GL
// takes them from a strip or fan, so that every triangle faces the same way
// and has the same first (or last) corner for flat shading.
template <typename Corner>
void DrawJoiner::unfoldTriangles(D3DPRIMITIVETYPE type, UINT elements, Corner corner) {
    // Written as `t + 2 < elements` because `elements - 2` would wrap for fewer than two elements.
    // Five elements give three triangles.
    for (UINT t = 0; t + 2 < elements; ++t) {
        UINT odd = t & 1;
        UINT a, b, c;
        if (type == D3DPT_TRIANGLEFAN) {
            // Both orders are rotations of the same triangle: for t = 0, corners 1, 2, 0 or 0, 1,
            // 2. Only the corner used for flat shading moves.
            if (firstVertexProvokes_)
                a = t + 1, b = t + 2, c = 0;
            else
                a = 0, b = t + 1, c = t + 2;
        } else if (firstVertexProvokes_) {
            // Odd triangles swap two corners to keep their facing, but never the provoking one: t
            // = 1 gives 1, 3, 2 here and 2, 1, 3 in the branch below.
            a = t, b = t + 1 + odd, c = t + 2 - odd;
        } else {
            a = t + odd, b = t + 1 - odd, c = t + 2;
        }
        indices_.push_back(corner(a));
        indices_.push_back(corner(b));
        indices_.push_back(corner(c));
    }
}

// Expects the position as the first three floats of a vertex. Run it once for each vertex, since a
// second run would transform it again. The flag is set even for an identity world, whose vertices
// already lie in world space.
void DrawJoiner::moveIntoWorld(UINT first, const D3DMATRIX& w) {
    inWorld_ = true;
    if (isIdentity(w)) return;
    VertexLayout layout = vertexLayout(fvf_);
    D3DXMATRIX inverse, world(w);
    D3DXMatrixInverse(&inverse, nullptr, &world);
    // Each result below is the normal times a row of the inverse, which applies the transpose
    // without building it. A world that doubles x takes position x 3 to 6 but normal (1, 0, 0) to
    // (0.5, 0, 0); the length is not restored.
    const float(&n)[4][4] = inverse.m;
    for (UINT i = first; i < vertexCount_; ++i) {
        BYTE* v = vertices_.data() + size_t(i) * stride_;
        float p[3];
        // Copied out because vertex bytes need not be aligned for floats, and because all three
        // results need the old values.
        std::memcpy(p, v, sizeof p);
        const float moved[3] = {p[0] * w._11 + p[1] * w._21 + p[2] * w._31 + w._41,
                                p[0] * w._12 + p[1] * w._22 + p[2] * w._32 + w._42,
                                p[0] * w._13 + p[1] * w._23 + p[2] * w._33 + w._43};
        std::memcpy(v, moved, sizeof moved);
        if (layout.normal < 0) continue;
        std::memcpy(p, v + layout.normal, sizeof p);
        const float turned[3] = {p[0] * n[0][0] + p[1] * n[0][1] + p[2] * n[0][2],
                                 p[0] * n[1][0] + p[1] * n[1][1] + p[2] * n[1][2],
                                 p[0] * n[2][0] + p[1] * n[2][1] + p[2] * n[2][2]};
        std::memcpy(v + layout.normal, turned, sizeof turned);
    }
}

void DrawJoiner::draw() {
    // Only the count is reset; the type, arrays and ranges stay for a repeated draw.
    count_ = 0;
    GLenum mode = primitiveMode(type_);
    if (!drawnInRanges(type_)) {
        // The range spares the driver a search of the indices.
        if (indexed_)
            glDrawRangeElements(mode, 0, vertexCount_ - 1, GLsizei(indices_.size()),
                                GL_UNSIGNED_INT, indices_.data());
        else
            glDrawArrays(mode, 0, GLsizei(vertexCount_));
    } else if (indexed_) {
        // Offsets become pointers only now, because `indices_` may have moved in memory while it
        // grew.
        rangeStarts_.clear();
        for (GLint first : firsts_)
            rangeStarts_.push_back(indices_.data() + first);
        glMultiDrawElements(mode, sizes_.data(), GL_UNSIGNED_INT, rangeStarts_.data(),
                            GLsizei(sizes_.size()));
    } else {
        glMultiDrawArrays(mode, firsts_.data(), sizes_.data(), GLsizei(sizes_.size()));
    }
}

} // namespace gpu
