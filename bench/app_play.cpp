// Frames of the whole program, the whole turn of the message loop as the
// program runs it (update, drawing, present), on the default data tree,
// headless: level 1 in play (the hero walks toward the dots) and the main
// menu (only the backdrop panels move), each in full screen on a desktop of
// the picture's 800 x 600 (drawn straight into the window at 1:1) and on a
// 1920 x 1080 desktop (drawn off-screen and scaled to 1440 x 1080 between
// black bars, as a player sees it). Each frame is finished; reports the
// median frame, the CPU of all threads per frame and the frame's ratio to
// the reference drawing at 800 x 600.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "gfx_support.h"
#include "platform/gpu/draw_stats.h"
#include "tests/support/game_session.h"
#include "tests/support/play_through.h"
#include "world/world.h"

namespace {

double cpuMilliseconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

enum Scene { PLAY, MENU };

// Args: scene, desktop width and height.
void BM_Frame(benchmark::State& state) {
    Scene scene = Scene(state.range(0));
    int desktopWidth = int(state.range(1)), desktopHeight = int(state.range(2));
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameSession game;
    // The offscreen driver's display is 1024 x 768 and its windows keep the
    // buffers they were made with: the window is made of the desktop's size
    // and, once full screen, given that size back.
    gameApp.window = os::createWindow(gameApp.windowTitle, desktopWidth, desktopHeight, false);
    if (!gameApp.window || !game.launch()) {
        state.SkipWithError("the game did not start");
        return;
    }
    SDL_Window* sdl = SDL_GL_GetCurrentWindow(); // the game's, its device's context current
    SDL_SetWindowFullscreen(sdl, 0);
    SDL_SetWindowSize(sdl, desktopWidth, desktopHeight);
    game.focus();
    if (scene == PLAY) {
        world.currentLevel = 1;
        gameApp.reloadAll();
        world.lives = 6;
        menuActive = 0;
    }
    PlayThroughDriver driver;
    std::srand(1); // the same choices of the monsters in every run
    game.run(30);
    double probe = probeFrameMilliseconds(800, 600);
    std::vector<double> frames;
    gpu::DrawStats drawsBefore;
    gpu::drawStats(gameApp.device, drawsBefore);
    double cpuBefore = cpuMilliseconds();
    for (auto _ : state) {
        if (scene == PLAY) driver.steer();
        auto start = std::chrono::steady_clock::now();
        game.run(1);
        gpu::finishFrame(gameApp.device); // presented and drawn
        auto end = std::chrono::steady_clock::now();
        double seconds = std::chrono::duration<double>(end - start).count();
        frames.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms"] = (cpuMilliseconds() - cpuBefore) / double(frames.size());
    gpu::DrawStats drawsAfter;
    gpu::drawStats(gameApp.device, drawsAfter);
    state.counters["gl_draws"] =
        double(drawsAfter.glDraws - drawsBefore.glDraws) / double(frames.size());
    driver.releaseKeys();
    reportRatioToProbe(state, frames, probe, 800, 600);
    state.counters["back_buffer_width"] = gameApp.backBufferDesc.Width;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl, &w, &h);
    state.counters["desktop_width"] = w;
}

} // namespace

BENCHMARK(BM_Frame)
    ->ArgNames({"menu", "desktop_w", "h"})
    ->Args({PLAY, 800, 600})
    ->Args({PLAY, 1920, 1080})
    ->Args({MENU, 800, 600})
    ->Args({MENU, 1920, 1080})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
