#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gpu/d3dx8.h"
#include "tests/support/shared_fixtures.h"

namespace {

// Gives 12 bytes of position, 12 of normal and 8 of texture coordinates, which is the 32-byte
// Vertex below.
constexpr DWORD MESH_FVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The field order is the order in which the vertex format stores its parts; makeMesh copies whole
// Vertex arrays, so the two must stay in step.
struct Vertex {
    float x, y, z, nx, ny, nz, u, v;
};

// A mesh without a device, filled from plain arrays.
ID3DXMesh* makeMesh(const std::vector<Vertex>& vertices, const std::vector<WORD>& indices,
                    const std::vector<DWORD>& attributes) {
    ID3DXMesh* mesh = nullptr;
    // The face count comes from the attributes, so indices must have three entries for each of
    // them. The caller owns the mesh and releases it.
    EXPECT_EQ(D3DXCreateMeshFVF(DWORD(attributes.size()), DWORD(vertices.size()), D3DXMESH_MANAGED,
                                MESH_FVF, nullptr, &mesh),
              D3D_OK);
    BYTE* v = nullptr;
    BYTE* i = nullptr;
    DWORD* a = nullptr;
    mesh->LockVertexBuffer(0, &v);
    std::memcpy(v, vertices.data(), vertices.size() * sizeof(Vertex));
    mesh->UnlockVertexBuffer();
    mesh->LockIndexBuffer(0, &i);
    std::memcpy(i, indices.data(), indices.size() * sizeof(WORD));
    mesh->UnlockIndexBuffer();
    mesh->LockAttributeBuffer(0, &a);
    std::memcpy(a, attributes.data(), attributes.size() * sizeof(DWORD));
    mesh->UnlockAttributeBuffer();
    return mesh;
}

TEST(MeshObject, CreationChecksItsSizes) {
    ID3DXMesh* mesh = nullptr;
    // Indices are 16 bits wide, so 65535 vertices are accepted and 65536 are refused. On failure
    // the mesh pointer stays null.
    EXPECT_EQ(D3DXCreateMeshFVF(2, 65536, 0, MESH_FVF, nullptr, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(D3DXCreateMeshFVF(0, 3, 0, MESH_FVF, nullptr, &mesh), D3DERR_INVALIDCALL);
    ASSERT_EQ(D3DXCreateMeshFVF(2, 65535, 0, MESH_FVF, nullptr, &mesh), D3D_OK);
    EXPECT_EQ(mesh->GetNumFaces(), 2u);
    EXPECT_EQ(mesh->GetNumVertices(), 65535u);
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u);
    EXPECT_EQ(mesh->GetFVF(), MESH_FVF);
    mesh->Release();
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, nullptr, &mesh),
              D3D_OK);
    // Position 12, colour 4 and two texture coordinate pairs of 8 each also add up to 32.
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u);
    mesh->Release();
}

TEST(MeshObject, AttributeSortIsStableAndBuildsTheTable) {
    std::vector<Vertex> vertices(8, Vertex{});
    // Faces 0..4 with attributes 2, 0, 2, 1, 0; face f uses vertices f, f+1, f+2 (face 4: 7, 6, 5).
    ID3DXMesh* mesh =
        makeMesh(vertices, {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 7, 6, 5}, {2, 0, 2, 1, 0});
    DWORD size = 99;
    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    EXPECT_EQ(size, 0u); // no table before sorting

    DWORD remap[5];
    ID3DXBuffer* vertexRemap = nullptr;
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, remap, &vertexRemap),
              D3D_OK);
    // Entry n names the old face now at place n. Attribute 0 had faces 1 and 4, attribute 1 had
    // face 3, and attribute 2 had faces 0 and 2; within one attribute the old order stays.
    EXPECT_EQ(std::vector<DWORD>(remap, remap + 5), (std::vector<DWORD>{1, 4, 3, 0, 2}));
    ASSERT_EQ(vertexRemap->GetBufferSize(), 8 * sizeof(DWORD));
    // This sort moves faces only, so the vertex remap maps each vertex to itself.
    EXPECT_EQ(static_cast<DWORD*>(vertexRemap->GetBufferPointer())[7], 7u);
    vertexRemap->Release();

    BYTE* indexBytes = nullptr;
    DWORD* attributes = nullptr;
    mesh->LockIndexBuffer(0, &indexBytes);
    mesh->LockAttributeBuffer(0, &attributes);
    const WORD* indices = reinterpret_cast<const WORD*>(indexBytes);
    // Each triple moves whole with its corner order kept: 7, 6, 5 of old face 4 is now second.
    EXPECT_EQ(std::vector<WORD>(indices, indices + 15),
              (std::vector<WORD>{1, 2, 3, 7, 6, 5, 3, 4, 5, 0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(std::vector<DWORD>(attributes, attributes + 5), (std::vector<DWORD>{0, 0, 1, 2, 2}));

    ASSERT_EQ(mesh->GetAttributeTable(nullptr, &size), D3D_OK);
    ASSERT_EQ(size, 3u);
    D3DXATTRIBUTERANGE table[3];
    mesh->GetAttributeTable(table, &size);
    // Columns are attribute, first face, face count, first vertex and vertex count. The vertex
    // range runs from the lowest to the highest index used: attribute 0 uses 1, 2, 3 and 7, 6, 5,
    // so it starts at 1 and counts 7, including vertex 4, which it does not use.
    const DWORD expected[3][5] = {{0, 0, 2, 1, 7}, {1, 2, 1, 3, 3}, {2, 3, 2, 0, 5}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(table[r].AttribId, expected[r][0]);
        EXPECT_EQ(table[r].FaceStart, expected[r][1]);
        EXPECT_EQ(table[r].FaceCount, expected[r][2]);
        EXPECT_EQ(table[r].VertexStart, expected[r][3]);
        EXPECT_EQ(table[r].VertexCount, expected[r][4]);
    }
    mesh->Release();
}

TEST(MeshObject, NormalsAreTheNormalisedSumOfFaceNormals) {
    // A roof: two faces meeting at a right angle along the edge of vertices 0 and 1.
    std::vector<Vertex> vertices(5, Vertex{});
    const float positions[5][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    for (int i = 0; i < 5; ++i) {
        vertices[i].x = positions[i][0];
        vertices[i].y = positions[i][1];
        vertices[i].z = positions[i][2];
    }
    // The first face has the normal (0, 1, 0), the second (1, 0, 0). Vertices 0 and 1 belong to
    // both, so their sum (1, 1, 0) is scaled by 1 / sqrt(2). Vertex 4 is in no face and must get a
    // zero normal, not the result of dividing by a zero length.
    ID3DXMesh* mesh = makeMesh(vertices, {0, 1, 2, 0, 3, 1}, {0, 0});
    ASSERT_EQ(D3DXComputeNormals(mesh, nullptr), D3D_OK);
    BYTE* bytes = nullptr;
    mesh->LockVertexBuffer(0, &bytes);
    const Vertex* v = reinterpret_cast<const Vertex*>(bytes);
    const float s = 1 / std::sqrt(2.0f);
    const float expected[5][3] = {{s, s, 0}, {s, s, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(v[i].nx, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(v[i].ny, expected[i][1], 1e-6) << i;
        EXPECT_NEAR(v[i].nz, expected[i][2], 1e-6) << i;
    }
    EXPECT_EQ(v[4].x, 5.0f); // positions stay
    mesh->Release();

    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, D3DFVF_XYZ | D3DFVF_TEX1, nullptr, &mesh), D3D_OK);
    // The vertex format has no room for a normal, so the call is refused.
    EXPECT_EQ(D3DXComputeNormals(mesh, nullptr), D3DERR_INVALIDCALL);
    mesh->Release();
}

TEST(MeshObject, LoaderAdjacencyNamesTheFaceAcrossEachEdge) {
    REQUIRE_SHARED_FIXTURE("xfile/test_cube_text.x");
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromX(sharedFixture("xfile/test_cube_text.x").c_str(), 0, nullptr,
                                &adjacency, nullptr, nullptr, &mesh),
              D3D_OK);
    ASSERT_EQ(adjacency->GetBufferSize(), 3 * sizeof(DWORD) * mesh->GetNumFaces());
    const DWORD* across = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    BYTE* indexBytes = nullptr;
    mesh->LockIndexBuffer(0, &indexBytes);
    const WORD* indices = reinterpret_cast<const WORD*>(indexBytes);
    // The cube's faces have their own vertices, so only the two triangles of a side meet.
    for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
        int neighbours = 0;
        for (int e = 0; e < 3; ++e) {
            DWORD g = across[3 * f + e];
            if (g == 0xffffffff) continue;
            ++neighbours;
            WORD a = indices[3 * f + e], b = indices[3 * f + (e + 1) % 3];
            const WORD* other = indices + 3 * g;
            EXPECT_TRUE(std::count(other, other + 3, a) && std::count(other, other + 3, b));
        }
        EXPECT_EQ(neighbours, 1) << f;
    }
    adjacency->Release();
    mesh->Release();
}

} // namespace
