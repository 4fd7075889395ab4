// Loading a 20,000-triangle .x file into the mesh cache: parse, sort, axis
// change, normals, smoothing and bounds.
#include <benchmark/benchmark.h>

#include "gfx/mesh.h"
#include "gfx_support.h"

static void BM_LoadMesh20000Triangles(benchmark::State& state) {
    HeadlessDevice& screen = benchScreen(64, 64);
    IDirect3DDevice8* device = screen.device;
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    AppContextGuard context(screen);
    TempFolder folder;
    folder.enter();
    folder.write("xfiles/grid.x", gridMeshText(100, 500, "floor.bmp"));
    for (auto _ : state) {
        releaseMeshCache();
        Mesh mesh;
        mesh.init();
        mesh.load("grid.x");
        benchmark::DoNotOptimize(mesh.d3dMesh);
    }
    releaseMeshCache();
}
BENCHMARK(BM_LoadMesh20000Triangles)->Unit(benchmark::kMillisecond);
