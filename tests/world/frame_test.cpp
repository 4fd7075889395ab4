// One frame of a small level drawn from the play camera, read back, and the
// camera kept out of the invisible wall.
#include "base/scene.h"
#include "tests/support/image_files.h"
#include "tests/world/level_fixture.h"
#include "world/objects/hero.h"

namespace {

using FrameTest = LevelTest;

// The pixel a world point lands on with the device's view and projection.
std::pair<UINT, UINT> screenPoint(IDirect3DDevice8* device, const Vec3& p) {
    D3DMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    auto apply = [](const D3DMATRIX& m, const float in[4], float out[4]) {
        for (int j = 0; j < 4; ++j)
            out[j] = in[0] * m.m[0][j] + in[1] * m.m[1][j] + in[2] * m.m[2][j] + in[3] * m.m[3][j];
    };
    const float point[4] = {p.x, p.y, p.z, 1};
    float viewed[4], clip[4];
    apply(view, point, viewed);
    apply(projection, viewed, clip);
    const float x = (clip[0] / clip[3] + 1) * 0.5f * TEST_WIDTH;
    const float y = (1 - clip[1] / clip[3]) * 0.5f * TEST_HEIGHT;
    return {static_cast<UINT>(x), static_cast<UINT>(y)};
}

void drawFrame(IDirect3DDevice8* device) {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, float(TEST_WIDTH) / float(TEST_HEIGHT), 1,
                               2000);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    beginScene(device, camera);
    device->SetRenderState(D3DRS_AMBIENT, 0xffffffff); // no lights: ambient shows the colours
    world.draw3D(device);
    world.draw2D(device);
}

TEST_F(FrameTest, FloorWallDotAndHeroShowFromThePlayCamera) {
    // Rows run along x (screen right), columns along z (screen up).
    writeLevelGrid(1, {{0, 0, 0}, {3, 99, 0}, {0, 0, 0}});
    writeFile("cfg/level1_1.sta", placement("wall1_1.x", 15, 0, 5)); // cell (2, 1)
    preloadResources();
    world.loadLevel();
    world.heroes[0]->timers[Hero::RESPAWN_TIMER].set(0, 0);
    world.update(0.02f);
    updateCamera(0.02f);
    world.dotsShown = 0; // keep the display's digits away from the scene

    drawFrame(device);
    const auto hero = screenPoint(device, world.cellToWorld(1, 1) + Vec3(0, 2, 0));
    const auto wall = screenPoint(device, world.cellToWorld(2, 1) + Vec3(0, 5, 0));
    const auto dot = screenPoint(device, world.cellToWorld(1, 2) + Vec3(0, 4, 0));
    const auto bare =
        screenPoint(device, world.cellToWorld(1, 0) + Vec3(3, 0, 3)); // code 3: no dot
    const auto beyond = screenPoint(device, Vec3(60, 0, 5));          // past the floor's edge
    Pixels pixels(device);

    // The level mesh without a texture or light map draws white.
    const uint32_t floor = pixels.at(bare.first, bare.second);
    EXPECT_COLOUR_NEAR(floor, 0xffffffu, 8);
    EXPECT_EQ(pixels.at(beyond.first, beyond.second), 0x66aaeeu); // the clear colour
    for (auto [name, at] :
         {std::pair{"hero", hero}, std::pair{"wall", wall}, std::pair{"dot", dot}})
        EXPECT_FALSE(closeColour(pixels.at(at.first, at.second), floor, 24))
            << name << " at " << at.first << "," << at.second << ": " << std::hex
            << pixels.at(at.first, at.second);
}

TEST_F(FrameTest, CameraStopsAtTheInvisibleWallAndSoDoesItsFly) {
    std::filesystem::copy_file(std::filesystem::path(TOBRIK_FIXTURES_DIR) / "world/wall_plane.x",
                               "xfiles/level3_transperentWall.x");
    writeLevelGrid(3, {{0, 0, 0}, {0, 99, 0}, {0, 0, 0}}); // the hero at (5, 0, 5)
    world.currentLevel = 3;
    world.loadLevel();
    Hero& hero = *world.heroes[0];
    hero.frame.position.set(5, 0,
                            10); // the wall z = 0 lies between F (z 35) and the camera (z -15)
    updateCamera(0.02f);
    EXPECT_NEAR(camera.position.z, 0.2f, 1e-3f);
    EXPECT_NEAR(camera.position.y, 120, 1e-3f);

    hero.flyingIn = 1;
    world.cameraGoal.set(5, 120, -500);
    int frames = 0;
    while (hero.flyingIn && frames < 1000) {
        updateCamera(0.02f);
        ++frames;
    }
    EXPECT_LT(frames, 5); // stopped at the wall at once, far from the goal
    EXPECT_EQ(hero.timers[Hero::RESPAWN_TIMER].remaining, 2.0f);
}

} // namespace
