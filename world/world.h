// The level being played and the game's running score: the lists that own
// every world object, the cell grid and its layers, the dots, the level
// mesh, the clock, the save slots, the tuning table and the kill tally.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/object_frame.h"
#include "base/types.h"
#include "gfx/level_mesh.h"
#include "gfx/mx_mesh.h"
#include "gfx/soft_light.h"
#include "gfx/textured_quad.h"
#include "world/level_format.h"
#include "world/objects/game_object.h"
#include "world/objects/object_list.h"
#include "world/save_file.h"

class Hero;
class Monster;
class Bullet;
class Bonus;
class LightningBall;
class ElectroBlock;

// The answer of a list search that found nothing.
constexpr int32_t NO_INDEX = 9999;

constexpr int TALLY_ROWS = 7; // monster kinds 0..6
constexpr int HUD_SPRITE_COUNT = 14;

// The cells drawn this frame: up to 8 rows and 6 columns either side of the
// cell the camera looks at (its position + (0, 0, 30)), cut to the grid.
struct CellWindow {
    int32_t centreRow = 0, centreColumn = 0; // before the cut
    int32_t rowLo = 0, rowHi = -1, columnLo = 0, columnHi = -1;
};

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    ObjectList<LevelObject> wallModels;
    ObjectList<LevelObject> levelObjects;
    ObjectList<LevelObject> bigBlocks;
    ObjectList<LevelObject> blockModels;
    ObjectList<MeshObject> transparentWalls;
    ObjectList<Hero> heroes;
    ObjectList<Monster> monsters;
    ObjectList<MeshObject> monsterEffects;
    ObjectList<Bullet> bullets;
    ObjectList<MeshObject> effects;
    ObjectList<MeshObject> particles;
    ObjectList<Bonus> bonuses;
    ObjectList<MeshObject> tallyModels;
    std::vector<std::unique_ptr<MxMesh>> animatedModels;
    std::vector<LightningBall*> lightningBalls;   // borrowed from levelObjects
    std::vector<ElectroBlock*> electroBlockPairs; // borrowed from levelObjects
    ObjectList<MeshObject> dotBillboard;
    std::vector<TexturedQuad> hudSprites;
    LevelMesh levelMesh;
    std::vector<SoftLight> softLights;
    int32_t rows = 0;
    int32_t columns = 0;
    float cellSize = 0;
    int32_t cellCodes[GRID_SIZE][GRID_SIZE] = {};
    Bonus* bonusGrid[GRID_SIZE][GRID_SIZE] = {};
    LevelObject* wallGrid[GRID_SIZE][GRID_SIZE] = {};
    LevelObject* propellerGrid[GRID_SIZE][GRID_SIZE] = {};
    LevelObject* blockGrid[GRID_SIZE][GRID_SIZE] = {};
    LevelObject* objectGrid[GRID_SIZE][GRID_SIZE] = {};
    int32_t dotGrid[GRID_SIZE][GRID_SIZE] = {};
    int32_t currentLevel = 0;
    int32_t lastLevel = 0;
    float dotsShown = 0;
    int32_t dotsLeft = 0;
    float previousScore = 0;
    float score = 0;
    int32_t lives = 0;
    float timeLeft = 0;
    Vec3 cameraGoal;
    SaveSlot saveSlots[SAVE_SLOT_COUNT + 1];
    float speedTable[level_format::TUNING_ENTRIES] = {};
    float tallyCounts[TALLY_ROWS] = {};
    float tallyValues[TALLY_ROWS] = {};
    float tallyPoints[TALLY_ROWS] = {};
    int32_t killCounts[TALLY_ROWS] = {};
    int32_t glowIndex = 0;
    int32_t tipCountdown = 0;

    // ---- Cell grid -------------------------------------------------------
    void worldToCell(const Vec3& position, int32_t& row, int32_t& column, float& rowOffset,
                     float& columnOffset) const;
    Vec3 cellToWorld(int32_t row, int32_t column) const;
    // 0 <= row < rows and 0 <= column < columns: check before indexing a layer.
    bool isInGrid(int32_t row, int32_t column) const {
        return row >= 0 && row < rows && column >= 0 && column < columns;
    }
    // The cell's code; cells outside the grid read as walls.
    int32_t codeAt(int32_t row, int32_t column) const {
        return isInGrid(row, column) ? cellCodes[row][column] : level_format::code::WALL;
    }
    bool isAreaFree(int32_t row, int32_t column) const;
    bool isNear(const Vec3& a, const Vec3& b, int32_t cellLimit, float radius) const;
    int32_t levelObjectIndexAt(int32_t row, int32_t column) const;
    int32_t blockIndexAt(int32_t row, int32_t column) const;
    void removeLevelObject(int32_t index);
    void removeBlock(int32_t index);
    void initDots();
    void eatDots();
    void countDots();
    int32_t bossIndex() const;
    bool isFinalLevel() const { return currentLevel >= lastLevel; }
    bool isLevelComplete() const;
    void rebuildCellGrids();

    // ---- Level files -------------------------------------------------------
    void readSpeedConfig();
    // A grid outside 1..60 rows or columns, or short of codes, ends the
    // process as a missing essential file does.
    void readLevelGrid(const std::string& fileName);
    void readLights(const std::string& fileName);
    void readPlacementFile(const std::string& fileName);
    void readBlocks(const std::string& fileName);
    void readBigBlocks(const std::string& fileName);
    void readAnimatedModels(const std::string& fileName);
    void loadTransparentWall();

    // ---- Loading and freeing ---------------------------------------------------
    void loadLevel();
    void markOccupiedCells();
    void createLevelObjects();
    void freeLevel();
    void restoreDevice();
    // Steps of loadLevel: the hero on its start cells, the monsters and the
    // boss on theirs, the one billboard that draws every dot.
    void placeHero();
    void placeMonsters();
    void makeDotHolder();
    // Once the whole level is built (the hero's, the monsters' and the
    // teleporters' cells freed): each lightning ball finds its track's ends.
    void findLightningBallEnds();

    // ---- Play ------------------------------------------------------------
    void update(float dt);
    void spawnBonus();
    // The bonus chance's divisor h for n bonuses on the floor at difficulty d,
    // and the kind a roll r of 0..99 gives.
    static int32_t bonusRarity(size_t n, int32_t d);
    static int32_t bonusKind(int32_t r);
    void spawnDotGlow();
    // One flare of the "LEVEL COMPLETE" banner, in front of the camera.
    void makeBannerFlare();
    // Set when the banner's flare timer fired this frame; the flare is made
    // at the start of the next update, where its drawing made it.
    bool bannerFlareDue = false;

    // ---- Drawing -----------------------------------------------------------
    CellWindow cellWindow() const;
    void draw3D(IDirect3DDevice8* device);
    void draw2D(IDirect3DDevice8* device);
    void drawStaticModels(IDirect3DDevice8* device);
    void drawMonsters(IDirect3DDevice8* device);
    void drawLevelObjects(IDirect3DDevice8* device);
    void drawDots(IDirect3DDevice8* device);
    void drawShadows(IDirect3DDevice8* device);
    void drawBillboards(IDirect3DDevice8* device);
    bool clipSegmentToWalls(Vec3& target, const Vec3& from) const;

    // ---- Head-up display, banners, tally -------------------------------------
    void buildHud();
    void drawHud(IDirect3DDevice8* device);
    void drawBossBar(IDirect3DDevice8* device);
    void drawLevelCompleteBanner(IDirect3DDevice8* device);
    void drawTimeOverBanner(IDirect3DDevice8* device);
    void drawGameOverBanner(IDirect3DDevice8* device);
    void buildTally();
    void updateTally(float dt);
    void drawTally(IDirect3DDevice8* device);

    // ---- Save slots ------------------------------------------------------------
    // False when "save.dat" could not be written; the old file then stays whole.
    bool storeSaveSlot(int32_t slot);
    bool writeSaveFile();
    void readSaveFile();
    void restoreSaveSlot(int32_t slot);

    // Frees the level and puts every member back to its value at program
    // start (tests use it between cases).
    void resetToStart();
};

extern World world;

// Places the camera over the hero, or flies it after a teleport; dt is the
// application's frame time. GameApp::updateCamera calls it.
void updateCamera(float dt);

// Arms the shared timers for a level's start (the loader's step).
void armLevelTimers();

// Loads the effect images and bonus meshes that objects made in play expect
// to find in the caches.
void preloadResources();
// What it loads: the effect images (folder "textures") and the bonus meshes.
const std::vector<std::string>& preloadedImageNames();
const std::vector<std::string>& preloadedBonusMeshes();
