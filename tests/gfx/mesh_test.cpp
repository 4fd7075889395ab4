// Meshes loaded from the .x fixtures: the axis change, materials and their
// alpha-test rule, smoothed normals, the cache, drawing and baking.
#include <gtest/gtest.h>

#include <cmath>

#include "base/helpers.h"
#include "gfx_test.h"

namespace {

// Loads the .x fixtures through Mesh and checks the result in two ways: by reading the vertices
// back through MeshBuffers, or by drawing a test frame and sampling its Pixels. The fixture class
// copies the files into the scratch folder and writes the textures that the materials use, so a
// test can replace one before it loads. Meshes of one file share a cache record, and the texture
// last bound is recorded globally; the base class empties the caches after each test. Later tests
// cover ownership, refused files, baked colours and segment hits.
class MeshTest : public GfxDeviceTest {
  protected:
    void SetUp() override {
        GfxDeviceTest::SetUp();
        // A skip in the base's SetUp only returns from that function. Without this check the files
        // would be written outside the scratch folder.
        if (IsSkipped()) return;
        for (const char* name : {"swap.x", "materials.x", "roof.x", "far_vertex.x", "facing.x"})
            folder.copy(GFX_FIXTURES + name, std::string("xfiles/") + name);
        writeTga("xfiles/red.tga", 4, 4, solid(0xffff0000));
        writeBmp("xfiles/green.bmp", 4, 4, solid(0xff00ff00));
        writeTga("xfiles/BLUE.TGA", 4, 4, solid(0xff0000ff));
    }

    // init comes before load, as loading keeps the placement it finds. The bounds come last,
    // because they are measured from the loaded vertices and the instance's scale.
    Mesh loaded(const std::string& name) {
        Mesh mesh;
        mesh.init();
        mesh.load(name);
        mesh.computeBounds();
        return mesh;
    }
};

// Vertices are looked up by position, so the tests do not depend on their order in the buffer.
// index is written only when a vertex is found, so callers assert the result before they use it.
bool hasPosition(const MeshBuffers& b, const Vec3& p, uint16_t& index) {
    for (size_t i = 0; i < b.vertexCount; ++i)
        if (b.vertices[i].position == p) {
            index = static_cast<uint16_t>(i);
            return true;
        }
    return false;
}

} // namespace

TEST_F(MeshTest, LoadingExchangesYAndZAndTheFirstTwoIndices) {
    Mesh mesh = loaded("swap.x");
    MeshBuffers buffers(mesh.d3dMesh, D3DLOCK_READONLY);
    ASSERT_TRUE(buffers.locked());
    ASSERT_EQ(buffers.faceCount, 1u);
    uint16_t a, b, c;
    ASSERT_TRUE(hasPosition(buffers, Vec3(1, 3, 2), a));
    ASSERT_TRUE(hasPosition(buffers, Vec3(4, 6, 5), b));
    ASSERT_TRUE(hasPosition(buffers, Vec3(7, 10, 8), c));
    // The triangle (0, 1, 2) as written is now (1, 0, 2).
    EXPECT_EQ(buffers.indices[0], b);
    EXPECT_EQ(buffers.indices[1], a);
    EXPECT_EQ(buffers.indices[2], c);
    EXPECT_FLOAT_EQ(mesh.boundsMax.z, 8);
    EXPECT_FLOAT_EQ(mesh.boundsMin.y, 3);
    // One corner holds the largest value on each axis, and the values are whole, so truncating
    // them changes nothing and the radius is that corner's length.
    EXPECT_FLOAT_EQ(mesh.radius, Vec3(7, 10, 8).length());
}

TEST_F(MeshTest, AVertexPastTheIntegerRangeStaysInsideTheRadius) {
    // x = 3e9 is past the largest int; the radius still reaches it.
    Mesh mesh = loaded("far_vertex.x");
    // Converting a float above 2147483647 to an int is undefined in C++, so the truncation for the
    // radius must not go through one.
    EXPECT_FLOAT_EQ(mesh.boundsMax.x, 3e9f);
    EXPECT_FLOAT_EQ(mesh.radius, Vec3(3e9f, 1, 0).length());
}

TEST_F(MeshTest, MaterialsTexturesAndTheAlphaTestRule) {
    Mesh mesh = loaded("materials.x");
    ASSERT_EQ(mesh.materialCount, 3u);
    EXPECT_EQ(mesh.alphaModes, (std::vector<int32_t>{1, 0, 1})) << "red.tga, green.bmp, BLUE.TGA";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(mesh.textures[i], nullptr) << i;
    // Materials in .x files have no ambient colour, so loading gives them the diffuse one.
    EXPECT_FLOAT_EQ(mesh.materials[1].Ambient.g, mesh.materials[1].Diffuse.g);
    // A material without faces has no range, so the null has to be tested for before the range is
    // used.
    EXPECT_EQ(mesh.rangeOfMaterial(0), nullptr) << "no face uses material 0";
    ASSERT_NE(mesh.rangeOfMaterial(2), nullptr);
    EXPECT_EQ(mesh.rangeOfMaterial(2)->FaceCount, 2u);
}

TEST_F(MeshTest, EachMaterialDrawsItsOwnFaces) {
    Mesh mesh = loaded("materials.x");
    // Without lighting the pixels are the plain texture colours and can be compared exactly.
    mesh.lit = 0;
    beginTestFrame(device);
    mesh.render();
    Pixels pixels(device);
    // Left half material 1 (green), right half material 2 (blue); material 0
    // (red) has no faces and must show nowhere.
    EXPECT_EQ(pixels.atFraction(0.25f, 0.5f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.75f, 0.5f), 0x0000ffu);
    EXPECT_EQ(pixels.atFraction(0.25f, 0.1f), 0x00ff00u);
    // Material 2 is drawn last, so its texture is the one left recorded.
    EXPECT_EQ(currentTexture, mesh.textures[2]);
}

TEST_F(MeshTest, AlphaTestedMaterialsDropTexelsBelowTheReferenceAndTurnTheTestOff) {
    // BLUE.TGA (the right half): alpha 33 in its top rows, 34 in the bottom ones.
    std::vector<uint32_t> texels = solid(0x220000ff);
    // The image is 4 texels wide, so the first 8 are its two top rows. 0x21 is 33 and 0x22 is 34,
    // one on each side of the reference.
    std::fill(texels.begin(), texels.begin() + 8, 0x210000ff);
    writeTga("xfiles/BLUE.TGA", 4, 4, texels);
    Mesh mesh = loaded("materials.x");
    mesh.lit = 0;
    beginTestFrame(device);
    mesh.render();
    // Both start as TRUE, so the checks for FALSE cannot pass on values that the device never
    // wrote.
    DWORD alphaTest = TRUE, blend = TRUE;
    device->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    Pixels pixels(device);
    EXPECT_EQ(pixels.atFraction(0.75f, 0.1f), 0x000000u) << "alpha 33 is cut out";
    EXPECT_EQ(pixels.atFraction(0.75f, 0.9f), 0x0000ffu) << "alpha 34 is drawn as it is";
    // The last material drawn is an alpha-tested one, so this shows that the test is turned off
    // after the draw. Left on, it would cut holes in whatever is drawn next.
    EXPECT_EQ(alphaTest, static_cast<DWORD>(FALSE));
    EXPECT_EQ(blend, static_cast<DWORD>(FALSE));
}

TEST_F(MeshTest, DuplicatedVerticesShareTheAveragedNormal) {
    Mesh mesh = loaded("roof.x");
    MeshBuffers buffers(mesh.d3dMesh, D3DLOCK_READONLY);
    ASSERT_TRUE(buffers.locked());
    // The ridge, (0, 1, z) as written, lies at (0, z, 1) after the axis change.
    std::vector<Vec3> ridgeNormals;
    for (size_t i = 0; i < buffers.vertexCount; ++i) {
        const MeshVertex& v = buffers.vertices[i];
        if (v.position == Vec3(0, 0, 1)) ridgeNormals.push_back(v.normal);
        // Ridge vertices have x = 0. The others belong to one slope and keep its unit normal.
        if (v.position.x != 0) {
            EXPECT_NEAR(v.normal.length(), 1, 1e-4) << "a slope's own normal";
        }
    }
    // The ridge vertex exists twice, once for each slope.
    ASSERT_EQ(ridgeNormals.size(), 2u);
    EXPECT_TRUE(vectorsNearlyEqual(ridgeNormals[0], ridgeNormals[1]));
    // The average of two perpendicular unit normals, not renormalised.
    EXPECT_NEAR(ridgeNormals[0].length(), std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(std::fabs(ridgeNormals[0].z), std::sqrt(0.5f), 1e-4);
}

// Normals come from the winding: the outside of a face as the file winds it
// is the side a light travelling onto it lights.
TEST_F(MeshTest, ComputedNormalsFaceTheWoundOutsideAndCatchTheLight) {
    Mesh mesh = loaded("facing.x");
    {
        // The inner block ends the life of these buffers before the mesh is drawn below.
        MeshBuffers buffers(mesh.d3dMesh, D3DLOCK_READONLY);
        ASSERT_TRUE(buffers.locked());
        for (size_t i = 0; i < buffers.vertexCount; ++i)
            EXPECT_EQ(buffers.vertices[i].normal, Vec3(0, 0, -1)) << i;
    }
    struct Case {
        float directionZ;
        int green;
    };
    // Diffuse light goes with the dot product of the normal and the reversed light direction. The
    // normal is (0, 0, -1), so a light travelling along +z gives 1 and full green, and one along
    // -z gives -1, which counts as 0.
    for (Case c : {Case{1, 255}, Case{-1, 0}}) {
        beginTestFrame(device);
        D3DLIGHT8 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 0};
        light.Direction = {0, 0, c.directionZ};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        D3DMATERIAL8 white{}; // meshes draw with the device's material
        white.Diffuse = {1, 1, 1, 1};
        device->SetMaterial(&white);
        mesh.render();
        Pixels pixels(device);
        EXPECT_EQ(greenOf(pixels.atFraction(0.5f, 0.5f)), c.green) << c.directionZ;
    }
}

TEST_F(MeshTest, OneFileIsOneCacheRecordSharedByItsInstances) {
    Mesh first = loaded("materials.x");
    Mesh second;
    second.init();
    // The scale and the position belong to the instance, not to the shared record, so the bounds
    // of the two meshes differ although their vertices are the same.
    second.scale.set(2, 1, 1);
    second.frame.position.set(5, 0, 0);
    second.load("materials.x");
    second.computeBounds();
    EXPECT_EQ(meshCache.size(), 1u);
    EXPECT_EQ(findCachedMesh("materials.x"), 0);
    // Names are compared with regard to case. A miss returns the number of records, here 1, so the
    // result has to be checked against the size before it is used as an index.
    EXPECT_EQ(findCachedMesh("MATERIALS.X"), 1);
    EXPECT_EQ(first.d3dMesh, second.d3dMesh);
    EXPECT_EQ(first.textures, second.textures);
    EXPECT_FLOAT_EQ(first.boundsMax.x, 1);
    EXPECT_FLOAT_EQ(second.boundsMax.x, 2);
    EXPECT_FLOAT_EQ(second.frame.position.x, 5) << "loading keeps the placement";
}

TEST_F(MeshTest, AnInstanceKeepsItsObjectsUntilItLetsGoOfThem) {
    // The braces copy the mesh into the vector and the temporary is gone after this line, so the
    // vector and the cache are what still hold the objects.
    std::vector<Mesh> owners{loaded("materials.x")}; // as the world holds them
    owners[0].lit = 0;
    // Drawing below works only if the instance has its own hold on the mesh and textures, beside
    // the cache's.
    releaseMeshCache(); // a device restore before the owners load again
    beginTestFrame(device);
    owners[0].render();
    Pixels pixels(device);
    EXPECT_EQ(pixels.atFraction(0.25f, 0.5f), 0x00ff00u);
    EXPECT_EQ(pixels.atFraction(0.75f, 0.5f), 0x0000ffu);
    // The later check for a null record means something only if the texture was recorded here.
    ASSERT_EQ(currentTexture, owners[0].textures[2]);

    // The last holder takes the textures with it: nothing is recorded as bound.
    Mesh copy = owners[0];
    // The copy is now the last holder, so the texture still exists and stays recorded.
    owners.clear();
    EXPECT_EQ(currentTexture, copy.textures[2]);
    // Releasing the last holder destroys the textures. The record has to be cleared with them, or
    // it would point at a texture that no longer exists.
    copy.release();
    EXPECT_EQ(copy.d3dMesh, nullptr);
    EXPECT_EQ(currentTexture, nullptr);
}

TEST_F(MeshTest, UnreadableOrRefusedMeshEndsTheProcessWithAMessage) {
    Mesh mesh;
    mesh.init();
    // EXPECT_EXIT runs load in a child process, so the exit does not end the test run, and matches
    // the pattern against what the child wrote to stderr.
    EXPECT_EXIT(mesh.load("missing.x"), testing::ExitedWithCode(1),
                "Error read X file   missing.x");
    // SetUp copied swap.x, so this path leads to a real file: it is the name that is refused.
    EXPECT_EXIT(mesh.load("../xfiles/swap.x"), testing::ExitedWithCode(1), "Error read X file");
}

TEST_F(MeshTest, BakedColoursDrawInPlaceOfLighting) {
    Mesh mesh = loaded("materials.x");
    EXPECT_FALSE(mesh.drawBaked());
    // A white light in front of the left half darkens it toward 200.
    std::vector<SoftLight> lights = {SoftLight(-0.5f, 0, 0, 255, 255, 255, 255, 3)};
    // The second argument is the light's position in the list. The list holds one light, so 1 is
    // past its end and the mesh has to stay unbaked.
    mesh.bakeSoftLights(lights, 1);
    EXPECT_FALSE(mesh.hasBaked) << "no light 1: not baked";
    mesh.bakeSoftLights(lights, 0);
    ASSERT_TRUE(mesh.hasBaked);
    // The world-space copy is needed only while baking and is emptied afterwards.
    EXPECT_TRUE(mesh.worldVertices.empty());

    beginTestFrame(device);
    mesh.render();
    Pixels pixels(device);
    int left = greenOf(pixels.atFraction(0.25f, 0.5f));
    // Darkening stops at 200, and the 5 below it leaves room for rounding. The upper limit of 250
    // shows that the light had an effect at all.
    EXPECT_GE(left, 195);
    EXPECT_LT(left, 250);
    EXPECT_GT(blueOf(pixels.atFraction(0.75f, 0.5f)), 150);

    // drawBaked still answers true for a mesh with visible set to 0.
    mesh.visible = 0;
    EXPECT_TRUE(mesh.drawBaked());
}

TEST_F(MeshTest, SegmentTestUsesTheWorldSpaceTriangles) {
    Mesh mesh = loaded("materials.x");
    mesh.frame.position.set(0, 0, 10);
    Vec3 hit;
    // The vertices in the buffer stay in mesh space. The panel lies at z = 0.5 there, and the
    // frame adds 10, which gives the hit at 10.5.
    ASSERT_TRUE(intersectSegmentWithMesh(Vec3(-0.7f, 0.3f, 0), mesh, Vec3(-0.7f, 0.3f, 0),
                                         Vec3(-0.7f, 0.3f, 20), hit));
    EXPECT_NEAR(hit.z, 10.5f, 1e-4);
    EXPECT_FALSE(intersectSegmentWithMesh(Vec3(), mesh, Vec3(3, 0, 0), Vec3(3, 0, 20), hit));

    // These bounds leave out the frame's position, so a caller has to add it: 0.5 + 10 = 10.5 in
    // the world.
    mesh.computeWorldBounds();
    EXPECT_NEAR(mesh.boundsMin.z, 0.5f, 1e-5) << "relative to the frame's position";
}
