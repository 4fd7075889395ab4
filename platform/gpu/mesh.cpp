/*
 * Keeps a triangle mesh in plain memory and draws it by handing that memory to the device.
 * D3DXCreateMeshFVF checks the sizes and builds the object; callers then fill vertices, indices
 * and attributes through the lock methods, which give out pointers into the mesh's own arrays.
 * OptimizeInplace with the attribute sort groups the faces and records one range per attribute,
 * and DrawSubset uses those ranges when they exist or else searches the attributes for runs.
 * D3DXComputeNormals works from outside, through the same locks, and needs positions and indices
 * in place first.
 */
#include "platform/gpu/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <numeric>
#include <vector>

namespace gpu {

namespace {

// The vertex format bits that say how a position is stored; none set means no position at all.
constexpr DWORD POSITION_MASK = 0x00e;
// Marks an edge with no neighbour in the adjacency output.
constexpr DWORD NO_FACE = 0xffffffff;

class MemoryBuffer final : public ID3DXBuffer {
  public:
    // The block is never resized, so the pointer handed out stays good for the buffer's life.
    explicit MemoryBuffer(size_t size) : bytes_(size) {}
    void* GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return DWORD(bytes_.size()); }

  private:
    std::vector<uint8_t> bytes_;
};

class MeshObject final : public ID3DXMesh {
  public:
    // Members initialise in the order they are declared, so stride_ must stay declared before
    // vertices_, whose size is computed from it. The mesh holds its own reference on the device,
    // released in the destructor; a null device is accepted, but such a mesh cannot be drawn.
    MeshObject(DWORD faceCount, DWORD vertexCount, DWORD fvf, IDirect3DDevice8* device)
        : fvf_(fvf), stride_(fvfVertexSize(fvf)), vertexCount_(vertexCount),
          vertices_(size_t(vertexCount) * stride_), indices_(size_t(faceCount) * 3),
          attributes_(faceCount), device_(device) {
        if (device_) device_->AddRef();
    }
    ~MeshObject() override {
        if (device_) device_->Release();
    }

    DWORD GetNumFaces() override { return DWORD(attributes_.size()); }
    DWORD GetNumVertices() override { return vertexCount_; }
    DWORD GetFVF() override { return fvf_; }
    DWORD GetNumBytesPerVertex() override { return stride_; }
    HRESULT GetDevice(IDirect3DDevice8** device) override {
        if (!device || !device_) return D3DERR_INVALIDCALL;
        // The caller gets a reference of its own and has to release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    // Locking counts nothing and ignores the flags: writes land in the mesh at once, and unlocking
    // has nothing to do. An index or attribute pointer must not be kept across an attribute sort,
    // which swaps in new arrays.
    HRESULT LockVertexBuffer(DWORD, BYTE** data) override { return hand(vertices_.data(), data); }
    HRESULT UnlockVertexBuffer() override { return D3D_OK; }
    HRESULT LockIndexBuffer(DWORD, BYTE** data) override {
        return hand(reinterpret_cast<BYTE*>(indices_.data()), data);
    }
    HRESULT UnlockIndexBuffer() override { return D3D_OK; }
    HRESULT LockAttributeBuffer(DWORD, DWORD** data) override {
        return hand(attributes_.data(), data);
    }
    HRESULT UnlockAttributeBuffer() override { return D3D_OK; }

    HRESULT OptimizeInplace(DWORD flags, const DWORD*, DWORD* adjacencyOut, DWORD* faceRemap,
                            ID3DXBuffer** vertexRemap) override;
    HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) override;
    HRESULT DrawSubset(DWORD attribId) override;

  private:
    template <class T> static HRESULT hand(T* pointer, T** out) {
        if (!out) return D3DERR_INVALIDCALL;
        *out = pointer;
        return D3D_OK;
    }
    void sortByAttribute(std::vector<DWORD>& order);
    HRESULT drawFaces(DWORD first, DWORD count);

    DWORD fvf_;
    UINT stride_;
    DWORD vertexCount_;
    std::vector<BYTE> vertices_;
    std::vector<WORD> indices_;
    std::vector<DWORD> attributes_;
    // Built by the attribute sort; it stays as built when attributes change later.
    std::vector<D3DXATTRIBUTERANGE> table_;
    IDirect3DDevice8* device_;
};

// On return order[new face] is the old face number. Attributes 2 0 2 1 give the order 1 3 0 2 and
// three ranges: attribute 0 from face 0, attribute 1 from face 1, and attribute 2 from face 2 with
// two faces.
void MeshObject::sortByAttribute(std::vector<DWORD>& order) {
    // Stable, so faces with equal attributes keep their drawing order.
    std::stable_sort(order.begin(), order.end(),
                     [&](DWORD a, DWORD b) { return attributes_[a] < attributes_[b]; });
    // The faces are gathered into fresh arrays because moving them in place would overwrite some
    // not yet read.
    std::vector<WORD> indices(indices_.size());
    std::vector<DWORD> attributes(attributes_.size());
    for (size_t face = 0; face < order.size(); ++face) {
        std::copy_n(&indices_[3 * size_t(order[face])], 3, &indices[3 * face]);
        attributes[face] = attributes_[order[face]];
    }
    indices_.swap(indices);
    attributes_.swap(attributes);

    table_.clear();
    // Equal attributes are neighbours by now, so a change of value is enough to start a new range.
    for (DWORD face = 0; face < attributes_.size(); ++face) {
        if (table_.empty() || table_.back().AttribId != attributes_[face])
            table_.push_back({attributes_[face], face, 0, 0, 0});
        ++table_.back().FaceCount;
    }
    // The vertex span comes from the lowest and highest index used: indices from 4 to 9 give start
    // 4 and count 6, even if some between are unused. A range has at least one face, so there is
    // always an index to look at.
    for (D3DXATTRIBUTERANGE& range : table_) {
        auto first = indices_.begin() + 3 * size_t(range.FaceStart);
        auto [low, high] = std::minmax_element(first, first + 3 * size_t(range.FaceCount));
        range.VertexStart = *low;
        range.VertexCount = DWORD(*high - *low) + 1;
    }
}

HRESULT MeshObject::OptimizeInplace(DWORD flags, const DWORD*, DWORD* adjacencyOut,
                                    DWORD* faceRemap, ID3DXBuffer** vertexRemap) {
    // Starts as the identity, which is also what faceRemap receives when no sort is asked for.
    std::vector<DWORD> order(attributes_.size());
    std::iota(order.begin(), order.end(), 0);
    if (flags & D3DXMESHOPT_ATTRSORT) sortByAttribute(order);
    if (faceRemap) std::copy(order.begin(), order.end(), faceRemap);
    // Computed after the sort, so the neighbours carry the new face numbers; the adjacency passed
    // in is not used.
    if (adjacencyOut) computeAdjacency(indices_.data(), GetNumFaces(), adjacencyOut);
    if (vertexRemap) {
        // Vertices keep their places.
        *vertexRemap = createBuffer(size_t(vertexCount_) * sizeof(DWORD));
        DWORD* remap = static_cast<DWORD*>((*vertexRemap)->GetBufferPointer());
        std::iota(remap, remap + vertexCount_, 0);
    }
    return D3D_OK;
}

// A null table asks for the count alone. The incoming size is not read, so the caller's array must
// have room for all the ranges.
HRESULT MeshObject::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) {
    if (!size) return D3DERR_INVALIDCALL;
    if (table) std::copy(table_.begin(), table_.end(), table);
    *size = DWORD(table_.size());
    return D3D_OK;
}

// Needs a device and at least one face, which DrawSubset ensures.
HRESULT MeshObject::drawFaces(DWORD first, DWORD count) {
    const WORD* indices = &indices_[3 * size_t(first)];
    auto [low, high] = std::minmax_element(indices, indices + 3 * size_t(count));
    // Callers write indices freely through the lock, so the highest is compared with the vertex
    // count before the device reads vertices by it.
    if (*high >= vertexCount_) return D3DERR_INVALIDCALL;
    return device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, *low, UINT(*high - *low) + 1, count,
                                           indices, D3DFMT_INDEX16, vertices_.data(), stride_);
}

HRESULT MeshObject::DrawSubset(DWORD attribId) {
    if (!device_) return D3DERR_INVALIDCALL;
    // Direct3D 8 takes a vertex format code in place of a shader handle for the fixed pipeline.
    device_->SetVertexShader(fvf_);
    HRESULT result = D3D_OK;
    if (!table_.empty()) {
        for (const D3DXATTRIBUTERANGE& range : table_)
            if (range.AttribId == attribId) result = drawFaces(range.FaceStart, range.FaceCount);
        return result;
    }
    // Not sorted: each run of faces with the attribute is one draw.
    DWORD faceCount = GetNumFaces();
    // Attributes 0 1 1 0 with attribute 1 wanted give one draw of two faces from face 1. A failed
    // run does not stop later ones, and an attribute no face has draws nothing and succeeds.
    for (DWORD face = 0; face < faceCount;) {
        if (attributes_[face] != attribId) {
            ++face;
            continue;
        }
        DWORD end = face;
        while (end < faceCount && attributes_[end] == attribId)
            ++end;
        HRESULT hr = drawFaces(face, end - face);
        if (FAILED(hr)) result = hr;
        face = end;
    }
    return result;
}

} // namespace

ID3DXBuffer* createBuffer(size_t size) {
    return new MemoryBuffer(size);
}

void computeAdjacency(const WORD* indices, DWORD faceCount, DWORD* adjacency) {
    // Each edge without regard to direction, with the faces that have it.
    std::map<std::pair<WORD, WORD>, std::vector<DWORD>> faces;
    // The smaller index goes first, so two faces that walk an edge in opposite directions find the
    // same key.
    auto edge = [&](DWORD face, int corner) {
        WORD a = indices[3 * size_t(face) + corner],
             b = indices[3 * size_t(face) + (corner + 1) % 3];
        return std::pair<WORD, WORD>(std::min(a, b), std::max(a, b));
    };
    // All edges are collected before any lookup, since a neighbour may come later. Faces (0,1,2)
    // and (2,1,3) share the edge 1-2: entry 1 becomes face 1, entry 3 becomes face 0, and the
    // other four stay NO_FACE.
    for (DWORD face = 0; face < faceCount; ++face)
        for (int corner = 0; corner < 3; ++corner)
            faces[edge(face, corner)].push_back(face);
    for (DWORD face = 0; face < faceCount; ++face) {
        for (int corner = 0; corner < 3; ++corner) {
            DWORD& across = adjacency[3 * size_t(face) + corner];
            across = NO_FACE;
            // The lists are in face order, so the lowest-numbered other face wins when more than
            // two share an edge.
            for (DWORD other : faces[edge(face, corner)])
                if (other != face) {
                    across = other;
                    break;
                }
        }
    }
}

} // namespace gpu

// The options argument is ignored. The output is null after any failure that gets past the first
// check.
HRESULT D3DXCreateMeshFVF(DWORD faceCount, DWORD vertexCount, DWORD, DWORD fvf,
                          IDirect3DDevice8* device, ID3DXMesh** mesh) {
    if (!mesh) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    // 16-bit indices reach 65535 vertices at most.
    if (faceCount == 0 || vertexCount == 0 || vertexCount > 0xffff) return D3DERR_INVALIDCALL;
    if ((fvf & gpu::POSITION_MASK) == 0) return D3DERR_INVALIDCALL;
    try {
        *mesh = new gpu::MeshObject(faceCount, vertexCount, fvf, device);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

// Gives each vertex the normalised sum of its faces' unit normals, so a large face weighs no more
// than a small one. Vertices are told apart by index alone: two at the same position are not
// smoothed together.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD*) {
    if (!mesh) return D3DERR_INVALIDCALL;
    DWORD fvf = mesh->GetFVF();
    // Only a plain three-float position puts the normal at byte 12, where it is written below.
    if ((fvf & gpu::POSITION_MASK) != D3DFVF_XYZ || !(fvf & D3DFVF_NORMAL))
        return D3DERR_INVALIDCALL;
    BYTE* vertices = nullptr;
    BYTE* indexBytes = nullptr;
    mesh->LockVertexBuffer(0, &vertices);
    mesh->LockIndexBuffer(0, &indexBytes);
    const WORD* indices = reinterpret_cast<const WORD*>(indexBytes);
    DWORD vertexCount = mesh->GetNumVertices(), stride = mesh->GetNumBytesPerVertex();

    auto position = [&](WORD i) {
        D3DVECTOR p;
        std::memcpy(&p, vertices + size_t(i) * stride, sizeof p);
        return p;
    };
    std::vector<D3DVECTOR> sums(vertexCount, D3DVECTOR{0, 0, 0});
    for (DWORD face = 0; face < mesh->GetNumFaces(); ++face) {
        const WORD* corner = indices + 3 * size_t(face);
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount)
            continue;
        D3DVECTOR a = position(corner[0]), b = position(corner[1]), c = position(corner[2]);
        D3DVECTOR u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        // The cross product of two edges. Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1);
        // reversing the corner order flips the sign.
        D3DVECTOR n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A face without area has no direction, and dividing by its length would spread NaN to its
        // vertices.
        if (length == 0) continue;
        for (int k = 0; k < 3; ++k) {
            D3DVECTOR& sum = sums[corner[k]];
            sum = {sum.x + n.x / length, sum.y + n.y / length, sum.z + n.z / length};
        }
    }
    for (DWORD i = 0; i < vertexCount; ++i) {
        D3DVECTOR n = sums[i];
        float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A vertex with no usable face, or whose normals cancel out, keeps a zero normal.
        if (length > 0) n = {n.x / length, n.y / length, n.z / length};
        std::memcpy(vertices + size_t(i) * stride + 12, &n, sizeof n);
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return D3D_OK;
}
