// The actors' costs: one monster path search on a 60 x 60 grid, and one
// world update with 30 monsters, 100 bullets and 200 effects in play on a
// 30 x 30 level of the generated data tree (models posed as in play; nothing
// is drawn).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/game_state.h"
#include "platform/os/files.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/bullets.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

namespace {

// A grid of corridors: walls on every other row and column, with every
// fourth wall cell open, so that the search has many ways.
void layMaze(int size) {
    world.resetToStart();
    world.rows = world.columns = size;
    world.cellSize = 10;
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            bool border = r == 0 || c == 0 || r == size - 1 || c == size - 1;
            bool pillar = r % 2 == 0 && c % 2 == 0 && (r + c) % 8 != 0;
            world.cellCodes[r][c] = border || pillar ? 1 : 0;
        }
}

void BM_PathSearch60x60(benchmark::State& state) {
    layMaze(GRID_SIZE);
    auto monster = std::make_unique<Monster>();
    monster->frame.position = world.cellToWorld(1, 1);
    std::srand(7);
    for (auto _ : state) {
        monster->findPath(30, 31);
        benchmark::DoNotOptimize(monster->pathLength);
    }
    world.resetToStart();
}
BENCHMARK(BM_PathSearch60x60);

constexpr int MONSTERS = 30, BULLETS = 100, EFFECTS = 200;

// Enemy bullets over the level in all four directions, through a shielded hero.
void topUpBullets() {
    static const Vec3 ways[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = int(world.bullets.size()); i < BULLETS; ++i) {
        Bullet& b = *world.bullets.emplace();
        b.show();
        b.create(ENEMY_BULLET);
        b.frame.position = world.cellToWorld(1 + std::rand() % 28, 1 + std::rand() % 28);
        b.frame.position.y = 5;
        b.frame.forward = ways[i % 4];
    }
}

// Sparkles, hit flashes and glows, as many as the bench keeps alive.
void topUpEffects() {
    for (int i = int(world.effects.size() + world.particles.size()); i < EFFECTS; ++i) {
        Vec3 at = world.cellToWorld(1 + std::rand() % 28, 1 + std::rand() % 28);
        if (i % 2) {
            showHitFlash("me_", at);
        } else {
            auto& sparkle = *world.particles.emplace<SparkleEffect>();
            sparkle.show();
            sparkle.frame.position = at;
            sparkle.create(i % 7);
        }
    }
}

void BM_WorldUpdateWithActors(benchmark::State& state) {
    const std::string tree = TOBRIK_GAME_DIR;
    if (!std::filesystem::exists(tree + "/model/vop1.mdl") || !testDevice()) {
        state.SkipWithError("no generated data tree or no device");
        return;
    }
    AppContextGuard context(testScreen());
    const std::string previous = os::currentFolder();
    os::changeFolder(tree);
    resetGameState();
    layMaze(30);
    world.currentLevel = 1;
    world.lastLevel = 32;
    world.lives = 3;
    world.timeLeft = 500;
    for (int i = 0; i < 6; ++i)
        world.speedTable[i] = 20;
    world.speedTable[9] = 1;
    for (int i = 10; i <= 15; ++i)
        world.speedTable[i] = 1000; // rare shots: the bench keeps its own bullets
    gameTimers[HALF_SECOND_TIMER].set(0.5f, 10000);
    gameTimers[PARTICLE_TIMER].set(0.04f, 10000);
    gameTimers[BLINK_TIMER].set(0.3f, 10000);
    for (int r = 1; r < 29; ++r)
        for (int c = 1; c < 29; ++c)
            world.dotGrid[r][c] = world.cellCodes[r][c] == 0;
    world.countDots();

    Hero& hero = *world.heroes.emplace();
    hero.show();
    hero.frame.position = world.cellToWorld(15, 15);
    hero.addModel("vop1.mdl");
    hero.shieldTime = 1e9f;
    for (int i = 0; i < MONSTERS; ++i) {
        Monster& m = *world.monsters.emplace();
        m.show();
        m.frame.position = world.cellToWorld(1 + (i * 7) % 28, 1 + (i * 11) % 28);
        m.create(i % 7);
        m.listIndex = i;
    }
    const float dt = 0.02f;
    for (auto _ : state) {
        state.PauseTiming();
        topUpBullets();
        topUpEffects();
        tickGameTimers(dt);
        state.ResumeTiming();
        world.update(dt);
    }
    state.counters["bullets"] = double(world.bullets.size());
    state.counters["effects"] = double(world.effects.size() + world.particles.size());
    world.resetToStart();
    os::changeFolder(previous);
}
BENCHMARK(BM_WorldUpdateWithActors)->Unit(benchmark::kMicrosecond);

} // namespace
