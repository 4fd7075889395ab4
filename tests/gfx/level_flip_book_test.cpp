// The level mesh and flip-book meshes on the device.
#include <gtest/gtest.h>

#include "gfx/level_mesh.h"
#include "gfx/mesh_geometry.h"
#include "gfx/mx_mesh.h"
#include "gfx_test.h"

namespace {

// The level fixture with a white floor and a light map dark on the left,
// bright on the right.
void writeLevel(const TempFolder& folder) {
    // Two meshes are involved: the level itself, and one whose faces carry the light-map
    // coordinates.
    folder.copy(GFX_FIXTURES + "level.x", "xfiles/level1_1.x");
    folder.copy(GFX_FIXTURES + "level_shadow.x", "xfiles/level1_shadow.x");
    writeBmp("xfiles/floor.bmp", 4, 4, solid(0xffffffff));
    // With two texels across, u = 0.25 is the centre of the black one and u = 0.75 the centre of
    // the white one. The expected coordinates in the tests rely on this.
    writeBmp("textures/shadow1.bmp", 2, 1, {0xff000000, 0xffffffff});
}

// The light-map coordinates of the vertex buffer, one pair per corner.
std::vector<TexCoord> lightMapCoordinates(LevelMesh& level) {
    std::vector<TexCoord> coords;
    BYTE* data = nullptr;
    // The level's faces share no vertices: corner k of face f is vertex 3 * f + k, which gives
    // faceCount * 3 in all.
    UINT bytes = level.faceCount * 3 * sizeof(LevelVertex);
    // A failed lock gives an empty list, which the caller's check of the size turns into a test
    // failure.
    if (FAILED(level.vertexBuffer->Lock(0, bytes, &data, D3DLOCK_READONLY))) return coords;
    const LevelVertex* v = reinterpret_cast<const LevelVertex*>(data);
    for (UINT i = 0; i < level.faceCount * 3; ++i)
        coords.push_back({v[i].lightMapU, v[i].lightMapV});
    level.vertexBuffer->Unlock();
    return coords;
}

} // namespace

TEST_F(GfxDeviceTest, LevelFacesTakeTheLightMapCoordinatesOfMatchingFaces) {
    writeLevel(folder);
    LevelMesh level;
    // load is given only the level mesh and the image, so the mesh with the light-map coordinates
    // is named here beforehand.
    level.lightMapMeshName = "level1_shadow.x";
    level.load("level1_1.x", "shadow1.bmp");
    ASSERT_EQ(level.faceCount, 5u);
    ASSERT_NE(level.lightMapTextures.at(0), nullptr);
    std::vector<TexCoord> coords = lightMapCoordinates(level);
    ASSERT_EQ(coords.size(), 15u);
    // The faces in the order of the sorted mesh: find each by its corners.
    for (UINT f = 0; f < 5; ++f) {
        // The sum of the three corners' x tells the faces apart whatever order sorting left them
        // in. Above 5 is the face expected at (0, 0), the value matchFaceCoordinates leaves where
        // nothing matches; below 0 is the dark half, and the rest is the bright half.
        float x = level.faceCorners[3 * f].x + level.faceCorners[3 * f + 1].x +
                  level.faceCorners[3 * f + 2].x;
        TexCoord expected = x > 5   ? TexCoord{0, 0}
                            : x < 0 ? TexCoord{0.25f, 0.5f}
                                    : TexCoord{0.75f, 0.5f};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(coords[3 * f + k], expected) << f;
    }
    // One material in use gives one attribute range, and all five faces are listed under it.
    EXPECT_EQ(level.visibleFaces.size(), 1u);
    EXPECT_EQ(level.visibleFaces[0], (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST_F(GfxDeviceTest, LevelMeshDrawsWithItsLightMapAlsoAfterARestore) {
    writeLevel(folder);
    LevelMesh level;
    level.lightMapMeshName = "level1_shadow.x";
    level.load("level1_1.x", "shadow1.bmp");
    // Both pictures are made by the same steps, so a difference between them can only come from
    // the restore.
    auto drawn = [&] {
        beginTestFrame(device);
        level.draw(device);
        return Pixels(device);
    };
    Pixels before = drawn();
    // The light map multiplies the floor: white times the black texel is 0, white times the white
    // texel stays 0xffffff.
    EXPECT_EQ(before.atFraction(0.25f, 0.5f), 0u) << "dark half of the light map";
    EXPECT_EQ(before.atFraction(0.75f, 0.5f), 0xffffffu);
    EXPECT_EQ(before.atFraction(0.75f, 0.1f), 0xffffffu);

    // Emptying the cache first means that restore cannot simply find the old record there.
    releaseMeshCache(); // as the application does on a device reset
    level.restore();
    Pixels after = drawn();
    // The sample columns keep away from 0.5, where the dark and the bright half meet.
    for (float fx : {0.1f, 0.4f, 0.6f, 0.9f})
        for (float fy : {0.1f, 0.5f, 0.9f})
            EXPECT_EQ(after.atFraction(fx, fy), before.atFraction(fx, fy)) << fx << "," << fy;
}

TEST_F(GfxDeviceTest, LevelMaterialsFollowTheAttributeIds) {
    // Material 0 has no faces: ranges 0 and 1 are materials 1 and 2.
    folder.copy(GFX_FIXTURES + "materials.x", "xfiles/panels.x");
    // Red belongs to the material without faces, so red on the screen would mean that a range
    // number was used as a material number.
    writeTga("xfiles/red.tga", 4, 4, solid(0xffff0000));
    writeBmp("xfiles/green.bmp", 4, 4, solid(0xff00ff00));
    writeTga("xfiles/BLUE.TGA", 4, 4, solid(0xff0000ff));
    // A white light map leaves the material colours as they are, so the pixels below can be
    // compared exactly.
    writeBmp("textures/white.bmp", 2, 2, solid(0xffffffff));
    LevelMesh level;
    level.lightMapMeshName = "panels.x";
    level.load("panels.x", "white.bmp");
    ASSERT_EQ(level.visibleFaces.size(), 2u);
    EXPECT_EQ(level.visibleFaces[0].size(), 2u);
    // The entries are range numbers, not material numbers: faces 0 and 1 are in range 0 and drawn
    // with material 1, faces 2 and 3 are in range 1 and drawn with material 2.
    EXPECT_EQ(level.faceSubset, (std::vector<uint32_t>{0, 0, 1, 1}));

    beginTestFrame(device);
    level.draw(device);
    Pixels pixels(device);
    EXPECT_EQ(pixels.atFraction(0.25f, 0.5f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.75f, 0.5f), 0x0000ffu);
    // Material 2 is drawn last. If its bind went unrecorded, currentTexture would no longer agree
    // with the device.
    EXPECT_EQ(currentTexture, level.mesh->textures[2]) << "the direct bind is recorded";
}

TEST_F(GfxDeviceTest, FlipBookLoadsItsFilesAndAdvances) {
    // Image names are separated by spaces as well as line ends, so these two lines hold three
    // images.
    folder.write("mx/torch_tex.mx", "t0.tga t1.tga\nt2.tga\n");
    folder.write("mx/torch_info.mx", "blend 1\ntime 0.1\n");
    folder.copy(GFX_FIXTURES + "swap.x", "mx/xfiles/torch.x");
    // t1.tga is left out on purpose: loading has to carry on past it and keep its slot, so that
    // the later images keep their numbers.
    for (const char* name : {"t0.tga", "t2.tga"})
        writeTga(std::string("mx/textures/") + name, 4, 4, solid(0xffffffff));
    MxMesh torch;
    torch.load("torch");
    EXPECT_EQ(torch.meshName, "torch.x");
    EXPECT_EQ(torch.imageNames.size(), 3u);
    EXPECT_EQ(torch.blendMode, 1);
    // The time in the file is per image: 3 images of 0.1 give a period of 0.3.
    EXPECT_FLOAT_EQ(torch.period, 0.3f);
    ASSERT_NE(torch.mesh, nullptr);
    EXPECT_FLOAT_EQ(torch.mesh->frame.position.x, 10000) << "out of sight until advanced";
    EXPECT_NE(torch.images[0], nullptr);
    EXPECT_EQ(torch.images[1], nullptr) << "a missing image has no texture";

    torch.frame.position.set(1, 2, 3);
    // 0.16 / 0.1 = 1.6, so image 1 is showing. The same call moves the mesh from its far-off place
    // to the flip-book's own frame.
    torch.advance(0.16f);
    EXPECT_EQ(torch.mesh->frame.position, Vec3(1, 2, 3));
    EXPECT_EQ(torch.currentImage, 1);

    releaseMeshCache();
    torch.restore();
    EXPECT_NE(torch.images[2], nullptr);
    EXPECT_NE(torch.mesh->d3dMesh, nullptr);
}

TEST_F(GfxDeviceTest, FlipBookAndLevelPutTheWorldTransformBackOnTheDeviceTheyAreGiven) {
    writeLevel(folder);
    folder.write("mx/torch_tex.mx", "t0.tga\n");
    folder.write("mx/torch_info.mx", "blend 0\ntime 0.1\n");
    folder.copy(GFX_FIXTURES + "swap.x", "mx/xfiles/torch.x");
    MxMesh torch;
    torch.load("torch");
    torch.frame.position.set(5, 6, 7);
    torch.advance(0.01f);
    LevelMesh level;
    level.lightMapMeshName = "level1_shadow.x";
    level.load("level1_1.x", "shadow1.bmp");

    // Drawn on a device that is not the application's.
    gameApp.device = nullptr;
    // A world transform that is not the identity, so that a drawer which leaves the device's
    // matrix alone is noticed too.
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 1, 2, 3);
    for (int drawer = 0; drawer < 2; ++drawer) {
        beginTestFrame(device);
        device->SetTransform(D3DTS_WORLD, &move);
        if (drawer == 0)
            torch.render(device);
        else
            level.draw(device);
        device->EndScene();
        D3DMATRIX world;
        device->GetTransform(D3DTS_WORLD, &world);
        // Row 3 of a Direct3D matrix holds the translation. A 1 and a 3 here would be the matrix
        // set above, a 5 and a 7 the torch's own placement.
        EXPECT_EQ(world.m[3][0], 0.0f) << drawer;
        EXPECT_EQ(world.m[3][2], 0.0f) << drawer;
    }
}
