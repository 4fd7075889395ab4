// Cell geometry, lookups by cell, the pointer layers and the dots.
#include "tests/world/world_fixture.h"
#include "world/objects/monsters.h"

namespace {

using GridTest = WorldTest;

// Sets only the object's own fields. cellCodes and the pointer layers stay as they were, so a test
// that needs them writes the code itself and calls rebuildCellGrids.
LevelObject* addLevelObject(int row, int column, int code, int kind = KIND_THORNS) {
    LevelObject* object = world.levelObjects.emplace();
    object->row = row;
    object->column = column;
    object->cellCode = code;
    object->kind = kind;
    return object;
}

TEST_F(GridTest, CellCentresAndCellsOfPositions) {
    // Cells are 10 wide and the 30 by 30 grid is centred on the origin, so a centre lies at -150 +
    // 5 + 10 * index: -145 for 0 and 145 for 29. Rows follow x, columns follow z.
    EXPECT_EQ(world.cellToWorld(0, 0), Vec3(-145, 0, -145));
    EXPECT_EQ(world.cellToWorld(29, 29), Vec3(145, 0, 145));

    struct Case {
        Vec3 position;
        int row, column;
        float rowOffset, columnOffset;
    };
    // An offset is the position less the centre of its cell. x = 0 lies on the edge between rows
    // 14 and 15; the lower row wins, its centre is -5, and the offset is 5. Just past the edge,
    // 0.01 belongs to row 15 with centre 5, which gives -4.99.
    const Case cases[] = {
        {{-145, 0, -145}, 0, 0, 0, 0},
        {{0, 7, 0}, 14, 14, 5, 5}, // half-way belongs to the lower cell; y ignored
        {{0.01f, 0, -0.01f}, 15, 14, -4.99f, 4.99f},
        {{-149.5f, 0, 145}, 0, 29, -4.5f, 0}, // beyond row 0's outer edge, still row 0
        {{-156, 0, 160}, -1, 30, -1, 5},      // outside: not clamped
    };
    for (const Case& c : cases) {
        int32_t row, column;
        float rowOffset, columnOffset;
        world.worldToCell(c.position, row, column, rowOffset, columnOffset);
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.z);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_NEAR(rowOffset, c.rowOffset, 1e-3f);
        EXPECT_NEAR(columnOffset, c.columnOffset, 1e-3f);
    }
}

TEST_F(GridTest, EveryCellCentreMapsBackToItsCell) {
    // Odd and even sizes differ in where the origin falls: in the middle of a cell or on an edge.
    // The centres are multiples of 5, which a float holds exactly, so the offsets can be compared
    // with 0 without a tolerance.
    for (auto [rows, columns] : {std::pair{7, 4}, std::pair{1, 1}, std::pair{60, 59}}) {
        world.rows = rows;
        world.columns = columns;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                int32_t row, column;
                float rowOffset, columnOffset;
                world.worldToCell(world.cellToWorld(r, c), row, column, rowOffset, columnOffset);
                ASSERT_EQ(row, r);
                ASSERT_EQ(column, c);
                ASSERT_EQ(rowOffset, 0);
                ASSERT_EQ(columnOffset, 0);
            }
    }
}

TEST_F(GridTest, NearnessTestsCellsBeforeDistance) {
    EXPECT_TRUE(world.isNear({-2, 0, 0}, {3, 0, 0}, 1, 6));  // rows 14 and 15, 5 apart
    EXPECT_FALSE(world.isNear({-4, 0, 0}, {4, 0, 0}, 1, 6)); // 8 apart
    // Only 1 apart, well within 100, but x = 0 divides rows 14 and 15 and the allowed cell
    // difference is 0.
    EXPECT_FALSE(world.isNear({-0.5f, 0, 0}, {0.5f, 0, 0}, 0, 100));
    EXPECT_TRUE(world.isNear({1, 0, 1}, {2, 0, 1}, 0, 100));
    EXPECT_FALSE(world.isNear({1, 0, 1}, {1, 9, 1}, 0, 5)); // height counts in the distance
}

TEST_F(GridTest, AreaIsFreeOnlyWhenAllNineCellsAreFloorInsideTheGrid) {
    // The nine cells around (1, 1) are rows 0 to 2 and columns 0 to 2, which just miss the 3 at
    // (2, 3).
    setGrid({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 3}});
    EXPECT_TRUE(world.isAreaFree(1, 1));
    EXPECT_FALSE(world.isAreaFree(1, 2)); // (2, 3) holds 3
    EXPECT_FALSE(world.isAreaFree(0, 1)); // row -1 lies outside
    EXPECT_FALSE(world.isAreaFree(-5, 40));
}

TEST_F(GridTest, LookupsAnswerTheLastObjectOnACell) {
    addLevelObject(2, 3, 54);
    LevelObject* later = addLevelObject(2, 3, 55);
    addLevelObject(4, 4, 54);
    // No rebuildCellGrids has run, so the answer must come from the objects' own rows and columns.
    // Asking for (3, 2) next catches a swap of the two.
    EXPECT_EQ(world.levelObjectIndexAt(2, 3), 1);
    EXPECT_EQ(world.levelObjects[1], later);
    EXPECT_EQ(world.levelObjectIndexAt(3, 2), NO_INDEX);
    EXPECT_EQ(world.blockIndexAt(2, 3), NO_INDEX);
}

TEST_F(GridTest, RemovingAnObjectFreesItsCellAndLayerEntry) {
    world.cellCodes[5][6] = 4;
    addLevelObject(1, 1, 54);
    LevelObject* box = addLevelObject(5, 6, 4, KIND_EXPLOSIVE_BOX);
    LevelObject* after = addLevelObject(7, 7, 54);
    world.rebuildCellGrids();
    ASSERT_EQ(world.objectGrid[5][6], box);

    // Index 1 is the box. The object behind it moves from index 2 to 1, so an index kept from
    // before a removal may be wrong afterwards, while the layers hold pointers and still lead to
    // the right object.
    world.removeLevelObject(1);
    EXPECT_EQ(world.cellCodes[5][6], 0);
    EXPECT_EQ(world.objectGrid[5][6], nullptr);
    ASSERT_EQ(world.levelObjects.size(), 2u);
    EXPECT_EQ(world.levelObjects[1], after);
    EXPECT_EQ(world.objectGrid[7][7], after);

    world.removeLevelObject(NO_INDEX); // nothing there: nothing happens
    EXPECT_EQ(world.levelObjects.size(), 2u);

    // Blocks live in their own list and layer, but removal must do the same three things: drop the
    // object, clear its layer entry and set its cell code to 0.
    LevelObject* block = world.blockModels.emplace();
    block->row = 3;
    block->column = 4;
    world.cellCodes[3][4] = 2;
    world.rebuildCellGrids();
    world.removeBlock(world.blockIndexAt(3, 4));
    EXPECT_TRUE(world.blockModels.empty());
    EXPECT_EQ(world.blockGrid[3][4], nullptr);
    EXPECT_EQ(world.cellCodes[3][4], 0);
}

TEST_F(GridTest, LayersHoldPropellersOnTheirSixCellsAndSkipBarriersAndBalls) {
    // Code 62 runs back along the columns from its cell, 20 down to 15; code 61 runs on along the
    // rows, 2 to 7. Code 63 starts at row 27 and would end at 32, so it is cut at row 29.
    LevelObject* across = addLevelObject(10, 20, 62, KIND_PROPELLER);
    LevelObject* down = addLevelObject(2, 3, 61, KIND_PROPELLER);
    // These four take the default kind, thorns, which otherwise does get an objectGrid entry, so
    // it is the cell code that keeps them out. They stand in columns 1 to 4.
    for (int code : {31, 32, 33, 34})
        addLevelObject(12, code - 30, code);
    LevelObject* gun = addLevelObject(12, 9, 56, KIND_GUN);
    LevelObject* edge = addLevelObject(27, 0, 63, KIND_PROPELLER); // runs past the last row
    LevelObject* wall = world.wallModels.emplace();
    wall->row = 0;
    wall->column = 29;

    world.rebuildCellGrids();
    for (int c = 0; c < 30; ++c)
        EXPECT_EQ(world.propellerGrid[10][c], c >= 15 && c <= 20 ? across : nullptr) << c;
    for (int r = 2; r <= 7; ++r)
        EXPECT_EQ(world.propellerGrid[r][3], down);
    EXPECT_EQ(world.propellerGrid[8][3], nullptr);
    EXPECT_EQ(world.propellerGrid[29][0], edge);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(world.objectGrid[12][c], nullptr);
    EXPECT_EQ(world.objectGrid[12][9], gun);
    EXPECT_EQ(world.objectGrid[10][20], nullptr);
    EXPECT_EQ(world.wallGrid[0][29], wall);
}

TEST_F(GridTest, DotsLieOnFreeFloorAndTeleportersFreeTheirCells) {
    setGrid({{0, 1, 3}, {12, 0, 2}});
    // The teleporter's cell ends with code 0 like bare floor and yet must get no dot, so a 0 in
    // cellCodes after initDots does not prove that a dot was laid there.
    addLevelObject(1, 0, 12, KIND_TELEPORTER);
    world.cellCodes[5][5] = 0; // outside the level's rows: never a dot
    // A stale dot beyond the level's two rows must not be counted: dotsLeft comes to 2, from (0,
    // 0) and (1, 1).
    world.dotGrid[5][5] = 1;
    world.initDots();
    world.countDots();
    EXPECT_EQ(world.dotGrid[0][0], 1);
    EXPECT_EQ(world.dotGrid[1][1], 1);
    EXPECT_EQ(world.dotGrid[0][2], 0);
    EXPECT_EQ(world.dotGrid[1][0], 0);
    EXPECT_EQ(world.cellCodes[1][0], 0);
    EXPECT_EQ(world.dotsLeft, 2);
}

} // namespace

namespace {

TEST_F(GridTest, FinalLevelIsCompleteOnlyOnceItsBossIsGone) {
    world.dotsLeft = 0;
    world.currentLevel = 31;
    EXPECT_TRUE(world.isLevelComplete());
    world.currentLevel = 32;
    EXPECT_EQ(world.bossIndex(), NO_INDEX);
    EXPECT_TRUE(world.isLevelComplete()); // no boss: the dots decide
    // A plain monster on either side of the boss makes sure that bossIndex goes by isBoss and not
    // by the place in the list.
    world.monsters.emplace();
    Monster* boss = world.monsters.emplace();
    boss->isBoss = 1;
    boss->show();
    world.monsters.emplace();
    EXPECT_EQ(world.bossIndex(), 1);
    EXPECT_FALSE(world.isLevelComplete());
    world.currentLevel = 31;
    EXPECT_TRUE(world.isLevelComplete()); // below the last level the boss is ignored
    world.currentLevel = 32;
    // The boss is still in the list here; an inactive frame is enough for it to count as gone.
    boss->frame.active = 0;
    EXPECT_TRUE(world.isLevelComplete());
    world.dotsLeft = 1;
    EXPECT_FALSE(world.isLevelComplete());
}

} // namespace
