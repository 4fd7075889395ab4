// One world frame's worth of the graphics resources: a level mesh with its
// light map and 300 camera-facing billboards.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/scene.h"
#include "gfx/billboard.h"
#include "gfx/level_mesh.h"
#include "gfx/texture_cache.h"
#include "gfx_support.h"

static void BM_LevelMeshAnd300Billboards(benchmark::State& state) {
    HeadlessDevice& screen = benchScreen(640, 480);
    IDirect3DDevice8* device = screen.device;
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    AppContextGuard context(screen);
    TempFolder folder;
    folder.enter();
    // A level of 40 x 40 squares (3200 faces); its light-map mesh has the same faces.
    folder.write("xfiles/level1_1.x", gridMeshText(40, 300, "floor.bmp"));
    folder.write("xfiles/level1_shadow.x", gridMeshText(40, 300, "shadow1.bmp"));
    writeBmp("xfiles/floor.bmp", 4, 4, solid(0xffc0a080));
    writeBmp("textures/shadow1.bmp", 4, 4, solid(0xff808080));
    writeTga("textures/glow.tga", 4, 4, solid(0x80ffffff));
    LevelMesh level;
    level.lightMapMeshName = "level1_shadow.x";
    level.load("level1_1.x", "shadow1.bmp");

    spriteTextureCache.load(device, "textures", "glow.tga");
    std::vector<std::unique_ptr<Billboard>> billboards;
    for (int i = 0; i < 300; ++i)
        billboards.push_back(std::make_unique<Billboard>(
            BillboardDesc{.image = "glow",
                          .offset = {static_cast<float>(i % 20 * 30 - 300), 10.0f,
                                     static_cast<float>(i / 20 * 30 - 200)},
                          .width = 8.0f,
                          .height = 8.0f,
                          .destBlend = D3DBLEND_ONE,
                          .colour = {255.0f, 200.0f, 100.0f, 255.0f},
                          .frameTime = 0.05f,
                          .repeats = 9999,
                          .depthTest = 1}));

    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 640.0f / 480.0f, 1, 1100);
    ObjectFrame viewer;
    viewer.position.set(0, 150, -400);
    viewer.turnToward(viewer.forward, Vec3(0, 0, 0));
    for (auto _ : state) {
        beginScene(device, viewer);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        level.draw(device);
        resetWorldTransform(device);
        device->SetVertexShader(COLOURED_VERTEX_FVF);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        for (auto& b : billboards) {
            b->animate(0.016f);
            b->drawFacing(viewer, device);
        }
        endScene(device);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        gpu::finishFrame(device);
    }
    level.release();
    emptyTextureCaches();
    releaseMeshCache();
}
BENCHMARK(BM_LevelMeshAnd300Billboards)->Unit(benchmark::kMillisecond);
