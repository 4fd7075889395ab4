// The monsters' breadth-first search: its rings, its paths, its 20-ring
// limit, unreachable targets, the target choice and re-planning around others.
#include <cstdlib>
#include <deque>

#include "actor_test.h"

namespace {

// Steps from (r, c) to every cell over free cells (code 0); -1 where unreachable.
std::vector<std::vector<int>> stepsFrom(int r, int c) {
    std::vector<std::vector<int>> d(world.rows, std::vector<int>(world.columns, -1));
    std::deque<std::pair<int, int>> queue{{r, c}};
    d[r][c] = 0;
    while (!queue.empty()) {
        auto [qr, qc] = queue.front();
        queue.pop_front();
        for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int nr = qr + dr, nc = qc + dc;
            if (world.codeAt(nr, nc) != 0 || d[nr][nc] >= 0) continue;
            d[nr][nc] = d[qr][qc] + 1;
            queue.push_back({nr, nc});
        }
    }
    return d;
}

class PathSearchTest : public ActorTest {
  protected:
    // The level, and a kind-0 monster on its 'M' (the hero stands on 'H').
    Monster& setUpLevel(const std::vector<std::string>& lines) {
        TestLevel level = buildTestLevel(lines);
        TestMark m = level.find('M');
        return placeMonster(0, m.row, m.column);
    }

    // The path is a walk of neighbouring free cells from the start to entry 0.
    static void expectConnected(const Monster& m) {
        ASSERT_GE(m.pathLength, 1);
        EXPECT_EQ(m.path[m.pathLength - 1].row, m.row);
        EXPECT_EQ(m.path[m.pathLength - 1].column, m.column);
        for (int i = 0; i + 1 < m.pathLength; ++i) {
            const PathCell a = m.path[i], b = m.path[i + 1];
            EXPECT_EQ(std::abs(a.row - b.row) + std::abs(a.column - b.column), 1) << i;
            EXPECT_EQ(world.codeAt(a.row, a.column), 0) << i;
        }
    }
};

const std::vector<std::string> MAZE = {
    "#########", //
    "#M..#...#", //
    "#.#.#.#.#", //
    "#.#...#.#", //
    "#.#####.#", //
    "#......H#", //
    "#########", //
};

// Three rows wide and 31 columns long.
const std::vector<std::string> LONG_HALL = {
    "#################################", //
    "#M..............................#", //
    "#...............................#", //
    "#..............................H#", //
    "#################################", //
};

} // namespace

TEST_F(PathSearchTest, NeighbourTargetGivesTargetThenStart) {
    Monster& m = setUpLevel(MAZE);
    m.findPath(1, 2);
    ASSERT_EQ(m.pathLength, 2);
    EXPECT_EQ(m.path[0].row, 1);
    EXPECT_EQ(m.path[0].column, 2);
    EXPECT_EQ(m.path[1].row, 1);
    EXPECT_EQ(m.path[1].column, 1);
    EXPECT_EQ(m.marks[1 * GRID_SIZE + 1], 1);
    EXPECT_EQ(m.marks[1 * GRID_SIZE + 2], 2);
}

TEST_F(PathSearchTest, ShortestPathsThroughTheMaze) {
    Monster& m = setUpLevel(MAZE);
    auto steps = stepsFrom(1, 1);
    for (auto [r, c] : {std::pair{1, 3}, {3, 5}, {1, 7}, {5, 7}, {5, 1}}) {
        SCOPED_TRACE(r * 10 + c);
        for (int seed = 0; seed < 4; ++seed) {
            std::srand(seed);
            m.findPath(r, c);
            EXPECT_EQ(m.path[0].row, r);
            EXPECT_EQ(m.path[0].column, c);
            EXPECT_EQ(m.pathLength, steps[r][c] + 1);
            expectConnected(m);
        }
    }
}

TEST_F(PathSearchTest, TwentyRingsAtMost) {
    Monster& m = setUpLevel(LONG_HALL);
    auto steps = stepsFrom(1, 1);
    // 19 steps away: found with a ring to spare.
    m.findPath(1, 20);
    EXPECT_EQ(m.path[0].column, 20);
    EXPECT_EQ(m.pathLength, 20);
    // 20 and 25 steps away: a random cell of the 20th ring instead.
    bool otherThanTarget = false;
    for (int seed = 0; seed < 8; ++seed) {
        for (int targetColumn : {21, 26}) {
            std::srand(seed);
            m.findPath(1, targetColumn);
            const PathCell head = m.path[0];
            EXPECT_EQ(steps[head.row][head.column], 20);
            EXPECT_EQ(m.pathLength, 21);
            expectConnected(m);
            otherThanTarget |= head.row != 1 || head.column != 21;
        }
    }
    EXPECT_TRUE(otherThanTarget);
}

TEST_F(PathSearchTest, UnreachableTargetsLeadToTheFarthestCell) {
    const std::vector<std::string> pocket = {
        "#######", //
        "#M..#.#", //
        "#.#.###", //
        "#...#H#", //
        "#######", //
    };
    Monster& m = setUpLevel(pocket);
    auto steps = stepsFrom(1, 1);
    // Behind a wall, and the own cell: the search cannot find either. The
    // pocket runs out of cells after four steps, so the goal stands twice.
    for (auto [r, c] : {std::pair{1, 5}, {1, 1}}) {
        m.findPath(r, c);
        const PathCell head = m.path[0];
        EXPECT_EQ(steps[head.row][head.column], 4);
        ASSERT_GE(m.pathLength, 2);
        EXPECT_EQ(m.path[1].row, head.row);
        EXPECT_EQ(m.path[1].column, head.column);
        EXPECT_EQ(world.codeAt(head.row, head.column), 0);
    }
}

TEST_F(PathSearchTest, BoxedInMonsterStaysOnItsCell) {
    const std::vector<std::string> box = {
        "#####", //
        "##M##", //
        "#####", //
        "#H..#", //
        "#####", //
    };
    Monster& m = setUpLevel(box);
    m.findPath(3, 1);
    for (int i = 0; i < m.pathLength; ++i) {
        EXPECT_EQ(m.path[i].row, 1);
        EXPECT_EQ(m.path[i].column, 2);
    }
    Vec3 cell = m.frame.position;
    frames(20);
    EXPECT_EQ(m.frame.position.x, cell.x);
    EXPECT_EQ(m.frame.position.z, cell.z);
}

TEST_F(PathSearchTest, TargetIsTheHeroCellNearAndASquareCellFar) {
    const std::vector<std::string> room = {
        "###########", //
        "#.........#", //
        "#.........#", //
        "#.........#", //
        "#....H....#", //
        "#.........#", //
        "#.........#", //
        "#M........#", //
        "###########", //
    };
    Monster& m = setUpLevel(room);
    const Hero& h = hero();
    m.frame.position = h.frame.position + Vec3(0, 0, 29.9f);
    m.chooseTarget();
    EXPECT_EQ(m.targetRow, h.row);
    EXPECT_EQ(m.targetColumn, h.column);

    // 31 units: one ring of square; the first free cell from the side drawn.
    m.frame.position = h.frame.position + Vec3(0, 0, 31);
    const int hr = h.row, hc = h.column;
    const std::pair<int, int> firstBySide[5] = {
        {}, {hr + 1, hc - 1}, {hr - 1, hc - 1}, {hr - 1, hc + 1}, {hr - 1, hc - 1}};
    bool sides[5] = {};
    for (int seed = 0; seed < 12; ++seed) {
        std::srand(seed);
        m.chooseTarget();
        ASSERT_GE(m.approachSide, 1);
        ASSERT_LE(m.approachSide, 4);
        sides[m.approachSide] = true;
        EXPECT_EQ(m.targetRow, firstBySide[m.approachSide].first);
        EXPECT_EQ(m.targetColumn, firstBySide[m.approachSide].second);
    }
    EXPECT_TRUE(sides[1] && sides[2] && sides[3] && sides[4]);
}

TEST_F(PathSearchTest, AvoidanceRoutesAroundOthersAndRestoresTheirCells) {
    const std::vector<std::string> ring = {
        "#######", //
        "#.....#", //
        "#.###.#", //
        "#.....#", //
        "###H###", //
        "#######", //
    };
    struct Case {
        const char* what;
        PathCell aWaypoint, aNext, bWaypoint;
        bool replans;
    };
    const Case cases[] = {
        {"the same cell next", {1, 2}, {1, 2}, {1, 2}, true},
        {"b heads for a's cell after next", {1, 1}, {1, 2}, {1, 2}, true},
        {"apart", {1, 1}, {1, 2}, {1, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartWorld();
        buildTestLevel(ring);
        Monster& a = placeMonster(0, 1, 1);
        Monster& b = placeMonster(0, 1, 3);
        world.cellCodes[1][3] = 3; // b stands on a walkway
        auto centre = [](PathCell cell) { return world.cellToWorld(cell.row, cell.column); };
        a.waypoint = centre(c.aWaypoint);
        a.nextWaypoint = centre(c.aNext);
        b.waypoint = centre(c.bWaypoint);
        a.path[0] = {1, 1};
        a.pathLength = 1;
        a.avoidMonsters(DT);
        EXPECT_EQ(world.cellCodes[1][3], 3);
        EXPECT_EQ(a.pathLength > 1, c.replans);
        for (int i = 0; i < a.pathLength; ++i)
            EXPECT_FALSE(a.path[i].row == 1 && a.path[i].column == 3) << i;
        EXPECT_EQ(a.waypoint, c.replans ? world.cellToWorld(1, 1) : centre(c.aWaypoint));
    }
}

TEST_F(PathSearchTest, ShortestPathsTakeRowsOrColumnsFirstByACoin) {
    setUpLevel({
        "#######", //
        "#M....#", //
        "#.....#", //
        "#.....#", //
        "#....H#", //
        "#######", //
    });
    Monster& m = *world.monsters.front();
    int rowStepsFirst = 0, columnStepsFirst = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        m.findPath(4, 5);
        ASSERT_EQ(m.pathLength, 8); // 7 steps and the start
        expectConnected(m);
        // The step back from the goal: along a column (rows change) or a row.
        rowStepsFirst += m.path[1].row != m.path[0].row;
        columnStepsFirst += m.path[1].column != m.path[0].column;
    }
    EXPECT_GT(rowStepsFirst, 5);
    EXPECT_GT(columnStepsFirst, 5);
}
