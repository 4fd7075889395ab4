// The base of the actor tests: the generated data tree as working folder, a
// headless device for the models and meshes, a clean world with a sane tuning
// table and the shared timers armed as a level load arms them, and one play
// frame of the actors with a fixed dt.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "base/helpers.h"
#include "data/options.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_level.h"
#include "world/level_format.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/bullets.h"
#include "world/world.h"

class ActorTest : public testing::Test {
  protected:
    static constexpr float DT = 0.02f;

    void SetUp() override {
        if (!std::filesystem::exists(std::string(TOBRIK_GAME_DIR) + "/model/vop1.mdl"))
            GTEST_SKIP() << "no generated data tree";
        if (!testDevice()) GTEST_SKIP() << "no device";
        context.use(testScreen());
        inDataTree.emplace(TOBRIK_GAME_DIR);
        ASSERT_TRUE(inDataTree->entered());
        resetGameState();
        options = GameOptions{};
        std::srand(1234);
        restartWorld();
        armLevelTimers();
    }

    // A world without a level: 3 lives, 500 s on the clock, the tuning below.
    static void restartWorld() {
        world.resetToStart();
        world.currentLevel = 1;
        world.lastLevel = 32;
        world.lives = 3;
        world.timeLeft = 500;
        // Monster speeds 20..25, difficulty factors, a 1 s shot period, rarity 2 (always).
        for (int i = 0; i < 6; ++i)
            world.speedTable[i] = 20.0f + i;
        world.speedTable[6] = 1.5f;
        world.speedTable[7] = 2.0f;
        world.speedTable[8] = 2.5f;
        world.speedTable[9] = 1.0f;
        for (int i = 10; i <= 15; ++i)
            world.speedTable[i] = 2.0f;
    }

    // Level n of the data tree, loaded as the game loads it, with 3 lives and
    // 500 s; false when the tree has no such level.
    static bool loadTreeLevel(int n) {
        const std::string grid = level_format::levelFileName(level_format::GRID_FILE, n);
        if (!fileExists(grid.c_str())) return false;
        restartWorld();
        world.currentLevel = n;
        world.loadLevel();
        world.lives = 3;
        world.timeLeft = 500;
        return true;
    }

    void TearDown() override {
        for (int key : {os::VK_LEFT, os::VK_RIGHT, os::VK_UP, os::VK_DOWN, os::VK_SPACE})
            os::injectKeyState(key, false);
        world.resetToStart();
        inDataTree.reset();
    }

    // One play frame of the actors: the shared timers, the hero, the
    // monsters, then the transient lists (spent objects deleted after their
    // update), then the dots.
    void frame(float dt = DT) {
        tickGameTimers(dt);
        for (Hero* hero : world.heroes)
            hero->update(dt);
        for (Monster* monster : world.monsters)
            monster->update(dt);
        updateAndSweep(world.bullets, dt);
        updateAndSweep(world.monsterEffects, dt);
        updateAndSweep(world.effects, dt);
        updateAndSweep(world.particles, dt);
        updateAndSweep(world.bonuses, dt);
        world.eatDots();
        world.countDots();
    }

    void frames(int count, float dt = DT) {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }

    template <class T> static void updateAndSweep(ObjectList<T>& list, float dt) {
        for (size_t i = 0; i < list.size();) {
            list[i]->update(dt);
            if (list[i]->isActive()) {
                ++i;
                continue;
            }
            if constexpr (std::is_same_v<T, Bonus>) {
                Bonus* bonus = list[i];
                if (world.isInGrid(bonus->row, bonus->column))
                    world.bonusGrid[bonus->row][bonus->column] = nullptr;
            }
            list.erase(i);
        }
    }

    static void hold(int key, bool held = true) { os::injectKeyState(key, held); }

    Hero& hero() { return theHero(); }

    AppContextGuard context;
    std::optional<InFolder> inDataTree;
};
