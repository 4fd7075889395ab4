// The cell-code factory: the level objects of a level, made from its grid.
#include "world/objects/boss_and_rolling_bomb.h"
#include "world/objects/cannons.h"
#include "world/objects/cycle_traps.h"
#include "world/objects/electric_barrier.h"
#include "world/objects/moving_traps.h"
#include "world/objects/teleporter_box_and_shadow.h"
#include "world/world.h"

using namespace level_format;

namespace {

// One row of the factory: the codes it takes and what it makes of a cell.
struct FactoryRow {
    int32_t firstCode, lastCode;
    void (*make)(World& w, int32_t row, int32_t column);
};

// Appends a new object of class T to world.levelObjects and shows it, ready
// for its creation operation.
template <class T> T& addLevelObject(World& w) {
    T* object = w.levelObjects.emplace<T>();
    object->show();
    return *object;
}

void makeBox(World& w, int32_t row, int32_t column) {
    ExplosiveBox& box = addLevelObject<ExplosiveBox>(w);
    box.addModel("box1_expl.x");
    box.frame.position = w.cellToWorld(row, column);
    if (!box.meshes.empty()) box.meshes.front().computeBounds();
    box.row = row;
    box.column = column;
    box.cellCode = w.cellCodes[row][column];
}

void makeTeleporter(World& w, int32_t row, int32_t column) {
    addLevelObject<Teleporter>(w).create("teleporter1_1.x", w.cellCodes[row][column], row, column);
}

// A barrier run starts at a cell whose code differs from the cell before
// (row before for 31, column before for 32); the second post stands on its
// last cell, where the code changes or the grid ends.
void makeBarrier(World& w, int32_t row, int32_t column) {
    const int32_t runCode = w.cellCodes[row][column];
    const int32_t dr = runCode == code::BARRIER_DOWN_COLUMN ? 1 : 0;
    const int32_t dc = 1 - dr;
    if (w.codeAt(row - dr, column - dc) == runCode) return;
    ElectroBlock& first = addLevelObject<ElectroBlock>(w);
    first.create("electroblock1_1.x", runCode, row, column);
    int32_t lastRow = row, lastColumn = column;
    while (w.isInGrid(lastRow + dr, lastColumn + dc) &&
           w.cellCodes[lastRow + dr][lastColumn + dc] == runCode) {
        lastRow += dr;
        lastColumn += dc;
    }
    ElectroBlock& second = addLevelObject<ElectroBlock>(w);
    second.create("electroblock1_1.x", w.cellCodes[lastRow][lastColumn], lastRow, lastColumn);
    first.partner = &second;
    first.buildBeam();
    w.electroBlockPairs.push_back(&first);
}

void makeLightningBall(World& w, int32_t row, int32_t column) {
    LightningBall& ball = addLevelObject<LightningBall>(w);
    ball.create(w.cellCodes[row][column], row, column);
    w.lightningBalls.push_back(&ball);
}

void makeElectricTrap(World& w, int32_t row, int32_t column) {
    addLevelObject<ElectricTrap>(w).create("electrictrap.x", w.cellCodes[row][column], row, column);
}

void makeThorns(World& w, int32_t row, int32_t column) {
    addLevelObject<Thorns>(w).create("sharps1.x", w.cellCodes[row][column], row, column);
}

void makeGun(World& w, int32_t row, int32_t column) {
    addLevelObject<Gun>(w).create(w.cellCodes[row][column], row, column);
}

void makeGlueGun(World& w, int32_t row, int32_t column) {
    addLevelObject<GlueGun>(w).create(w.cellCodes[row][column], row, column);
}

void makePropeller(World& w, int32_t row, int32_t column) {
    addLevelObject<Propeller>(w).create(w.cellCodes[row][column], row, column);
}

void makeDoors(World& w, int32_t row, int32_t column) {
    addLevelObject<Doors>(w).create("doors1_2.x", w.cellCodes[row][column], row, column);
}

void makeSlidingThorns(World& w, int32_t row, int32_t column) {
    addLevelObject<HorizontalThorns>(w).create("thornshoris_left1_1.x", w.cellCodes[row][column],
                                               row, column);
}

void makeRollingBomb(World& w, int32_t row, int32_t column) {
    MonsterBomb* bomb = w.monsters.emplace<MonsterBomb>();
    bomb->show();
    bomb->createOnCell("monbomb.mdl", w.cellCodes[row][column], row, column);
}

// Each cell is tested against the rows in this order, its code read afresh
// for every row (a creation may change it).
constexpr FactoryRow FACTORY_ROWS[] = {
    {code::BOX, code::BOX, makeBox},
    {code::TELEPORTER_FIRST, code::TELEPORTER_LAST, makeTeleporter},
    {code::BARRIER_DOWN_COLUMN, code::BARRIER_DOWN_COLUMN, makeBarrier},
    {code::BARRIER_ALONG_ROW, code::BARRIER_ALONG_ROW, makeBarrier},
    {code::LIGHTNING_BALL_A, code::LIGHTNING_BALL_B, makeLightningBall},
    {code::ELECTRIC_TRAP_FIRST, code::ELECTRIC_TRAP_LAST, makeElectricTrap},
    {code::BOMB_A, code::BOMB_B, makeRollingBomb},
    {code::THORNS_A, code::THORNS_B, makeThorns},
    {code::GUN_FIRST, code::GUN_LAST, makeGun},
    {code::GLUE_GUN_FIRST, code::GLUE_GUN_LAST, makeGlueGun},
    {code::PROPELLER_FIRST, code::PROPELLER_LAST, makePropeller},
    {code::DOORS_A, code::DOORS_B, makeDoors},
    {code::SLIDING_THORNS_FIRST, code::SLIDING_THORNS_LAST, makeSlidingThorns},
};

// Odd codes pair with the next, even ones with the one before; when several
// teleporters carry the partner's code, the last in list order wins.
void pairTeleporters(World& w) {
    for (LevelObject* object : w.levelObjects) {
        auto* teleporter = dynamic_cast<Teleporter*>(object);
        if (!teleporter) continue;
        const int32_t code = teleporter->cellCode;
        const int32_t partnerCode = code % 2 == 0 ? code - 1 : code + 1;
        teleporter->partner = nullptr;
        for (LevelObject* other : w.levelObjects)
            if (auto* candidate = dynamic_cast<Teleporter*>(other);
                candidate && candidate->cellCode == partnerCode)
                teleporter->partner = candidate;
    }
}

} // namespace

void World::createLevelObjects() {
    lightningBalls.clear();
    electroBlockPairs.clear();
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            for (const FactoryRow& factoryRow : FACTORY_ROWS) {
                const int32_t cellCode = cellCodes[r][c];
                if (cellCode >= factoryRow.firstCode && cellCode <= factoryRow.lastCode)
                    factoryRow.make(*this, r, c);
            }
    pairTeleporters(*this);
}

void World::findLightningBallEnds() {
    for (LightningBall* ball : lightningBalls)
        ball->findEnds();
}
