// Small hand-made levels on the application's headless device: a fresh
// game folder whose art (models, meshes, images) is the generated data
// tree's, with the level files each test writes and a plain floor as every
// level's geometry.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "app/game_app.h"
#include "data/options.h"
#include "gfx/mesh.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "tests/world/world_fixture.h"

class LevelTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        device = testDevice();
        context.use(testScreen());
        if (!device) GTEST_SKIP() << "no headless device";
        namespace fs = std::filesystem;
        const fs::path game = TOBRIK_GAME_DIR;
        const fs::path fixtures = fs::path(TOBRIK_FIXTURES_DIR) / "world";
        for (const char* shared : {"model", "mx", "sound"})
            fs::create_directory_symlink(game / shared, shared);
        // The generated meshes and images but the levels' own: their geometry,
        // invisible walls and light maps.
        for (auto [subfolder, levelPrefix] :
             {std::pair{"xfiles", "level"}, std::pair{"textures", "shadow"}}) {
            fs::create_directory(subfolder);
            for (const auto& entry : fs::directory_iterator(game / subfolder)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind(levelPrefix, 0) != 0)
                    fs::create_symlink(entry.path(), fs::path(subfolder) / name);
            }
        }
        for (int level = 1; level <= 8; ++level) {
            const std::string n = std::to_string(level);
            fs::copy_file(fixtures / "floor.x", "xfiles/level" + n + "_1.x");
            fs::copy_file(fixtures / "floor_shadow.x", "xfiles/level" + n + "_shadow.x");
        }
        options = GameOptions{};
        options.soundOn = 0;
        // Meshes are cached by name: the levels' own must not come from an earlier test.
        releaseMeshCache();
    }
    void TearDown() override {
        WorldTest::TearDown();
        releaseMeshCache();
    }

  public:
    // The grid file of level n from rows of codes, row 0 first.
    static void writeLevelGrid(int n, std::initializer_list<std::initializer_list<int>> cells) {
        const int rows = static_cast<int>(cells.size());
        const int columns = static_cast<int>(cells.begin()->size());
        std::vector<std::vector<int>> grid;
        for (const auto& line : cells)
            grid.emplace_back(line);
        std::string text = std::to_string(rows) + " " + std::to_string(columns) + "\n";
        for (int c = columns - 1; c >= 0; --c) {
            for (int r = 0; r < rows; ++r)
                text += std::to_string(grid[r][c]) + " ";
            text += "\n";
        }
        writeFile("cfg/level" + std::to_string(n) + ".lev", text);
    }

    // A placement record of an unturned model at (x, y, z), scale 1.
    static std::string placement(const std::string& name, float x, float y, float z) {
        return name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
               " 1 0 0  0 1 0  0 0 1  1 1 1 end\n";
    }

  protected:
    IDirect3DDevice8* device = nullptr;
    AppContextGuard context;
};
