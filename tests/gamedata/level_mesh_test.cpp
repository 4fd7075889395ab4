// The levels' floors loaded and drawn by the game's level mesh on the real
// device: every face finds its place on the light map, the floor lies on the
// light map's bright places, and it draws.
#include <gtest/gtest.h>

#include <array>

#include "base/scene.h"
#include "gfx/level_mesh.h"
#include "gfx/mesh.h"
#include "platform/gpu/image.h"
#include "platform/os/files.h"
#include "tests/gamedata/game_files.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/temp_folder.h"

TEST(LevelMeshOnTheDevice, EveryFloorFaceFindsItsLightMapPlaceAndTheFloorFillsTheView) {
    IDirect3DDevice8* device = testDevice();
    if (!device) GTEST_SKIP() << "no device";
    AppContextGuard context(testScreen());
    InFolder data(TOBRIK_GAME_DIR);
    ASSERT_TRUE(data.entered());
    for (int n : {1, 32}) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelMesh level;
        level.lightMapMeshName = "level" + std::to_string(n) + "_shadow.x";
        level.load("level" + std::to_string(n) + "_1.x", "shadow" + std::to_string(n) + ".bmp");
        ASSERT_GT(level.faceCount, 0u);
        ASSERT_NE(level.vertexBuffer, nullptr);
        EXPECT_NE(level.lightMapTextures.at(0), nullptr);
        // A face without a match keeps (0, 0) at all three corners.
        BYTE* locked = nullptr;
        ASSERT_TRUE(SUCCEEDED(level.vertexBuffer->Lock(0, 0, &locked, D3DLOCK_READONLY)));
        const LevelVertex* v = reinterpret_cast<const LevelVertex*>(locked);
        std::vector<std::array<float, 2>> coords;
        for (UINT i = 0; i < level.faceCount * 3; ++i)
            coords.push_back({v[i].lightMapU, v[i].lightMapV});
        level.vertexBuffer->Unlock();
        int unmatched = 0;
        for (UINT f = 0; f < level.faceCount; ++f) {
            bool none = true;
            for (int k = 0; k < 3; ++k)
                none = none && coords[3 * f + k][0] == 0 && coords[3 * f + k][1] == 0;
            unmatched += none;
        }
        EXPECT_EQ(unmatched, 0);

        // The light map is bright where the floor is and dark under the
        // walls: each floor face (material 0) lies on a bright place.
        std::vector<uint8_t> bytes = readGameFile("textures/shadow" + std::to_string(n) + ".bmp");
        gpu::Image map;
        ASSERT_TRUE(gpu::decodeImage(bytes.data(), bytes.size(), map));
        int onDark = 0, floorFaces = 0;
        for (size_t r = 0; r < level.attributeRanges.size(); ++r) {
            if (level.attributeRanges[r].AttribId != 0) continue;
            for (uint32_t f : level.visibleFaces[r]) {
                float u = 0, w = 0;
                for (int k = 0; k < 3; ++k)
                    u += coords[3 * f + k][0] / 3, w += coords[3 * f + k][1] / 3;
                uint32_t texel = map.pixels[static_cast<UINT>(w * map.height) * map.width +
                                            static_cast<UINT>(u * map.width)];
                onDark += (texel >> 8 & 0xff) < 64;
                ++floorFaces;
            }
        }
        EXPECT_GT(floorFaces, 100);
        EXPECT_EQ(onDark, 0);

        // Drawn from above, the floor and the ground around the grid cover
        // most of the view (the walls' cells have no floor).
        D3DPRESENT_PARAMETERS params = testScreen().windowedParams();
        device->Reset(&params);
        D3DXMATRIX view, projection;
        D3DXVECTOR3 eye(0, 120, -25), at(0, 0, -5), up(0, 0, 1);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, float(TEST_WIDTH) / TEST_HEIGHT, 1,
                                   1100);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->BeginScene();
        level.draw(device);
        Pixels pixels(device);
        UINT painted = 0;
        for (UINT y = 0; y < pixels.height(); ++y)
            for (UINT x = 0; x < pixels.width(); ++x)
                painted += pixels.at(x, y) != 0;
        EXPECT_GT(painted, pixels.width() * pixels.height() / 3);
        level.release();
    }
    releaseMeshCache();
}
