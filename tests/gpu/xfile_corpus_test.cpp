// Every .x file of a folder (XFILE_CORPUS, by default the shared fixtures)
// loads, and the mesh holds what a loader must guarantee.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/gpu/d3dx8.h"
#include "tests/support/shared_fixtures.h"

namespace {

std::filesystem::path corpusFolder() {
    const char* folder = std::getenv("XFILE_CORPUS");
    return folder && *folder ? folder : sharedFixture("xfile");
}

// The corpus named by XFILE_CORPUS, or else the shared one, which must be there.
#define REQUIRE_CORPUS()                                                                           \
    if (!std::getenv("XFILE_CORPUS")) REQUIRE_SHARED_FIXTURE("xfile")

// What one material of a known file must read as. The red part of the diffuse colour stands in for
// the whole colour.
struct MaterialSeen {
    float diffuseRed;
    float power;
    const char* texture; // null for none
};

// The materials are listed in the order the loader returns them, because they are compared by
// index.
struct FileSeen {
    DWORD faces;
    std::vector<MaterialSeen> materials;
};

// What the shared fixtures say; files not listed are held to the invariants only.
const std::map<std::string, FileSeen> kKnown = {
    {"anim_test.x", {840, {{0.4f, 0, nullptr}}}},
    {"fromtruespace_bin32.x", {6656, {{0.537255f, 71, nullptr}}}},
    {"kwxport_test_cubewithvcolors.x",
     {12,
      {{0.588f, 31, "bottom.tga"},
       {0.588235f, 52.999996f, "top.tga"},
       {0.588f, 57, "updown.tga"}}}},
    {"test.x", {12, {{0.8f, 0, ".\\test.png"}}}},
    {"test_cube_text.x", {12, {{0.639216f, 96.078430f, nullptr}}}},
    {"test_cube_binary.x", {12, {{0.639216f, 96.078430f, nullptr}}}},
    {"test_cube_compressed.x", {12, {{0.639216f, 96.078430f, nullptr}}}},
};

// Holds for any loaded mesh, whatever its content. It sorts the mesh in place, so the face order
// after the call is no longer that of the file. A failed ASSERT here ends only this function, and
// the calling test goes on.
void checkMesh(const std::string& label, ID3DXMesh* mesh, DWORD materialCount) {
    DWORD faces = mesh->GetNumFaces(), vertices = mesh->GetNumVertices();
    ASSERT_GT(faces, 0u) << label;
    EXPECT_EQ(mesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1) << label;
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 32u) << label;
    // The attribute table read below is built by this sort.
    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr),
              D3D_OK);

    BYTE* indexBytes = nullptr;
    DWORD* attributes = nullptr;
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &indexBytes);
    mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes);
    const WORD* indices = reinterpret_cast<const WORD*>(indexBytes);
    // Checked before the ranges, as an index past the last vertex would make the mesh unusable for
    // drawing.
    for (DWORD i = 0; i < 3 * faces; ++i)
        ASSERT_LT(indices[i], vertices) << label << " index " << i;

    DWORD size = 0;
    // The first call, without a table, only asks how many ranges there are.
    mesh->GetAttributeTable(nullptr, &size);
    std::vector<D3DXATTRIBUTERANGE> table(size);
    mesh->GetAttributeTable(table.data(), &size);
    // The ranges follow one another, one per attribute, covering every face once.
    DWORD next = 0;
    // next is the face at which the coming range must start. If range 0 covers faces 0 to 3, range
    // 1 has to start at 4; a gap or an overlap fails here.
    for (size_t r = 0; r < table.size(); ++r) {
        const D3DXATTRIBUTERANGE& range = table[r];
        ASSERT_EQ(range.FaceStart, next) << label;
        ASSERT_LT(range.AttribId, materialCount) << label;
        if (r > 0) {
            // Strictly rising ids mean that no attribute is split over two ranges.
            ASSERT_GT(range.AttribId, table[r - 1].AttribId) << label;
        }
        for (DWORD f = range.FaceStart; f < range.FaceStart + range.FaceCount; ++f) {
            ASSERT_EQ(attributes[f], range.AttribId) << label << " face " << f;
            for (int c = 0; c < 3; ++c) {
                // A range's vertex window must take in every corner of its faces, since a draw
                // call tells the device that no vertex outside it is used.
                ASSERT_GE(indices[3 * f + c], range.VertexStart) << label;
                ASSERT_LT(indices[3 * f + c], range.VertexStart + range.VertexCount) << label;
            }
        }
        next += range.FaceCount;
    }
    // The ranges must end at the last face. An empty table would leave next at 0 and fail too, as
    // the mesh has at least one face.
    EXPECT_EQ(next, faces) << label;
    mesh->UnlockAttributeBuffer();
    mesh->UnlockIndexBuffer();
}

TEST(XFileCorpus, EveryFileLoadsSound) {
    REQUIRE_CORPUS();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpusFolder())) {
        std::string extension = entry.path().extension().string();
        if (extension != ".x" && extension != ".X") continue;
        ++files;
        std::string label = entry.path().filename().string();
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer* materials = nullptr;
        DWORD materialCount = 0;
        ASSERT_EQ(D3DXLoadMeshFromX(entry.path().c_str(), D3DXMESH_MANAGED, nullptr, nullptr,
                                    &materials, &materialCount, &mesh),
                  D3D_OK)
            << label;
        ASSERT_GT(materialCount, 0u) << label;
        ASSERT_GE(materials->GetBufferSize(), materialCount * sizeof(D3DXMATERIAL)) << label;
        checkMesh(label, mesh, materialCount);

        auto known = kKnown.find(label);
        if (known != kKnown.end()) {
            const FileSeen& seen = known->second;
            EXPECT_EQ(mesh->GetNumFaces(), seen.faces) << label;
            ASSERT_EQ(materialCount, seen.materials.size()) << label;
            const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
            for (size_t i = 0; i < seen.materials.size(); ++i) {
                const D3DXMATERIAL& got = records[i];
                EXPECT_NEAR(got.MatD3D.Diffuse.r, seen.materials[i].diffuseRed, 1e-5) << label;
                EXPECT_NEAR(got.MatD3D.Power, seen.materials[i].power, 1e-4) << label;
                if (seen.materials[i].texture)
                    EXPECT_STREQ(got.pTextureFilename, seen.materials[i].texture) << label;
                else
                    EXPECT_EQ(got.pTextureFilename, nullptr) << label;
            }
        }
        materials->Release();
        mesh->Release();
    }
    EXPECT_GT(files, 0) << "no .x files in " << corpusFolder();
}

// One cube in three encodings reads as the same mesh.
TEST(XFileCorpus, TextBinaryAndCompressedCubesAgree) {
    REQUIRE_CORPUS();
    std::vector<std::vector<float>> vertexData;
    std::vector<std::vector<WORD>> indexData;
    for (const char* name : {"test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"}) {
        ID3DXMesh* mesh = nullptr;
        std::string path = (corpusFolder() / name).string();
        ASSERT_EQ(D3DXLoadMeshFromX(path.c_str(), 0, nullptr, nullptr, nullptr, nullptr, &mesh),
                  D3D_OK)
            << name;
        BYTE* vertices = nullptr;
        BYTE* indices = nullptr;
        mesh->LockVertexBuffer(0, &vertices);
        mesh->LockIndexBuffer(0, &indices);
        const float* v = reinterpret_cast<const float*>(vertices);
        const WORD* i = reinterpret_cast<const WORD*>(indices);
        vertexData.emplace_back(v, v + 8 * mesh->GetNumVertices());
        indexData.emplace_back(i, i + 3 * mesh->GetNumFaces());
        mesh->Release();
    }
    for (size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(indexData[k], indexData[0]);
        ASSERT_EQ(vertexData[k].size(), vertexData[0].size());
        for (size_t j = 0; j < vertexData[0].size(); ++j)
            EXPECT_NEAR(vertexData[k][j], vertexData[0][j], 1e-6) << j;
    }
}

} // namespace
