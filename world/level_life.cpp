// A level's cells claimed by its static models, its freeing, the restore of
// its device resources, and the preload of what objects made in play need.
#include <cstdio>

#include "base/app_context.h"
#include "gfx/texture_cache.h"
#include "world/world.h"

using namespace level_format;

// Every static model learns its cell, inside the grid or not, so that one
// outside never takes the place of cell (0, 0) in the layers.
void World::markOccupiedCells() {
    // worldToCell also reports the offsets, which are not used here.
    float rowOffset, columnOffset;
    // Big blocks learn their cell as well, but unlike walls and blocks they write no code below.
    // Both the grid and the models must be read before this, since the codes are changed in place.
    for (const auto* list : {&wallModels, &blockModels, &bigBlocks})
        for (LevelObject* model : *list)
            worldToCell(model->frame.position, model->row, model->column, rowOffset, columnOffset);
    // A wall replaces whatever code the grid file gave the cell. The grid check is needed because
    // a model outside keeps its outside row and column, which would index past the array.
    for (LevelObject* wall : wallModels)
        if (isInGrid(wall->row, wall->column)) cellCodes[wall->row][wall->column] = code::WALL;
    // Runs after the walls and claims free cells only. A walkway (3) under a block stays 3, and a
    // cell with both a wall and a block stays a wall.
    for (LevelObject* block : blockModels)
        if (isInGrid(block->row, block->column) &&
            cellCodes[block->row][block->column] == code::FREE)
            cellCodes[block->row][block->column] = code::BLOCK;
}

// Frees what a level has loaded but leaves cell codes, soft lights, score and lives alone.
// resetToStart clears those as well.
void World::freeLevel() {
    wallModels.clear();
    levelObjects.clear();
    bigBlocks.clear();
    blockModels.clear();
    transparentWalls.clear();
    heroes.clear();
    monsters.clear();
    bullets.clear();
    dotBillboard.clear();
    monsterEffects.clear();
    animatedModels.clear();
    effects.clear();
    particles.clear();
    bonuses.clear();
    tallyModels.clear();
    levelMesh.release();
    // With the pictures gone, drawHud and drawBossBar draw nothing until buildHud runs again.
    hudSprites.clear();
    // The borrowed pointers went with levelObjects; the grid layers too.
    lightningBalls.clear();
    electroBlockPairs.clear();
    // Covers the full array whatever rows and columns say, so no cell keeps a pointer to an object
    // freed above.
    for (int32_t r = 0; r < GRID_SIZE; ++r)
        for (int32_t c = 0; c < GRID_SIZE; ++c) {
            bonusGrid[r][c] = nullptr;
            wallGrid[r][c] = propellerGrid[r][c] = blockGrid[r][c] = objectGrid[r][c] = nullptr;
        }
}

// Goes through the same owning lists as freeLevel, so a new list of objects with device resources
// belongs in both. lightningBalls and electroBlockPairs are left out because they only borrow
// objects from levelObjects, which would otherwise be restored twice.
void World::restoreDevice() {
    auto restoreAll = [](const auto& list) {
        for (size_t i = 0; i < list.size(); ++i)
            list.object(i)->restore();
    };
    restoreAll(wallModels);
    restoreAll(levelObjects);
    restoreAll(bigBlocks);
    restoreAll(blockModels);
    restoreAll(transparentWalls);
    restoreAll(heroes);
    restoreAll(monsters);
    restoreAll(bullets);
    restoreAll(dotBillboard);
    restoreAll(monsterEffects);
    // This list holds plain owning pointers and has no object(i), so it needs its own loop. The
    // same goes for the HUD pictures below, which only reload their texture.
    for (auto& flipBook : animatedModels)
        flipBook->restore();
    restoreAll(effects);
    restoreAll(particles);
    restoreAll(bonuses);
    restoreAll(tallyModels);
    for (TexturedQuad& picture : hudSprites)
        picture.reloadTexture();
    levelMesh.restore();
}

void World::resetToStart() {
    // Goes first, so that objects and the pointers to them are gone before the grid size and the
    // counters return to zero.
    freeLevel();
    softLights.clear();
    rows = columns = 0;
    cellSize = 0;
    for (int32_t r = 0; r < GRID_SIZE; ++r)
        for (int32_t c = 0; c < GRID_SIZE; ++c)
            cellCodes[r][c] = dotGrid[r][c] = 0;
    currentLevel = lastLevel = 0;
    dotsShown = 0;
    dotsLeft = 0;
    previousScore = score = 0;
    lives = 0;
    timeLeft = 0;
    cameraGoal.clear();
    for (SaveSlot& slot : saveSlots)
        slot = SaveSlot{};
    // These are bare zeros without the tuning minimums, so readSpeedConfig has to run before
    // anything divides by an entry.
    for (float& entry : speedTable)
        entry = 0;
    for (int j = 0; j < TALLY_ROWS; ++j) {
        tallyCounts[j] = tallyValues[j] = tallyPoints[j] = 0;
        killCounts[j] = 0;
    }
    glowIndex = 0;
    tipCountdown = 0;
    bannerFlareDue = false;
}

namespace {

// The 179 effect images, in load order.
std::vector<std::string> preloadedImages() {
    std::vector<std::string> names = {"gunlifebar.tga",   "gunlifebar_ramka.tga", "bullet.tga",
                                      "bullet_enemy.tga", "bulletglue.tga",       "carflr10.jpg",
                                      "carflr20.jpg",     "fire_ball.tga",        "star.tga",
                                      "shade.tga",        "pointGlow_1.tga"};
    // Both ends are included, so 0 to 20 adds 21 names. The pattern needs exactly one %d, and a
    // name is cut at 63 characters.
    auto numbered = [&names](const char* pattern, int first, int last) {
        for (int i = first; i <= last; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, pattern, i);
            names.push_back(name);
        }
    };
    numbered("block%d_shadow.tga", 1, 4);
    for (const char* name : {"sparkle1_blue.tga", "sparkle1_purple.tga", "sparkle2_blue.tga",
                             "sparkle2_purple.tga", "sparkle2_green.tga", "sparkle2_red.tga"})
        names.push_back(name);
    numbered("me_%d.jpg", 0, 15);
    numbered("glue_me_%d.jpg", 0, 15);
    numbered("enemy_me_%d.jpg", 0, 15);
    numbered("exp_%d.tga", 0, 20);
    numbered("explosion2_%d.jpg", 0, 20);
    // The number is not padded: the names run from blow000.jpg to blow0014.jpg, and flare1_00
    // below works the same way.
    numbered("blow00%d.jpg", 0, 14);
    // Three glows times four colours give 12 names, from glow1_blue.tga to glow3_yellow.tga, with
    // the colour changing fastest.
    for (const char* glow : {"glow1_", "glow2_", "glow3_"})
        for (const char* colour : {"blue", "green", "red", "yellow"})
            names.push_back(std::string(glow) + colour + ".tga");
    numbered("lightning1_%d.tga", 0, 4);
    numbered("lightning2_%d.tga", 0, 10);
    numbered("lightning_ball1_%d.tga", 0, 4);
    numbered("lightning_ball_sfx1_%d.tga", 0, 4);
    numbered("flare1_00%d.tga", 0, 14);
    return names;
}

} // namespace

const std::vector<std::string>& preloadedImageNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and every caller sees the same list.
    static const std::vector<std::string> names = preloadedImages();
    return names;
}

const std::vector<std::string>& preloadedBonusMeshes() {
    static const std::vector<std::string> names = {"superspeed1.x", "2bullet1.x", "4sides1.x",
                                                   "bucks1.x",      "heart1.x",   "armour1.x",
                                                   "glue1.x",       "clock1.x",   "momentomore1.x"};
    return names;
}

void preloadResources() {
    for (const std::string& name : preloadedImageNames())
        spriteTextureCache.load(appContext().device, "textures", name);
    for (const std::string& name : preloadedBonusMeshes()) {
        MeshObject holder;
        holder.show();
        holder.addModel(name);
    }
}
