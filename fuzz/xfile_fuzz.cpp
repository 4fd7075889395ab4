// Any bytes as a .x file: parsed, then loaded as a mesh object with its
// materials and adjacency, sorted by material and measured as the game's
// meshes are.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "gfx/mesh_geometry.h"
#include "input_file.h"
#include "platform/gpu/d3dx8.h"
#include "platform/gpu/xfile_parser.h"

// Checks the parser's own result first, then loads the same bytes through a temporary file and
// compares the two. The last part runs the geometry functions over copies of the loaded mesh and
// does not test their results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gpu::XMesh parsed;
    std::string error;
    if (!gpu::parseXFile(data, size, parsed, error)) {
        // A refusal must come with a message.
        if (error.empty()) std::abort();
        return 0;
    }
    // Each face has three vertex indices and one attribute, the number of its material.
    if (parsed.indices.size() != 3 * parsed.attributes.size()) std::abort();
    for (uint32_t i : parsed.indices)
        if (i >= parsed.vertices.size()) std::abort();
    for (uint32_t a : parsed.attributes)
        if (a >= parsed.materials.size()) std::abort();
    // The mesh object holds 16-bit indices and at most 65535 faces.
    if (parsed.vertices.size() > 65535 || parsed.attributes.size() > 65535) return 0;

    std::string path = inputFile(data, size, ".x");
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    HRESULT hr = D3DXLoadMeshFromX(path.c_str(), D3DXMESH_MANAGED, nullptr, &adjacency, &materials,
                                   &materialCount, &mesh);
    // Deleted before any return or abort below can leave it behind.
    unlink(path.c_str());
    // The loader may refuse a file that the parser accepted; only meshes that load are compared.
    if (FAILED(hr)) return 0;
    if (materialCount != parsed.materials.size()) std::abort();
    const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    // Names are compared only where the loader gives one; a null name is passed over.
    for (DWORD i = 0; i < materialCount; ++i)
        if (records[i].pTextureFilename &&
            parsed.materials[i].textureName() != records[i].pTextureFilename)
            std::abort();
    // Sorting groups the faces by material and so reorders the index buffer, which is why the
    // copies are taken afterwards.
    mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr);

    // The game's own pass over a loaded mesh.
    std::vector<MeshVertex> vertices(mesh->GetNumVertices());
    // The mesh was loaded without the 32-bit option, so three 16-bit indices per face match its
    // buffer.
    std::vector<uint16_t> indices(3 * size_t(mesh->GetNumFaces()));
    BYTE* bytes = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &bytes);
    // Counts on the mesh's vertices having the size and layout of MeshVertex.
    std::memcpy(vertices.data(), bytes, vertices.size() * sizeof(MeshVertex));
    mesh->UnlockVertexBuffer();
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &bytes);
    std::memcpy(indices.data(), bytes, indices.size() * sizeof(uint16_t));
    mesh->UnlockIndexBuffer();
    // Works on the copies, so the mesh's own buffers keep their contents. The functions after it
    // get the swapped vertices and indices.
    swapMeshAxes(vertices.data(), vertices.size(), indices.data(), mesh->GetNumFaces());
    smoothNormals(vertices.data(), vertices.size());
    measureExtent(vertices.data(), vertices.size(), Vec3(1, 1, 1), Vec3());
    Vec3 hit;
    nearestSegmentHit(Vec3(), vertices.data(), indices.data(), mesh->GetNumFaces(),
                      Vec3(-1, -1, -1), Vec3(1, 1, 1), hit);

    mesh->Release();
    if (adjacency) adjacency->Release();
    if (materials) materials->Release();
    return 0;
}
