// A level of the tree loaded and drawn by the world's own passes from the
// play camera over the hero's start. With TOBRIK_LEVEL_SHOT set to a file
// name (and TOBRIK_LEVEL to a level number, 1 by default) the picture is
// written there as a PNG, for instance from build/:
//   TOBRIK_LEVEL=18 TOBRIK_LEVEL_SHOT=level.png SDL_VIDEODRIVER=offscreen
//   ./tests/test_gamedata --gtest_filter='*LevelFromThePlayCamera*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <stdexcept>

#include "base/fatal_exit.h"
#include "base/game_state.h"
#include "base/scene.h"
#include "data/options.h"
#include "gfx/lights.h"
#include "gfx/mesh.h"
#include "gfx/model.h"
#include "gfx/texture_cache.h"
#include "platform/gpu/read_back.h"
#include "platform/os/files.h"
#include "tests/gamedata/game_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_screen_test.h"
#include "tools/image_writers/image_writers.h"
#include "world/world.h"

namespace {

constexpr UINT SHOT_WIDTH = 800, SHOT_HEIGHT = 600;

using OnTheDevice = TestScreenTest;

} // namespace

TEST_F(OnTheDevice, ALevelFromThePlayCamera) {
    InFolder data(TOBRIK_GAME_DIR);
    ASSERT_TRUE(data.entered());
    resetModelFolder();
    setFatalExitHook([](FatalNotice, const std::string& text) { throw std::runtime_error(text); });
    useGameDeviceState(SHOT_WIDTH, SHOT_HEIGHT);

    resetGameState();
    options.difficulty = 2;
    world.resetToStart();
    world.lastLevel = 32;
    const char* level = std::getenv("TOBRIK_LEVEL");
    world.currentLevel = level ? std::atoi(level) : 1;
    ASSERT_NO_THROW(world.loadLevel());
    ASSERT_EQ(world.heroes.size(), 1u);
    world.update(0.02f); // the models take their places
    updateCamera(0.02f);

    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    beginScene(device, camera);
    world.draw3D(device);
    device->EndScene();
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    ASSERT_TRUE(gpu::readBackBuffer(device, argb, w, h));
    if (const char* path = std::getenv("TOBRIK_LEVEL_SHOT"))
        image_writers::writeFile(path, image_writers::png({w, h, argb}, false));
    // Floor, walls, ground and dots in many shades, hardly a pixel left black.
    std::set<uint32_t> colours;
    int black = 0;
    for (uint32_t c : argb) {
        colours.insert(c & 0xf0f0f0);
        black += (c & 0xffffff) == 0;
    }
    EXPECT_GT(colours.size(), 60u);
    EXPECT_LT(black, static_cast<int>(argb.size() / 20));

    world.freeLevel();
    world.resetToStart();
    setFatalExitHook(nullptr);
    clearModelCache();
    releaseMeshCache();
    emptyTextureCaches();
    sceneLights.clear();
}
