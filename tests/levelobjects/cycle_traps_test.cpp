// Thorns, propeller, doors and sliding thorns: their cycles, their cells and
// the kill rule every trap uses.
#include <cmath>

#include "level_object_test.h"

namespace {

constexpr float PI = 3.1415927f;

// Most tests put a trap at a chosen phase with setPhase. The phase r is the time remaining on the
// trap's first timer, so it falls from the period to 0 as the cycle runs.
class CycleTrapsTest : public LevelObjectTest {
  protected:
    // Open floor round the trap cell 't' at (2, 2).
    void buildAround(int code) {
        build({"#######", "#.....#", "#.t...#", "#.....#", "#.....#", "#######"}, {{'t', code}});
    }
};

// The first case meets every condition of the rule; most of the others change one thing, to show
// that it alone decides whether the hero dies.
TEST_F(CycleTrapsTest, TheKillRuleNeedsPlayProtectionPhaseAndReach) {
    buildAround(3); // no trap: the rule alone, on cell (2, 2)
    struct Case {
        const char* what;
        Vec3 offset;
        float radius;
        bool dangerous;
        void (*setUp)(Hero&);
        bool dies;
    };
    auto none = [](Hero&) {};
    // The case two columns away lies within its radius of 30, yet spares the hero: distance is not
    // enough, his cell must be near too. Flying to a partner teleporter gives no protection,
    // unlike a shield or a respawn.
    const Case cases[] = {
        {"near, dangerous", {5, 0, 0}, 6, true, none, true},
        {"exactly at the radius", {6, 0, 0}, 6, true, none, true},
        {"just beyond it", {6.01f, 0, 0}, 6, true, none, false},
        {"not in the dangerous phase", {0, 0, 0}, 6, false, none, false},
        {"two columns away", {0, 0, 16}, 30, true, none, false},
        {"respawn protection",
         {0, 0, 0},
         6,
         true,
         [](Hero& h) { h.timers[Hero::RESPAWN_TIMER].set(0.5f, 0); },
         false},
        {"shield", {0, 0, 0}, 6, true, [](Hero& h) { h.shieldTime = 1; }, false},
        {"flying to a partner teleporter",
         {0, 0, 0},
         6,
         true,
         [](Hero& h) { h.flyingIn = 1; },
         true},
        {"no lives", {0, 0, 0}, 6, true, [](Hero&) { world.lives = 0; }, false},
        {"time over", {0, 0, 0}, 6, true, [](Hero&) { world.timeLeft = 0; }, false},
        {"level complete", {0, 0, 0}, 6, true, [](Hero&) { world.dotsLeft = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putHeroOnCell(2, 2, c.offset);
        // Restored before setUp runs, since a kill or an earlier setUp has changed them, and each
        // case should start from a hero who can be killed.
        world.lives = 3;
        world.timeLeft = 500;
        world.countDots();
        hero().flyingIn = 0;
        c.setUp(hero());
        // Read after setUp, which may itself set the lives to 0; the expected count is then still
        // 0.
        const int32_t livesBefore = world.lives;
        EXPECT_EQ(applyTrapKillRule(2, 2, c.radius, c.dangerous), c.dies);
        EXPECT_EQ(world.lives, c.dies ? livesBefore - 1 : livesBefore);
    }
}

TEST_F(CycleTrapsTest, ThornsRiseAndSinkWithTheirCycle) {
    world.speedTable[32] = 5; // code 54, difficulty 1
    buildAround(54);
    Thorns& thorns = *first<Thorns>();
    EXPECT_EQ(thorns.kind, KIND_THORNS);
    EXPECT_EQ(thorns.cellCode, 54);
    EXPECT_EQ(world.cellCodes[2][2], 0);
    EXPECT_EQ(thorns.timers.front().period, 5);
    EXPECT_EQ(thorns.frame.position.y, 0); // they start raised

    // Once sunk: deadly from 0.18 s after the rise starts (r = 2 s) until
    // 0.04 s after the sinking starts (r = 1 s).
    thorns.frame.position.y = -11;
    setPhase(thorns, 5);
    float deadlyFrom = -1, deadlyUntil = -1;
    bool wasDeadly = false;
    for (int i = 0; i < 250; ++i) {
        const float r = thorns.timers.front().remaining; // the phase this frame moves by
        step();
        const bool deadly = thorns.frame.position.y >= -2.0f;
        if (deadly && !wasDeadly) deadlyFrom = r;
        if (!deadly && wasDeadly) deadlyUntil = r;
        wasDeadly = deadly;
    }
    EXPECT_NEAR(deadlyFrom, 2 - 0.18f, 0.03f);
    EXPECT_NEAR(deadlyUntil, 1 - 0.04f, 0.03f);
    ASSERT_GE(thorns.meshes.size(), 2u);
    EXPECT_EQ(thorns.meshes[Thorns::BASE_MESH].frame.position.y, 0); // the base stays down
}

TEST_F(CycleTrapsTest, ThornsStartRaisedButSunkWhereTheyReachTheHerosStart) {
    world.speedTable[32] = 5;
    // The hero starts beside the left thorns; the right ones are a cell further.
    build({"#######", "#.....#", "#t@.t.#", "#.....#", "#######"}, {{'t', 54}, {'@', 98}});
    const auto thorns = all<Thorns>();
    ASSERT_EQ(thorns.size(), 2u);
    EXPECT_EQ(thorns[0]->frame.position.y, -11);
    EXPECT_EQ(thorns[1]->frame.position.y, 0);
}

TEST_F(CycleTrapsTest, ThornsKillFromMinusTwoUp) {
    world.speedTable[32] = 5;
    buildAround(54);
    Thorns& thorns = *first<Thorns>();
    for (auto [height, dies] : {std::pair{-2.01f, false}, {-2.0f, true}}) {
        putHeroOnCell(2, 2);
        world.lives = 3;
        thorns.frame.position.y = height;
        thorns.checkHeroContact();
        EXPECT_EQ(world.lives, dies ? 2 : 3) << height;
    }
}

TEST_F(CycleTrapsTest, TwoTrapsInOneFrameTakeOneLife) {
    world.speedTable[32] = 5;
    build({"######", "#....#", "#tt..#", "#....#", "######"}, {{'t', 54}});
    for (Thorns* t : all<Thorns>()) {
        t->frame.position.y = 0; // raised, and waiting: they do not move
        // 4.9 is well before the rise at 2, so the step leaves the raised height alone.
        setPhase(*t, 4.9f);
    }
    // Midway between the two cells the hero is within reach of both traps, so either would kill
    // him alone.
    putHero((world.cellToWorld(2, 1) + world.cellToWorld(2, 2)) * 0.5f);
    step();
    EXPECT_EQ(world.lives, 2);
}

// Codes 61 and 63 span the rows after the propeller's cell, 62 and 64 the columns before it. The
// codes of a pair differ only in the order of their blade cells.
TEST_F(CycleTrapsTest, APropellerWallsItsEndsAndSweepsFourCells) {
    world.speedTable[36] = 4;
    struct Case {
        int code;
        int row, column;
        std::vector<std::pair<int, int>> walls, blades;
        // From the propeller's cell to its hub. The end walls are five cells of 10 units apart, so
        // the hub lies 25 units along the span.
        Vec3 shift;
    };
    const Case cases[] = {
        {61, 1, 3, {{1, 3}, {6, 3}}, {{5, 3}, {4, 3}, {3, 3}, {2, 3}}, {25, 0, 0}},
        {63, 1, 3, {{1, 3}, {6, 3}}, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}, {25, 0, 0}},
        {62, 3, 6, {{3, 6}, {3, 1}}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}, {0, 0, -25}},
        {64, 3, 6, {{3, 6}, {3, 1}}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}, {0, 0, -25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        restartWorld();
        world.speedTable[36] = 4;
        // A grid of bare floor, so a wall found at either end must have been written by the
        // propeller.
        std::vector<std::string> lines(8, std::string(8, '.'));
        lines[c.row][c.column] = 'p';
        build(lines, {{'p', c.code}});
        Propeller& p = *first<Propeller>();
        EXPECT_EQ(p.kind, KIND_PROPELLER);
        EXPECT_EQ(p.cellCode, c.code);
        EXPECT_EQ(p.frame.position, world.cellToWorld(c.row, c.column) + c.shift);
        for (auto [r, col] : c.walls)
            EXPECT_EQ(world.cellCodes[r][col], 1) << r << "," << col;
        ASSERT_EQ(p.bladeCells.size(), 4u);
        // Blade cells are stored as vectors with the row in x and the column in z. They are grid
        // numbers, not world positions.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(p.bladeCells[i],
                      Vec3(float(c.blades[i].first), 0, float(c.blades[i].second)));
        EXPECT_EQ(p.timers.front().remaining, 4); // all propellers turn in step
    }
}

TEST_F(CycleTrapsTest, APropellerSpanLeavingTheGridWritesOnlyItsCellsInside) {
    world.speedTable[36] = 4;
    build({"....", "....", "..p.", "...."}, {{'p', 61}}); // rows 2..7 of a 4-row grid
    Propeller& p = *first<Propeller>();
    EXPECT_EQ(world.cellCodes[2][2], 1);
    // Row 3 is a blade cell, and those stay open floor; only the two end cells become walls, and
    // the far one, row 7, does not exist here.
    EXPECT_EQ(world.cellCodes[3][2], 0);
    putHeroOnCell(3, 2);
    // 200 frames are 4 s, one full turn, so the blade passes over all four of its cells, three of
    // which lie outside the grid.
    steps(200); // the blade sweeps cells beyond the grid without harm
    EXPECT_EQ(p.life, 10000);
}

TEST_F(CycleTrapsTest, TheBladeKillsInItsCellsSectorsOnly) {
    world.speedTable[36] = 4;
    build({".........", ".p.......", ".........", ".........", ".........", ".........",
           ".........", "........."},
          {{'p', 61}});
    Propeller& p = *first<Propeller>();
    // Mid-sector angles of each blade cell, and the two angles that touch none.
    const float sectorMiddles[4][2] = {{1.7f, 0.7f}, {1.9f, 0.9f}, {0.1f, 1.1f}, {1.3f, 0.3f}};
    // Each cell has two angles half a turn apart, as both ends of the blade pass over it. Every
    // cell is tried at all eight angles: its own two must kill and the other six must not.
    for (int cell = 0; cell < 4; ++cell) {
        const int row = int(p.bladeCells[cell].x), column = int(p.bladeCells[cell].z);
        for (int other = 0; other < 4; ++other)
            for (float middle : sectorMiddles[other]) {
                world.lives = 3;
                putHeroOnCell(row, column);
                // Turns the angle into a phase: 0.7 pi is 0.35 of a turn, so with a period of 4
                // the phase is 1.4 s.
                setPhase(p, middle * PI / (2 * PI) * 4); // a = 2 pi r / p
                p.checkHeroContact();
                EXPECT_EQ(world.lives, other == cell ? 2 : 3)
                    << "cell " << cell << " angle " << middle << " pi";
            }
        for (float dead : {0.5f, 1.5f}) {
            world.lives = 3;
            putHeroOnCell(row, column);
            // The same conversion with the numbers worked in: a period of 4 gives 2 s for each pi,
            // so 0.5 pi is at 1 s and 1.5 pi at 3 s.
            setPhase(p, dead * 2);
            p.checkHeroContact();
            EXPECT_EQ(world.lives, 3) << "cell " << cell << " angle " << dead << " pi";
        }
    }
}

TEST_F(CycleTrapsTest, TheBladeTurnsOnceACycleOnItsHub) {
    world.speedTable[36] = 4;
    build({"..", "p.", "..", "..", "..", "..", ".."}, {{'p', 61}});
    Propeller& p = *first<Propeller>();
    hero().frame.position.set(1000, 0, 1000);
    for (float r : {3.0f, 2.0f, 1.0f}) {
        // One frame extra, because step() ticks the timer before the blade is placed.
        setPhase(p, r + DT);
        step();
        const ObjectFrame& blade = p.meshes[Propeller::BLADE_MESH].frame;
        // The angle is taken from the timer as it stands after the step. Phases near 3, 2 and 1
        // give about 1.5 pi, pi and 0.5 pi, with cosines near 0, -1 and 0.
        const float a = 2 * PI * p.timers.front().remaining / 4;
        EXPECT_NEAR(blade.right.dot(p.frame.right), std::cos(a), 1e-3f) << r;
        EXPECT_NEAR(blade.position.y, 21, 1e-4f);
        EXPECT_EQ(p.meshes[Propeller::POST_MESH].frame.position, p.frame.position);
    }
}

TEST_F(CycleTrapsTest, DoorsCloseBlockTheirCellAndKillLateInTheClosing) {
    world.speedTable[40] = 4;
    struct Case {
        float r;
        float leafOffset;
        int cellCode;
        bool kills; // a hero 6.0 from the centre
    };
    // While closing, the offset is 18 * (r - p/4) / p. With p = 4, r = 1.5 gives 2.25 and r = 1.7
    // gives 3.15; opening mirrors this, so r = 0.5 gives 2.25 again. Killing and blocking do not
    // overlap: the cell is still free in the kill phase, and once it is blocked nobody is killed.
    const Case cases[] = {
        {2.0f, 4.5f, 0, false},  // r = p/2: open
        {1.5f, 2.25f, 0, true},  // closing, in the kill phase
        {1.7f, 3.15f, 0, false}, // closing, before the kill phase
        {1.0f, 0.0f, 1, false},  // r = p/4: shut, nobody killed
        {0.5f, 2.25f, 1, false}, // opening, still blocked
        {0.4f, 2.7f, 0, false},  // r = p/10: free again
    };
    for (int code : {65, 66}) {
        restartWorld();
        world.speedTable[40] = 4;
        buildAround(code);
        Doors& doors = *first<Doors>();
        EXPECT_EQ(doors.kind, KIND_DOORS);
        // The line the leaves slide along: across the rows for code 65, across the columns for 66.
        // The hero is placed on it, so both codes are tried in the same way.
        const Vec3 axis = code == 65 ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << code << " r " << c.r);
            world.lives = 3;
            putHero(doors.frame.position + axis * 6.0f);
            setPhase(doors, c.r);
            // No time passes, so the doors are judged at exactly the phase just set.
            doors.update(0);
            EXPECT_NEAR(doors.leafOffset(), c.leafOffset, 1e-5f);
            EXPECT_EQ(world.cellCodes[2][2], c.cellCode);
            EXPECT_EQ(world.lives, c.kills ? 2 : 3);
            EXPECT_NEAR(distance(doors.meshes[0].frame.position,
                                 doors.frame.position - axis * c.leafOffset),
                        0, 1e-4f);
            EXPECT_NEAR(distance(doors.meshes[1].frame.position,
                                 doors.frame.position + axis * c.leafOffset),
                        0, 1e-4f);
        }
    }
}

TEST_F(CycleTrapsTest, SlidingThornsCloseLikeDoorsWithTheirOwnBarsAndPeriods) {
    world.speedTable[40] = 4;
    struct Case {
        int code;
        float period;
        Vec3 axis;
    };
    // The table entry is 4 for all of them, yet codes 69 and 70 must run with a period of 3.
    for (const Case& c : {Case{67, 4, {1, 0, 0}}, Case{68, 4, {0, 0, 1}}, Case{69, 3, {1, 0, 0}},
                          Case{70, 3, {0, 0, 1}}}) {
        SCOPED_TRACE(c.code);
        restartWorld();
        world.speedTable[40] = 4;
        buildAround(c.code);
        HorizontalThorns& bars = *first<HorizontalThorns>();
        EXPECT_EQ(bars.kind, KIND_HORIZONTAL_THORNS);
        EXPECT_EQ(bars.timers.front().period, c.period);
        const float p = c.period;
        // The offset is 30 * (0.375 - 0.25) = 3.75. The period cancels out, so one number serves
        // all four codes.
        setPhase(bars, 0.375f * p); // closing, in the kill phase: d = 30 x (r - p/4) / p
        world.lives = 3;
        putHero(bars.frame.position + c.axis * 6.0f);
        bars.update(0);
        EXPECT_NEAR(bars.barOffset(), 3.75f, 1e-5f);
        EXPECT_NEAR(distance(bars.meshes[HorizontalThorns::RIGHT_MESH].frame.position,
                             bars.frame.position + c.axis * 3.75f),
                    0, 1e-4f);
        EXPECT_EQ(world.lives, 2);
        // Below a quarter of the period the bars are moving apart again, but the cell stays
        // blocked for the first part of that.
        setPhase(bars, 0.2f * p); // opening: blocked
        bars.update(0);
        EXPECT_EQ(world.cellCodes[2][2], 1);
        EXPECT_EQ(bars.meshes[HorizontalThorns::BASE_MESH].frame.position, bars.frame.position);
    }
}

// The phase formulas divide by the period, so at 0 each trap needs a resting state. For doors and
// bars that is fully open, the offset they have at half a period: 18 / 4 = 4.5 and 30 / 4 = 7.5.
TEST_F(CycleTrapsTest, AZeroPeriodLeavesTrapsOpenAndStill) {
    // Entries 36 and 40 left at 0, as a tuning table without them reads.
    build({"p.....", "......", "..d...", "..s...", "......", "......", "......"},
          {{'p', 61}, {'d', 65}, {'s', 67}});
    // The hero stands in the doorway itself, so a door that took the zero period for its kill
    // phase would cost him a life.
    putHeroOnCell(2, 2);
    steps(5);
    EXPECT_EQ(world.lives, 3);
    EXPECT_EQ(first<Doors>()->leafOffset(), 4.5f);
    EXPECT_EQ(first<HorizontalThorns>()->barOffset(), 7.5f);
    EXPECT_EQ(world.cellCodes[2][2], 0);
    const ObjectFrame& blade = first<Propeller>()->meshes[Propeller::BLADE_MESH].frame;
    // The blade's angle is 2 pi r / p, and 0 / 0 would be NaN, which would then spread through the
    // whole frame.
    EXPECT_FALSE(std::isnan(blade.right.x));
}

} // namespace
