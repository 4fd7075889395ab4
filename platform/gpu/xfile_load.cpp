// D3DXLoadMeshFromX: a parsed .x file handed out as a mesh object and
// D3DXMATERIAL records.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gpu/mesh.h"
#include "platform/gpu/xfile_parser.h"
#include "platform/os/files.h"

namespace {

// Must describe the same layout as gpu::XVertex, because the vertices are copied into the buffer
// as one block of bytes.
constexpr DWORD LOADER_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The records first, then the texture names they point to, each name once
// however many records share it.
ID3DXBuffer* materialBuffer(const std::vector<gpu::XMaterial>& materials) {
    // Keyed by the address of the string, not by its text: materials that share one string object
    // share one copy, while equal texts in separate objects are stored separately. With two
    // records, the first name starts at 2 * sizeof(D3DXMATERIAL).
    std::map<const std::string*, size_t> textOffsets;
    size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const gpu::XMaterial& m : materials) {
        if (!m.texture || m.texture->empty()) continue;
        auto [it, added] = textOffsets.try_emplace(m.texture.get(), size);
        if (added) size += m.texture->size() + 1;
    }
    ID3DXBuffer* buffer = gpu::createBuffer(size);
    char* bytes = static_cast<char*>(buffer->GetBufferPointer());
    for (auto [name, offset] : textOffsets)
        std::memcpy(bytes + offset, name->c_str(), name->size() + 1);
    auto* records = reinterpret_cast<D3DXMATERIAL*>(bytes);
    for (size_t i = 0; i < materials.size(); ++i) {
        records[i].MatD3D = materials[i].material;
        auto it = textOffsets.find(materials[i].texture.get());
        // The pointer leads into this same buffer, so it is valid only while the buffer lives.
        // Materials without a texture name get null.
        records[i].pTextureFilename = it == textOffsets.end() ? nullptr : bytes + it->second;
    }
    return buffer;
}

} // namespace

HRESULT D3DXLoadMeshFromX(const char* file, DWORD options, IDirect3DDevice8* device,
                          ID3DXBuffer** adjacency, ID3DXBuffer** materials, DWORD* materialCount,
                          ID3DXMesh** mesh) {
    // Outputs are cleared before anything can fail, so an error leaves no stale pointers or counts
    // behind.
    if (adjacency) *adjacency = nullptr;
    if (materials) *materials = nullptr;
    if (materialCount) *materialCount = 0;
    if (!mesh) return D3DERR_INVALIDCALL;
    *mesh = nullptr;
    if (!file) return D3DERR_INVALIDCALL;

    std::vector<uint8_t> bytes;
    gpu::XMesh parsed;
    std::string error;
    if (!os::readFile(file, bytes) || !gpu::parseXFile(bytes.data(), bytes.size(), parsed, error))
        return E_FAIL;

    // The parser gives one attribute per triangle, so their number is the face count.
    DWORD faceCount = DWORD(parsed.attributes.size());
    ID3DXMesh* made = nullptr;
    HRESULT hr = D3DXCreateMeshFVF(faceCount, DWORD(parsed.vertices.size()), options, LOADER_FVF,
                                   device, &made);
    if (FAILED(hr)) return hr;
    BYTE* vertices = nullptr;
    BYTE* indexBytes = nullptr;
    DWORD* attributes = nullptr;
    made->LockVertexBuffer(0, &vertices);
    std::memcpy(vertices, parsed.vertices.data(), parsed.vertices.size() * sizeof(gpu::XVertex));
    made->UnlockVertexBuffer();
    made->LockIndexBuffer(0, &indexBytes);
    WORD* indices = reinterpret_cast<WORD*>(indexBytes);
    for (size_t i = 0; i < parsed.indices.size(); ++i)
        indices[i] = WORD(parsed.indices[i]);
    // Done while the index buffer is still locked, since the computation reads through indices.
    // Each face takes three entries, one for each edge.
    if (adjacency) {
        *adjacency = gpu::createBuffer(size_t(faceCount) * 3 * sizeof(DWORD));
        gpu::computeAdjacency(indices, faceCount,
                              static_cast<DWORD*>((*adjacency)->GetBufferPointer()));
    }
    made->UnlockIndexBuffer();
    made->LockAttributeBuffer(0, &attributes);
    std::copy(parsed.attributes.begin(), parsed.attributes.end(), attributes);
    made->UnlockAttributeBuffer();
    if (materials) *materials = materialBuffer(parsed.materials);
    // Given even when the caller did not ask for the records. It is at least 1, since a mesh
    // without materials gets a white one.
    if (materialCount) *materialCount = DWORD(parsed.materials.size());
    *mesh = made;
    return D3D_OK;
}
