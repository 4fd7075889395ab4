// Target choice, breadth-first search, path walking and re-planning around
// other monsters: the Monster operations of monster_path_search.h.
#include "world/objects/monster_path_search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/helpers.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

namespace {

// Neighbour orders: rows first (the search's order) or columns first.
constexpr int ROWS_FIRST[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int COLUMNS_FIRST[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// One ring of the search: at most every cell of the grid.
struct Frontier {
    PathCell cells[GRID_SIZE * GRID_SIZE];
    int size = 0;
};

bool isFreeForSearch(int r, int c, bool needFreeArea) {
    if (!world.isInGrid(r, c)) return false;
    return needFreeArea ? world.isAreaFree(r, c) : world.cellCodes[r][c] == 0;
}

} // namespace

void Monster::chooseTarget() {
    const Hero& hero = theHero();
    // Beyond the grid's size a larger square finds nothing more.
    const float cells = distance(hero.frame.position, frame.position) * 0.0333333f;
    const int n = int(std::min(cells, float(GRID_SIZE)));
    if (n == 0) {
        targetRow = hero.row;
        targetColumn = hero.column;
        return;
    }
    approachSide = randomInt(0, 4) + 1;
    const int hr = hero.row, hc = hero.column;
    // Side 1 and 2 scan rows (outer) toward the hero's row, 3 and 4 columns;
    // cells off the grid never qualify, so the scan skips them.
    auto take = [&](int r, int c) {
        if (world.codeAt(r, c) != 0) return false;
        targetRow = r;
        targetColumn = c;
        return true;
    };
    const int lastRow = world.rows - 1, lastColumn = world.columns - 1;
    const int top = std::max(hr - n, 0), bottom = std::min(hr + n, lastRow);
    const int left = std::max(hc - n, 0), right = std::min(hc + n, lastColumn);
    switch (approachSide) {
    case 1:
        for (int r = bottom; r >= std::max(hr, 0); --r)
            for (int c = left; c <= right; ++c)
                if (take(r, c)) return;
        break;
    case 2:
        for (int r = top; r <= std::min(hr, lastRow); ++r)
            for (int c = left; c <= right; ++c)
                if (take(r, c)) return;
        break;
    case 3:
        for (int c = right; c >= std::max(hc, 0); --c)
            for (int r = top; r <= bottom; ++r)
                if (take(r, c)) return;
        break;
    default:
        for (int c = left; c <= std::min(hc, lastColumn); ++c)
            for (int r = top; r <= bottom; ++r)
                if (take(r, c)) return;
        break;
    }
}

void Monster::findPath(int32_t goalRow, int32_t goalColumn) {
    searchPath(goalRow, goalColumn, false);
}

void Monster::searchPath(int32_t goalRow, int32_t goalColumn, bool needFreeArea) {
    updateCell();
    for (int r = 0; r < world.rows; ++r)
        std::memset(&marks[r * GRID_SIZE], 0, size_t(world.columns));
    // A start outside the grid has no neighbours to search from.
    const bool startInGrid = world.isInGrid(row, column);
    if (startInGrid) marks[row * GRID_SIZE + column] = 1;

    static Frontier frontiers[2];
    Frontier* frontier = &frontiers[0];
    Frontier* next = &frontiers[1];
    frontier->size = 0;
    if (startInGrid) frontier->cells[frontier->size++] = {uint8_t(row), uint8_t(column)};

    // A start boxed in on every side keeps its own cell as the goal.
    PathCell chosen{uint8_t(startInGrid ? row : 0), uint8_t(startInGrid ? column : 0)};
    int ring = 1;
    int ringsLeft = PATH_RING_LIMIT;
    bool found = false;
    while (ringsLeft > 0 && frontier->size > 0) {
        --ringsLeft;
        next->size = 0;
        found = false;
        for (int i = 0; i < frontier->size; ++i) {
            const PathCell cell = frontier->cells[i];
            for (const auto& step : ROWS_FIRST) {
                int r = cell.row + step[0], c = cell.column + step[1];
                if (!isFreeForSearch(r, c, needFreeArea) || marks[r * GRID_SIZE + c] != 0) continue;
                marks[r * GRID_SIZE + c] = uint8_t(ring + 1);
                next->cells[next->size++] = {uint8_t(r), uint8_t(c)};
                if (r == goalRow && c == goalColumn) found = true;
            }
        }
        std::swap(frontier, next);
        if (frontier->size > 0) chosen = frontier->cells[randomInt(0, frontier->size)];
        ++ring;
        if (found) break;
    }

    pathLength = 1;
    if (found && ringsLeft > 0)
        path[0] = {uint8_t(goalRow), uint8_t(goalColumn)};
    else
        path[0] = chosen;

    // Back from the goal, one ring at a time, rows or columns first by a coin.
    PathCell current = path[0];
    for (int wanted = ring - 1; wanted >= 1 && pathLength < PATH_CAPACITY; --wanted) {
        const auto& order = randomInt(0, 2) == 0 ? ROWS_FIRST : COLUMNS_FIRST;
        for (const auto& step : order) {
            int r = current.row + step[0], c = current.column + step[1];
            if (world.isInGrid(r, c) && marks[r * GRID_SIZE + c] == wanted) {
                current = {uint8_t(r), uint8_t(c)};
                break;
            }
        }
        path[pathLength++] = current;
    }
}

void Monster::followPath(float dt) {
    if (pathLength < 1) return;
    if (groundDistance(waypoint, frame.position) < currentSpeed * dt) {
        frame.position = waypoint;
        if (pathLength > 1) --pathLength;
    }
    const PathCell& to = path[pathLength - 1];
    waypoint = world.cellToWorld(to.row, to.column);
    if (pathLength > 1) {
        const PathCell& after = path[pathLength - 2];
        nextWaypoint = world.cellToWorld(after.row, after.column);
    } else {
        nextWaypoint = waypoint;
    }
}

void Monster::avoidMonsters(float /*dt*/) {
    // The cells marked as walls during one re-planning, with the codes they had.
    struct Marked {
        int row, column, code;
    };
    static std::vector<Marked> markedCells;

    for (Monster* other : world.monsters) {
        if (other == this || !other->isActive()) continue;
        if (!(other->waypoint == waypoint) && !(other->waypoint == nextWaypoint)) continue;

        markedCells.clear();
        for (Monster* m : world.monsters) {
            if (m == this || !m->isActive()) continue;
            if (m->row == row && m->column == column) continue;
            if (!world.isInGrid(m->row, m->column)) continue;
            markedCells.push_back({m->row, m->column, world.cellCodes[m->row][m->column]});
            world.cellCodes[m->row][m->column] = 1;
        }
        chooseTarget();
        findPath(targetRow, targetColumn);
        if (pathLength <= 1) {
            const Monster& first = *world.monsters.front();
            findPath(first.row, first.column);
        }
        // Back in reverse order, so that a cell marked twice gets its first code.
        for (auto it = markedCells.rbegin(); it != markedCells.rend(); ++it)
            world.cellCodes[it->row][it->column] = it->code;
        const PathCell& own = path[pathLength - 1];
        waypoint = world.cellToWorld(own.row, own.column);
    }
}
