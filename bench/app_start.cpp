// Start-up as the program runs it: the window, the device, the one-time
// set-up, the windowed device, the switch to full screen with its full
// restore, up to the first drawn interface frame; on the default data tree,
// headless. The video system is started afresh for every launch.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

#include "tests/support/game_session.h"

static void BM_StartToFirstMenuFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        GameSession* game = new GameSession;
        bool started = game->launch() && game->run(1);
        auto end = std::chrono::steady_clock::now();
        delete game; // closes the window
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!started) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
