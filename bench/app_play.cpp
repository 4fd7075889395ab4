// Play frames of level 1 at 800 x 600, the whole turn of the message loop as
// the program runs it (update, both drawing passes, present), on the default
// data tree, headless; the hero walks toward the dots. Each frame is
// finished; reports the median frame and its ratio to the reference drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "gfx_support.h"
#include "tests/support/game_session.h"
#include "tests/support/play_through.h"
#include "world/world.h"

static void BM_PlayFrameLevelOne(benchmark::State& state) {
    GameSession game;
    if (!game.launch()) {
        state.SkipWithError("the game did not start");
        return;
    }
    game.focus();
    world.currentLevel = 1;
    gameApp.reloadAll();
    world.lives = 6;
    menuActive = 0;
    PlayThroughDriver driver;
    game.run(10);
    double probe = probeFrameMilliseconds(800, 600);
    std::vector<double> frames;
    for (auto _ : state) {
        driver.steer();
        auto start = std::chrono::steady_clock::now();
        game.run(1);
        gpu::finishFrame(gameApp.device); // presented and drawn
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        frames.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    driver.releaseKeys();
    reportRatioToProbe(state, frames, probe, 800, 600);
    state.counters["back_buffer_width"] = gameApp.backBufferDesc.Width;
}
BENCHMARK(BM_PlayFrameLevelOne)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
