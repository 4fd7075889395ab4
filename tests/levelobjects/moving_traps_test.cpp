// The electric trap and the lightning ball: their runs between blocking
// cells, their kills and their speeds by difficulty.
#include <algorithm>

#include "level_object_test.h"

namespace {

class MovingTrapsTest : public LevelObjectTest {
  protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        for (int i = 44; i <= 51; ++i)
            world.speedTable[i] = 20.0f + float(i - 44); // ball 20..23, trap 24..27
        for (int i = 52; i <= 55; ++i)
            world.speedTable[i] = 4.0f;
    }
    // The rows a trap moving along x visits in `count` frames.
    template <class T> std::pair<int, int> rowsVisited(T& trap, int count) {
        int lo = 1000, hi = -1;
        for (int i = 0; i < count; ++i) {
            step();
            lo = std::min(lo, trap.row);
            hi = std::max(hi, trap.row);
        }
        return {lo, hi};
    }
};

TEST_F(MovingTrapsTest, AStillElectricTrapKillsOnlyInTheSecondHalfOfItsCycle) {
    build({".....", ".....", "..e..", ".....", "....."}, {{'e', 51}});
    ElectricTrap& trap = *first<ElectricTrap>();
    EXPECT_EQ(trap.kind, KIND_ELECTRIC_TRAP);
    EXPECT_EQ(trap.cellCode, 51);
    EXPECT_EQ(world.cellCodes[2][2], 0);
    for (auto [r, kills] : {std::pair{3.0f, false}, {2.1f, false}, {1.9f, true}, {0.5f, true}}) {
        world.lives = 3;
        putHeroOnCell(2, 2, {0, 0, 5.9f});
        setPhase(trap, r);
        step();
        EXPECT_EQ(world.lives, kills ? 2 : 3) << r;
        EXPECT_EQ(trap.discharge()->visible, kills ? 1 : 0) << r;
    }
    // It is drawn by the wall passes on its cell, though it never moves.
    EXPECT_EQ(world.wallGrid[2][2], &trap);
}

TEST_F(MovingTrapsTest, AMovingElectricTrapPatrolsBetweenBlockingCellsAndKillsAtAnyTime) {
    // Column 1 down: free floor from row 1 to 5, a walkway at row 6 turns it back.
    build({"###", "#.#", "#e#", "#.#", "#.#", "#.#", "#_#", "#.#", "###"}, {{'e', 52}});
    ElectricTrap& trap = *first<ElectricTrap>();
    hero().frame.position.set(1000, 0, 1000);
    EXPECT_EQ(rowsVisited(trap, 500), std::pair(1, 5));
    // The wall passes find it on one cell only, the one it stands on.
    int entries = 0;
    for (int r = 0; r < world.rows; ++r)
        entries += world.wallGrid[r][1] == &trap ? 1 : 0;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(world.wallGrid[trap.row][1], &trap);

    setPhase(trap, 3.5f); // first half of the cycle: a moving trap discharges all the same
    world.lives = 3;
    putHero(trap.frame.position);
    step();
    EXPECT_EQ(world.lives, 2);
}

TEST_F(MovingTrapsTest, AShutDoorAndTheGridsEdgeTurnTrapsAndBallsBack) {
    world.speedTable[40] = 1000; // a door that stays shut long enough
    // Rows 0..5 of column 0 open to the top edge; a door at row 5.
    for (char code : {'e', 'l'}) {
        SCOPED_TRACE(code);
        restartWorld();
        for (int i = 44; i <= 51; ++i)
            world.speedTable[i] = 20.0f;
        world.speedTable[52] = 4;
        world.speedTable[40] = 1000;
        build({".#", "c#", ".#", ".#", ".#", "d#", ".#", "##"},
              {{'c', code == 'e' ? 52 : 33}, {'d', 65}});
        Doors& doors = *first<Doors>();
        setPhase(doors, 200);                            // between p/10 and p/4: shut
        LevelObject& trap = *world.levelObjects.front(); // made before the door
        hero().frame.position.set(1000, 0, 1000);
        float lo = 1000, hi = -1000;
        for (int i = 0; i < 500; ++i) {
            step();
            lo = std::min(lo, trap.frame.position.x);
            hi = std::max(hi, trap.frame.position.x);
        }
        // From the grid's edge (where the cell mapping puts row -1) to the door's face.
        EXPECT_GT(lo, -45.5f);
        EXPECT_LT(lo, world.cellToWorld(0, 0).x);
        EXPECT_GT(hi, world.cellToWorld(4, 0).x);
        EXPECT_LT(hi, world.cellToWorld(5, 0).x - 4.5f);
        EXPECT_EQ(world.cellCodes[5][0], 1);
    }
}

TEST_F(MovingTrapsTest, ALightningBallRunsOverWalkwaysBetweenItsEndsWithTrailsToBoth) {
    build({"#", ".", "_", "l", ".", "_", ".", "#"}, {{'l', 33}});
    LightningBall& ball = *first<LightningBall>();
    ASSERT_EQ(world.lightningBalls, std::vector<LightningBall*>{&ball});
    EXPECT_EQ(ball.kind, KIND_LIGHTNING_BALL);
    EXPECT_EQ(ball.cellCode, 33);
    // The ends: the walls' centres pulled one unit back toward the track.
    EXPECT_EQ(ball.endA, world.cellToWorld(7, 0) + Vec3(1, 0, 0));
    EXPECT_EQ(ball.endB, world.cellToWorld(0, 0) - Vec3(1, 0, 0));
    // It turns at the walls' faces (its look-ahead of dt x 10 lets it touch them).
    hero().frame.position.set(1000, 0, 1000);
    float lo = 1000, hi = -1000;
    for (int i = 0; i < 500; ++i) {
        step();
        lo = std::min(lo, ball.frame.position.x);
        hi = std::max(hi, ball.frame.position.x);
    }
    const float faceB = world.cellToWorld(0, 0).x + 5, faceA = world.cellToWorld(7, 0).x - 5;
    EXPECT_NEAR(lo, faceB, 0.5f);
    EXPECT_NEAR(hi, faceA, 0.5f);

    // The trails reach from the ball to each end.
    const Billboard& toA = *ball.overlaySprites[0];
    const Billboard& toB = *ball.overlaySprites[1];
    EXPECT_NEAR(toA.frame.position.x + toA.width, ball.endA.x, 1e-3f);
    EXPECT_NEAR(toA.frame.position.x - toA.width, ball.frame.position.x, 1e-3f);
    EXPECT_NEAR(toB.frame.position.x - toB.width, ball.endB.x, 1e-3f);
    EXPECT_NEAR(toB.frame.position.x + toB.width, ball.frame.position.x, 1e-3f);

    // Always deadly within 4 of its cell's centre.
    world.lives = 3;
    putHero(world.cellToWorld(ball.row, ball.column) + Vec3(0, 0, 3.9f));
    ball.checkHeroContact();
    EXPECT_EQ(world.lives, 2);
}

TEST_F(MovingTrapsTest, AHeroBulletAtTheEndOfABallsRunHitsWhatStandsThereNeverTheBall) {
    // The run ends at a glue cannon (made before the ball, so the ball comes
    // later in the list), or at a block.
    for (const char* end : {"glue cannon", "block"}) {
        SCOPED_TRACE(end);
        const bool cannon = end[0] == 'g';
        build({"#", cannon ? "g" : "B", ".", "l", ".", "#"}, {{'l', 33}, {'g', 72}});
        hero().frame.position.set(1000, 0, 1000);
        LightningBall& ball = *first<LightningBall>();
        const Vec3 endCell = world.cellToWorld(1, 0);
        LevelObject* target = cannon ? static_cast<LevelObject*>(first<GlueGun>()) : nullptr;
        if (!cannon) {
            target = world.blockModels.emplace();
            target->show();
            target->row = 1;
            target->column = 0;
            target->life = 2;
            target->frame.position = endCell;
        }
        const float life = target->life;
        // As the ball turns it pokes into the end cell for a frame; a bullet
        // arrives there in that frame.
        ball.frame.position = endCell + Vec3(4.5f, 5, 0);
        heroBullet(endCell + Vec3(0, 5, 0), {-1, 0, 0});
        step();
        EXPECT_EQ(target->life, life - 1);
        EXPECT_EQ(world.cellCodes[1][0], cannon ? 72 : 2) << "still stands";
        EXPECT_EQ(first<LightningBall>(), &ball);
        EXPECT_EQ(world.lightningBalls, std::vector<LightningBall*>{&ball});
        world.freeLevel();
    }
}

TEST_F(MovingTrapsTest, ABallTrackToTheGridsEdgeEndsJustBeyondIt) {
    build({"....l..."}, {{'l', 34}});
    LightningBall& ball = *first<LightningBall>();
    EXPECT_EQ(ball.endA, world.cellToWorld(0, 8) + Vec3(0, 0, 1));
    EXPECT_EQ(ball.endB, world.cellToWorld(0, -1) - Vec3(0, 0, 1));
    hero().frame.position.set(1000, 0, 1000);
    float lo = 1000, hi = -1000;
    for (int i = 0; i < 500; ++i) {
        step();
        lo = std::min(lo, ball.frame.position.z);
        hi = std::max(hi, ball.frame.position.z);
    }
    // The grid's edges as the cell mapping has them: column -1 begins 10 units
    // below column 0's centre, column 8 five above column 7's.
    EXPECT_NEAR(lo, world.cellToWorld(0, 0).z - 10, 0.5f);
    EXPECT_NEAR(hi, world.cellToWorld(0, 7).z + 5, 0.5f);
}

TEST_F(MovingTrapsTest, SpeedsFollowTheDifficulty) {
    options.difficulty = 3;
    build({"...", ".e.", "...", ".l.", "..."}, {{'e', 53}, {'l', 34}});
    EXPECT_EQ(first<LightningBall>()->frame.cruiseSpeed, world.speedTable[46]);
    EXPECT_EQ(first<ElectricTrap>()->frame.cruiseSpeed, world.speedTable[50]);
    EXPECT_EQ(first<ElectricTrap>()->travelDir, Vec3(0, 0, 1));
}

} // namespace
