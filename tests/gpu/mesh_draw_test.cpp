// Mesh subsets drawn on the real device.
#include <gtest/gtest.h>

#include "tests/gpu/device_fixture.h"

namespace {

using MeshDrawTest = DeviceTest;

TEST_F(MeshDrawTest, DrawSubsetDrawsOnlyThatMaterialsFaces) {
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD materialCount = 0;
    ASSERT_EQ(D3DXLoadMeshFromX(TOBRIK_FIXTURES_DIR "/xfile/two_squares.x", D3DXMESH_MANAGED,
                                device, nullptr, &materials, &materialCount, &mesh),
              D3D_OK);
    ASSERT_EQ(materialCount, 2u);
    IDirect3DDevice8* owner = nullptr;
    ASSERT_EQ(mesh->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    // GetDevice adds a reference for the caller, which has to be given back.
    owner->Release();

    // Identity transforms: the squares are in clip space. Lit by the
    // material's emissive colour alone.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    auto drawSubset = [&](DWORD id) {
        // Works on a copy, so the loaded record stays as it was. Emissive takes the diffuse colour
        // because it shows without any light.
        D3DMATERIAL8 material = records[id].MatD3D;
        material.Emissive = material.Diffuse;
        device->SetMaterial(&material);
        device->BeginScene();
        EXPECT_EQ(mesh->DrawSubset(id), D3D_OK);
        device->EndScene();
    };

    // Unsorted, the right material's faces are two separate runs.
    drawSubset(1);
    EXPECT_COLOUR(pixel(48, 8), 0xff0000ff);
    EXPECT_COLOUR(pixel(60, 40), 0xff0000ff);
    // The other material's half must keep the clear colour, which proves that its faces were
    // skipped.
    EXPECT_EQ(pixel(16, 24), 0xff000000u);

    ASSERT_EQ(mesh->OptimizeInplace(D3DXMESHOPT_ATTRSORT, nullptr, nullptr, nullptr, nullptr),
              D3D_OK);
    // Wipes the blue faces of the first draw; otherwise the black check at (48, 24) would see
    // them.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    // The sort moves faces but keeps their attribute ids, so id 0 still selects the red material
    // and its faces on the left.
    drawSubset(0);
    EXPECT_COLOUR(pixel(4, 8), 0xffff0000);
    EXPECT_COLOUR(pixel(28, 40), 0xffff0000);
    EXPECT_EQ(pixel(48, 24), 0xff000000u);

    materials->Release();
    mesh->Release();
}

// A mesh can be created without a device, but drawing it or asking for its device is refused.
TEST_F(MeshDrawTest, MeshWithoutDeviceCannotDraw) {
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(1, 3, 0, MESH_VERTEX_FVF, nullptr, &mesh), D3D_OK);
    EXPECT_EQ(mesh->DrawSubset(0), D3DERR_INVALIDCALL);
    IDirect3DDevice8* owner = nullptr;
    EXPECT_EQ(mesh->GetDevice(&owner), D3DERR_INVALIDCALL);
    mesh->Release();
}

} // namespace
