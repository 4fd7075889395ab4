// Building a level from its files: grid, geometry, placements, level
// objects, hero, monsters, dots, display and the shared timers.
#include "base/app_context.h"
#include "base/game_state.h"
#include "data/options.h"
#include "world/objects/boss_and_rolling_bomb.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

using namespace level_format;

namespace {

// Single precision is enough here: the hero's start turns are quarter-turn multiples of this.
constexpr float PI = 3.1415927f;

// How far the hero is turned about (0, 1, 0) on a start cell of this code.
float heroStartTurn(int32_t code) {
    // The unturned hero faces +z, so HERO_FACING_POS_Z falls to the default. The others are turned
    // a quarter (+x), a half (-z) and three quarters (-x) of a circle.
    switch (code) {
    case code::HERO_FACING_POS_X:
        return PI / 2;
    case code::HERO_FACING_NEG_Z:
        return PI;
    case code::HERO_FACING_NEG_X:
        return 3 * PI / 2;
    default:
        return 0;
    }
}

} // namespace

void armLevelTimers() {
    gameTimers[DOT_GLOW_TIMER].set(1.0f, 10000);
    gameTimers[PARTICLE_TIMER].set(0.04f, 10000);
    gameTimers[SPARK_TIMER].set(0.1f, 10000);
    gameTimers[HALF_SECOND_TIMER].set(0.5f, 10000);
    gameTimers[BONUS_SPAWN_TIMER].set(2.0f, 10000);
    gameTimers[BLINK_TIMER].set(0.3f, 10000);
    gameTimers[musicCheckTimer].set(0.3f, 0);
    gameTimers[UNREAD_TIMER].set(100000.0f, 0);
    gameTimers[LEVEL_END_TIMER].set(5.0f, 0);
    gameTimers[TIME_OVER_TIMER].set(5000.0f, 0);
    gameTimers[GAME_OVER_TIMER].set(5000.0f, 0);
    gameTimers[BANNER_WAVE_TIMER].set(6.2831855f, 10000);
}

void World::placeHero() {
    Hero* hero = heroes.emplace();
    hero->show();
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t cellCode = cellCodes[r][c];
            if (!code::isHeroStart(cellCode)) continue;
            hero->frame.position = cellToWorld(r, c);
            if (cellCode != code::HERO_FACING_POS_Z)
                hero->frame.rotate(Vec3(0, 1, 0), heroStartTurn(cellCode));
            cellCodes[r][c] = code::FREE;
        }
    hero->addModel("vop1.mdl");
}

void World::placeMonsters() {
    int32_t n = 0; // regular monsters met, skipped or not
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t cellCode = cellCodes[r][c];
            // In level 6 at difficulty 1, 6 % 4 is 2, so the third regular monster in row order is
            // left out. With fewer than three, none is.
            if (cellCode >= code::MONSTER_FIRST && cellCode <= code::MONSTER_LAST) {
                // At difficulty 1 the (level mod 4)-th regular monster stays out.
                if (!(options.difficulty == 1 && currentLevel % 4 == n)) {
                    Monster* monster = monsters.emplace();
                    monster->show();
                    monster->frame.position = cellToWorld(r, c);
                    monster->create(cellCode - code::MONSTER_FIRST);
                    // The index follows the emplace, so the last entry of the list is this
                    // monster.
                    monster->listIndex = static_cast<int32_t>(monsters.size() - 1);
                }
                // Counted even when skipped: otherwise n would stay at the skipped number and all
                // later regular monsters would be left out too.
                ++n;
                cellCodes[r][c] = code::FREE;
            } else if (cellCode == code::BOSS) {
                Bomber* boss = monsters.emplace<Bomber>();
                boss->show();
                boss->frame.position = cellToWorld(r, c);
                // The position is set first, because Bomber::addModel settles the boss where it
                // stands.
                boss->addModel("bomba1.mdl");
                boss->listIndex = static_cast<int32_t>(monsters.size() - 1);
                cellCodes[r][c] = code::FREE;
            }
        }
}

void World::makeDotHolder() {
    MeshObject* holder = dotBillboard.emplace();
    holder->show();
    holder->effectSprites.push_back(std::make_unique<Billboard>(BillboardDesc{
        .image = "fire_ball",
        .extension = "tga",
        .offset = {-10000, 0, -10000},
        .width = 1,
        .height = 1,
        .frameTime = 0.05f,
        .repeats = 10000,
        .depthTest = 1,
    }));
}

void World::loadLevel() {
    const int32_t n = currentLevel;
    rows = columns = 30;
    cellSize = 10;
    readSpeedConfig();
    readLevelGrid(levelFileName(GRID_FILE, n));
    levelMesh.lightMapMeshName = levelFileName(LIGHT_MAP_MESH, n);
    levelMesh.load(levelFileName(LEVEL_MESH, n), levelFileName(LIGHT_MAP, n));
    readLights(SOFT_LIGHTS_FILE);
    readPlacementFile(levelFileName(WALLS_FILE, n));
    readBlocks(levelFileName(BLOCKS_FILE, n));
    readBigBlocks(levelFileName(BIG_BLOCKS_FILE, n));
    readAnimatedModels(levelFileName(FLIP_BOOKS_FILE, n));
    loadTransparentWall();
    markOccupiedCells();
    createLevelObjects();
    initDots();
    countDots();
    dotsShown = static_cast<float>(dotsLeft);
    rebuildCellGrids();
    placeHero();
    placeMonsters();
    findLightningBallEnds();
    makeDotHolder();
    buildHud();
    armLevelTimers();
    for (const auto* list : {&wallModels, &bigBlocks, &blockModels})
        for (LevelObject* model : *list)
            model->syncMesh();
    for (MeshObject* wall : transparentWalls)
        wall->syncMesh();
    glowIndex = 0;
    bannerFlareDue = false;
    camera.position.set(0, 0, 0);
    appContext().frameTime = 0.02f;
}
