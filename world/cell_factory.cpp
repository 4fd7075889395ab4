// The cell-code factory: the level objects of a level, made from its grid.
#include "world/objects/boss_and_rolling_bomb.h"
#include "world/world.h"

using namespace level_format;

namespace {

// One row of the factory: the codes it takes and what it makes of a cell.
struct FactoryRow {
    int32_t firstCode, lastCode;
    void (*make)(World& w, int32_t row, int32_t column);
};

void makeRollingBomb(World& w, int32_t row, int32_t column) {
    MonsterBomb* bomb = w.monsters.emplace<MonsterBomb>();
    bomb->show();
    bomb->createOnCell("monbomb.mdl", w.cellCodes[row][column], row, column);
}

// Each cell is tested against the rows in this order, its code read afresh
// for every row (a creation may change it).
//
// The level-object classes are not built yet. Their rows go into this table,
// in this order: explosive box (4), teleporters (11..20), barrier runs (31
// down a column, 32 along a row, each from the first cell of its run),
// lightning balls (33, 34), electric traps (51..53), then the rolling bombs
// below, then thorns (54, 55), cannons (56..60), glue cannons (71..75),
// propellers (61..64), doors (65, 66) and sliding thorns (67..70). After the
// scan, createLevelObjects pairs the teleporters and lets the lightning balls
// find their tracks.
constexpr FactoryRow FACTORY_ROWS[] = {
    {code::BOMB_A, code::BOMB_B, makeRollingBomb},
};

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
}
