// The electric barrier: the posts and beam the factory makes of a run, the
// beam's switching and fades, its kills, and the sparks of its ends.
#include "level_object_test.h"

namespace {

// The tests set the head post's timer by remaining time, so the period of 4 s written in SetUp
// fixes what each phase means: above 2 s left the beam is off, below 2 s it is on. Another period
// would move the switching point and upset the numbers in the tests below.
class ElectricBarrierTest : public LevelObjectTest {
  protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        world.speedTable[24] = 4; // period at difficulty 1
    }
    static std::vector<std::string> openGrid(int rows, int columns) {
        return std::vector<std::string>(size_t(rows), std::string(size_t(columns), '.'));
    }
};

// Code 31 runs down the rows and code 32 along the columns, and the last cell lies length - 1
// cells beyond the first: six cells from row 4 end at row 9. A run of one cell still gives two
// posts, both on that cell, and a run may end on the grid's last row, as 8 + 4 - 1 = 11 of 12
// rows.
TEST_F(ElectricBarrierTest, TheFactoryMakesTwoPostsAndABeamOfEveryRun) {
    struct Case {
        const char* what;
        int code, firstRow, firstColumn, length, rows, columns;
        int lastRow, lastColumn;
    };
    const Case cases[] = {
        {"down a column", 31, 4, 3, 6, 12, 6, 9, 3},
        {"along a row", 32, 2, 1, 4, 5, 8, 2, 4},
        {"one cell", 31, 2, 2, 1, 5, 5, 2, 2},
        {"to the grid's edge", 31, 8, 1, 4, 12, 3, 11, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartWorld();
        // Written again after the restart and before build, so that every case has the same period
        // whatever the restart leaves in the table.
        world.speedTable[24] = 4;
        auto lines = openGrid(c.rows, c.columns);
        for (int i = 0; i < c.length; ++i)
            lines[size_t(c.firstRow + (c.code == 31 ? i : 0))]
                 [size_t(c.firstColumn + (c.code == 32 ? i : 0))] = 'e';
        build(lines, {{'e', c.code}});
        const auto posts = all<ElectroBlock>();
        ASSERT_EQ(posts.size(), 2u);
        ElectroBlock& head = *posts[0];
        // Only the first post is listed as a pair. The second is reached through its partner
        // pointer, while its own partner stays null and its beam empty, which tells the two apart.
        ASSERT_EQ(world.electroBlockPairs, std::vector<ElectroBlock*>{&head});
        EXPECT_EQ(head.partner, posts[1]);
        EXPECT_EQ(posts[1]->partner, nullptr);
        EXPECT_TRUE(posts[1]->beamCells.empty());
        EXPECT_EQ(head.kind, KIND_ELECTRO_BLOCK);
        EXPECT_EQ(posts[1]->cellCode, c.code);
        EXPECT_EQ(std::pair(head.row, head.column), std::pair(c.firstRow, c.firstColumn));
        EXPECT_EQ(std::pair(posts[1]->row, posts[1]->column), std::pair(c.lastRow, c.lastColumn));
        ASSERT_EQ(head.beamCells.size(), size_t(c.length));
        EXPECT_EQ(head.effectSprites.size(), size_t(c.length));
        // A beam cell holds grid indices, the row in x and the column in z, not a world position.
        // The codes that marked the run are 0 by the time build returns.
        for (const Vec3& cell : head.beamCells)
            EXPECT_EQ(world.cellCodes[int(cell.x)][int(cell.z)], 0);
        EXPECT_EQ(head.beamCells.back(), Vec3(float(c.lastRow), 0, float(c.lastColumn)));
    }
}

TEST_F(ElectricBarrierTest, TheBeamIsOnInTheSecondHalfWithFadesAndKillsAlongItsRun) {
    build({".......", ".......", "..e....", "..e....", "..e....", "......."}, {{'e', 31}});
    ElectroBlock& head = *world.electroBlockPairs.front();
    struct Case {
        float r;
        bool on;
        float alpha;
    };
    const Case cases[] = {{3.0f, false, 0},
                          {1.95f, true, 127.5f},
                          {1.0f, true, 255},
                          {0.05f, true, 127.5f},
                          {2.0f, false, 0}};
    for (const Case& c : cases)
        for (int cell = 2; cell <= 4; ++cell) {
            SCOPED_TRACE(testing::Message() << "r " << c.r << " row " << cell);
            // Each pass needs fresh lives and an unprotected hero, since the pass before may have
            // killed him; putHeroOnCell clears the protection.
            world.lives = 3;
            // The run goes along x, so 4.9 in z stands him to the side of the beam, just inside
            // the half cell of 5 units.
            putHeroOnCell(cell, 2, {0, 0, 4.9f});
            setPhase(head, c.r);
            // A zero time step applies the phase just set without moving the timer on, so values
            // close to the switching point are tested exactly.
            head.update(0);
            EXPECT_EQ(head.isBeamOn(), c.on);
            if (c.on) {
                EXPECT_NEAR(head.effectSprites.back()->colour.a, c.alpha, 0.01f);
            }
            EXPECT_EQ(world.lives, c.on ? 2 : 3);
        }
    // The second post never kills.
    ElectroBlock& tail = *head.partner;
    world.lives = 3;
    putHero(tail.frame.position);
    setPhase(tail, 1.0f);
    tail.update(0);
    EXPECT_EQ(world.lives, 3);
}

// The second post, having no beam, would throw sparks every 0.1 s whatever
// the beam does, and nothing draws them: the first post throws the sparks
// of both ends, while the beam is on.
TEST_F(ElectricBarrierTest, SparksFlyFromBothEndsWhileTheBeamIsOnAndFadeInAboutAFifthOfASecond) {
    build({"......", "..e...", "..e...", "..e...", "......"}, {{'e', 31}});
    ElectroBlock& head = *world.electroBlockPairs.front();
    ElectroBlock& tail = *head.partner;
    hero().frame.position.set(1000, 0, 1000);

    setPhase(head, 3.9f); // off for the next 1.9 s
    steps(50);
    EXPECT_TRUE(head.overlaySprites.empty());
    EXPECT_TRUE(tail.overlaySprites.empty());

    setPhase(head, 1.9f); // on
    steps(6);             // past one tick of gameTimers[SPARK_TIMER]
    ASSERT_EQ(head.overlaySprites.size(), 2u);
    EXPECT_TRUE(tail.overlaySprites.empty());
    const Billboard* fromHead = head.overlaySprites[0].get();
    const Billboard* fromTail = head.overlaySprites[1].get();
    EXPECT_LT(fromHead->frame.position.x, head.frame.position.x); // each end's inner side
    EXPECT_GT(fromTail->frame.position.x, tail.frame.position.x);
    EXPECT_GT(fromHead->velocity.x, 0); // toward each other
    EXPECT_LT(fromTail->velocity.x, 0);

    int frames = 0;
    auto alive = [&] {
        for (const auto& s : head.overlaySprites)
            if (s.get() == fromHead) return true;
        return false;
    };
    while (alive() && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames * DT, 0.6f, 0.05f);
}

} // namespace
