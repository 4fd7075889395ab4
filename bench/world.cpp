// The world on a level of the generated data tree: one update of the whole
// level, loading and freeing a level, and one play frame drawn by the device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "base/game_state.h"
#include "base/scene.h"
#include "data/options.h"
#include "gfx/mesh.h"
#include "gfx_support.h"
#include "world/objects/hero.h"
#include "world/world.h"

namespace {

// The level with the most to do: the last one (boss, bombs, every monster kind).
constexpr int BENCH_LEVEL = 32;

// The data tree as the working folder and the screen's device as the
// application's, for as long as it lives.
struct WorldBench {
    explicit WorldBench(UINT width, UINT height)
        : screen(benchScreen(width, height)), context(screen), inGame(TOBRIK_GAME_DIR) {
        options = GameOptions{};
        options.soundOn = 0;
        options.difficulty = 4;
        resetGameState();
        world.resetToStart();
        world.lastLevel = 32;
        world.currentLevel = BENCH_LEVEL;
    }
    ~WorldBench() {
        world.resetToStart();
        releaseMeshCache();
    }
    // The level loaded, with the clock and lives that keep it playing.
    void startLevel() {
        world.loadLevel();
        world.timeLeft = 300;
        world.lives = 1000;
        preloadResources();
    }
    HeadlessDevice& screen;
    AppContextGuard context;
    InFolder inGame;
};

void BM_WorldUpdate(benchmark::State& state) {
    WorldBench bench(320, 240);
    if (!bench.screen.device) {
        state.SkipWithError("no device");
        return;
    }
    bench.startLevel();
    for (auto _ : state) {
        tickGameTimers(0.02f);
        world.update(0.02f);
        updateCamera(0.02f);
        world.timeLeft = 300;
        world.lives = 1000;
    }
    state.counters["monsters"] = static_cast<double>(world.monsters.size());
    state.counters["bullets"] = static_cast<double>(world.bullets.size());
    state.counters["levelObjects"] = static_cast<double>(world.levelObjects.size());
}
BENCHMARK(BM_WorldUpdate)->Unit(benchmark::kMicrosecond);

void BM_LoadAndFreeLevel(benchmark::State& state) {
    WorldBench bench(320, 240);
    if (!bench.screen.device) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        world.loadLevel();
        world.freeLevel();
    }
}
BENCHMARK(BM_LoadAndFreeLevel)->Unit(benchmark::kMillisecond);

// 3D pass, billboard pass and display of one play frame at 800 x 600.
void BM_PlayFrame800x600(benchmark::State& state) {
    WorldBench bench(800, 600);
    IDirect3DDevice8* device = bench.screen.device;
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    bench.startLevel();
    for (int i = 0; i < 50; ++i) { // a few frames of play: shots, effects, the camera in place
        tickGameTimers(0.02f);
        world.update(0.02f);
        updateCamera(0.02f);
    }
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 800.0f / 600.0f, 1, 2000);
    double probe = probeFrameMilliseconds(800, 600);
    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        beginScene(device, camera);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetRenderState(D3DRS_AMBIENT, 0xff808080);
        world.draw3D(device);
        world.draw2D(device);
        endScene(device);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        gpu::finishFrame(device);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    reportRatioToProbe(state, frames, probe, 800, 600);
}
BENCHMARK(BM_PlayFrame800x600)->Unit(benchmark::kMillisecond);

} // namespace
