// Consecutive draws made with the same state, waiting to be drawn as one GL
// draw: vertices (and indices, made to count from the first vertex) are
// copied in order; strips and fans are unfolded into one indexed triangle
// list, line strips keep one range each. Small draws that differ only in
// their world transform are joined too, their vertices moved into world
// space (`inWorld`); they are then drawn with the view alone. Which draws
// share their state is the device's to say. Only the files of platform/gpu
// include this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gpu/d3d8.h"
#include "platform/gpu/gl.h"

namespace gpu {

constexpr D3DMATRIX IDENTITY_MATRIX = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
// Bit for bit.
bool sameMatrix(const D3DMATRIX& a, const D3DMATRIX& b);
bool isIdentity(const D3DMATRIX& m);

class DrawJoiner {
  public:
    // Flat shading takes a triangle's first corner (else its last).
    void setFirstVertexProvokes(bool first) { firstVertexProvokes_ = first; }

    bool empty() const { return count_ == 0; }
    // Whether a draw may wait with the draws waiting now, state aside.
    bool joins(D3DPRIMITIVETYPE type, DWORD fvf, UINT stride, bool indexed, UINT vertexCount) const;
    // A draw of `elements` vertices (or indices into `vertexCount` vertices)
    // joins the waiting ones, or starts anew when none wait.
    void add(D3DPRIMITIVETYPE type, DWORD fvf, UINT elements, const BYTE* vertices, UINT stride,
             UINT vertexCount, const uint16_t* indices);
    // The waiting vertices from `first` on move into world space: positions
    // become p * world and normals n * (world's inverse, transposed), as
    // Direct3D transforms them; from now on the batch is drawn in world space.
    void moveIntoWorld(UINT first, const D3DMATRIX& world);

    // How many draws wait, and whether they are triangles.
    int draws() const { return count_; }
    bool drawsTriangles() const { return type_ == D3DPT_TRIANGLELIST; }
    bool inWorld() const { return inWorld_; }
    DWORD fvf() const { return fvf_; }
    UINT stride() const { return stride_; }
    UINT vertexCount() const { return vertexCount_; }
    const BYTE* vertices() const { return vertices_.data(); }
    // Of triangles: their corners, three a triangle, when drawn by index.
    const std::vector<uint32_t>& indices() const { return indices_; }

    // The GL draw of what waits, with its arrays bound; nothing waits after
    // it. The same draw may be made again until the next add.
    void draw();
    // Nothing waits, drawn or not.
    void drop() { count_ = 0; }

  private:
    template <typename Corner>
    void unfoldTriangles(D3DPRIMITIVETYPE type, UINT elements, Corner corner);

    bool firstVertexProvokes_ = false;
    int count_ = 0; // draws joined; 0 when nothing waits
    D3DPRIMITIVETYPE type_ = D3DPT_TRIANGLELIST;
    DWORD fvf_ = 0;
    UINT stride_ = 0;
    bool indexed_ = false;
    bool inWorld_ = false;
    UINT vertexCount_ = 0;
    std::vector<BYTE> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<GLint> firsts_;  // strips and fans: first vertex or index of each
    std::vector<GLsizei> sizes_; // and its count
    std::vector<const void*> rangeStarts_;
};

} // namespace gpu
