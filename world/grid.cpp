// The cell grid: geometry, lookups and removals by cell, the pointer layers.
#include <algorithm>
#include <cstdlib>

#include "audio/sound_bank.h"
#include "base/helpers.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

using namespace level_format;

void World::worldToCell(const Vec3& position, int32_t& row, int32_t& column, float& rowOffset,
                        float& columnOffset) const {
    const float s = cellSize;
    const float half = s / 2;
    const float e = position.x + static_cast<float>(rows / 2) * s - half;
    const float h = position.z + static_cast<float>(columns / 2) * s - half;
    // Truncation toward zero; the rest decides, a half-way point goes lower.
    // A point far off the grid counts as at most CELLS_OFF_GRID cells away.
    constexpr float CELLS_OFF_GRID = 1 << 20;
    auto cellOf = [&](float distance) {
        int32_t q = static_cast<int32_t>(std::clamp(distance / s, -CELLS_OFF_GRID, CELLS_OFF_GRID));
        if (distance - static_cast<float>(q) * s > half) ++q;
        return q;
    };
    row = cellOf(e);
    column = cellOf(h);
    rowOffset = e - static_cast<float>(row) * s;
    columnOffset = h - static_cast<float>(column) * s;
}

Vec3 World::cellToWorld(int32_t row, int32_t column) const {
    const float s = cellSize;
    return {s / 2 + static_cast<float>(row) * s - s * static_cast<float>(rows / 2), 0,
            s / 2 + static_cast<float>(column) * s - s * static_cast<float>(columns / 2)};
}

bool World::isAreaFree(int32_t row, int32_t column) const {
    for (int32_t r = row - 1; r <= row + 1; ++r)
        for (int32_t c = column - 1; c <= column + 1; ++c)
            if (!isInGrid(r, c) || cellCodes[r][c] != code::FREE) return false;
    return true;
}

bool World::isNear(const Vec3& a, const Vec3& b, int32_t cellLimit, float radius) const {
    int32_t rowA, columnA, rowB, columnB;
    float offset1, offset2;
    worldToCell(a, rowA, columnA, offset1, offset2);
    worldToCell(b, rowB, columnB, offset1, offset2);
    if (std::abs(rowA - rowB) > cellLimit || std::abs(columnA - columnB) > cellLimit) return false;
    return distanceSquared(a, b) <= radius * radius;
}

namespace {
// The last object of the list on that cell, NO_INDEX when none.
int32_t lastIndexAt(const ObjectList<LevelObject>& list, int32_t row, int32_t column) {
    int32_t found = NO_INDEX;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->row == row && list[i]->column == column) found = static_cast<int32_t>(i);
    return found;
}

// Clears the cell's code and its layer entry (when it names this object),
// then destroys the object.
void removeFromCell(World& w, ObjectList<LevelObject>& list,
                    LevelObject* (&layer)[GRID_SIZE][GRID_SIZE], int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    LevelObject* object = list[static_cast<size_t>(index)];
    if (w.isInGrid(object->row, object->column)) {
        w.cellCodes[object->row][object->column] = code::FREE;
        if (layer[object->row][object->column] == object)
            layer[object->row][object->column] = nullptr;
    }
    list.erase(static_cast<size_t>(index));
}
} // namespace

int32_t World::levelObjectIndexAt(int32_t row, int32_t column) const {
    return lastIndexAt(levelObjects, row, column);
}

int32_t World::blockIndexAt(int32_t row, int32_t column) const {
    return lastIndexAt(blockModels, row, column);
}

void World::removeLevelObject(int32_t index) {
    removeFromCell(*this, levelObjects, objectGrid, index);
}

void World::removeBlock(int32_t index) {
    removeFromCell(*this, blockModels, blockGrid, index);
}

void World::initDots() {
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            dotGrid[r][c] = cellCodes[r][c] == code::FREE ? 1 : 0;
    for (LevelObject* object : levelObjects)
        if (object->kind == KIND_TELEPORTER && isInGrid(object->row, object->column))
            cellCodes[object->row][object->column] = code::FREE;
}

void World::eatDots() {
    if (!heroes.empty()) {
        const Hero* hero = heroes.front();
        if (isInGrid(hero->row, hero->column) && dotGrid[hero->row][hero->column] == 1) {
            dotGrid[hero->row][hero->column] = 0;
            playGameSound("eat.wav");
        }
    }
    for (const Monster* monster : monsters)
        if (isInGrid(monster->row, monster->column)) dotGrid[monster->row][monster->column] = 0;
}

void World::countDots() {
    int32_t count = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            count += dotGrid[r][c] == 1 ? 1 : 0;
    dotsLeft = count;
}

void World::rebuildCellGrids() {
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            wallGrid[r][c] = nullptr;
            propellerGrid[r][c] = nullptr;
            bonusGrid[r][c] = nullptr;
            blockGrid[r][c] = nullptr;
            objectGrid[r][c] = nullptr;
        }
    auto enter = [&](LevelObject*(&layer)[GRID_SIZE][GRID_SIZE], int32_t r, int32_t c,
                     LevelObject* object) {
        if (isInGrid(r, c)) layer[r][c] = object;
    };
    for (LevelObject* wall : wallModels)
        enter(wallGrid, wall->row, wall->column, wall);
    for (LevelObject* block : blockModels)
        enter(blockGrid, block->row, block->column, block);
    for (LevelObject* object : levelObjects) {
        const int32_t c = object->cellCode;
        if (c == 61 || c == 63) {
            for (int32_t k = 0; k < 6; ++k)
                enter(propellerGrid, object->row + k, object->column, object);
        } else if (c == 62 || c == 64) {
            for (int32_t k = 0; k < 6; ++k)
                enter(propellerGrid, object->row, object->column - k, object);
        } else if (c >= code::BARRIER_DOWN_COLUMN && c <= code::LIGHTNING_BALL_B) {
            // Barrier posts and lightning balls keep no cell.
        } else {
            enter(objectGrid, object->row, object->column, object);
        }
    }
}

int32_t World::bossIndex() const {
    int32_t found = NO_INDEX;
    for (size_t i = 0; i < monsters.size(); ++i)
        if (monsters[i]->isBoss) found = static_cast<int32_t>(i);
    return found;
}

bool World::isLevelComplete() const {
    if (dotsLeft != 0) return false;
    if (!isFinalLevel()) return true;
    // A final level without a boss is complete once the dots are gone.
    const int32_t boss = bossIndex();
    return boss == NO_INDEX || !monsters[static_cast<size_t>(boss)]->isActive();
}
