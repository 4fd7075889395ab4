// What the display, the banners and the cell window show, and what the
// drawing passes draw how often.
#include <cmath>

#include "tests/world/world_fixture.h"
#include "world/hud.h"
#include "world/objects/electric_barrier.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"

namespace {

using DisplayTest = WorldTest;

// Keeps the order of the list and compares y exactly, so a caller can check a row of digits from
// first to last, as the dots counter at y 655 does.
std::vector<std::string> textsAt(const std::vector<HudText>& texts, float y) {
    std::vector<std::string> found;
    for (const HudText& t : texts)
        if (t.y == y) found.push_back(t.text);
    return found;
}

// The result points into the list passed in. With a temporary list it is good only until the full
// expression ends, so such calls may do no more than use it there or compare it with nullptr.
const HudText* textAt(const std::vector<HudText>& texts, float x, float y) {
    for (const HudText& t : texts)
        if (t.x == x && t.y == y) return &t;
    return nullptr;
}

TEST_F(DisplayTest, ScoreClockAndDotsDigits) {
    struct Case {
        float score, time, dotsShown;
        const char *scoreText, *minutes, *tens, *ones;
        const char *dotHundreds, *dotTens, *dotOnes;
    };
    // Fractions are cut, not rounded: 1234.9 shows as 001234 and 119.9 dots as 119. The clock
    // splits into minutes and two digits of seconds, so 61.5 gives 1, 0, 1 and 559 = 9 * 60 + 19
    // gives 9, 1, 9.
    const Case cases[] = {
        {1234.9f, 61.5f, 7, "001234", "1", "0", "1", "0", "0", "7"},
        {999999, 9.9f, 119.9f, "999999", "0", "0", "9", "1", "1", "9"},
        {0, 559, 250, "000000", "9", "1", "9", "2", "5", "0"},
    };
    for (const Case& c : cases) {
        world.score = c.score;
        world.timeLeft = c.time;
        world.dotsShown = c.dotsShown;
        const auto texts = hudTexts(world, true);
        EXPECT_EQ(textAt(texts, 179, 35)->text, c.scoreText);
        EXPECT_EQ(textAt(texts, 460, 35)->text, c.minutes);
        EXPECT_EQ(textAt(texts, 478, 35)->text, ".");
        EXPECT_EQ(textAt(texts, 496, 35)->text, c.tens);
        EXPECT_EQ(textAt(texts, 520, 35)->text, c.ones);
        EXPECT_EQ(textsAt(texts, 655),
                  (std::vector<std::string>{c.dotHundreds, c.dotTens, c.dotOnes}));
    }
    world.lives = 4;
    world.currentLevel = 12;
    const auto texts = hudTexts(world, true);
    EXPECT_EQ(textAt(texts, 732, 35)->text, "4");
    EXPECT_EQ(textAt(texts, 920, 30)->text, "12");
}

TEST_F(DisplayTest, DotsCounterRunsDownFifteenASecondToTheRealCount) {
    float shown = 120;
    std::vector<int> seen;
    // Each step of 1/15 second takes one dot off, so 120 reaches 100 after 20 frames. The five
    // frames left over show that the counter stops at the real count and does not run on to 95.
    for (int frame = 0; frame < 25; ++frame) {
        shown = runDownDotsShown(shown, 100, 1.0f / 15);
        seen.push_back(static_cast<int>(shown));
    }
    EXPECT_EQ(seen[0], 119);
    EXPECT_EQ(seen[1], 118);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(runDownDotsShown(100, 100, 0.5f), 100);
}

TEST_F(DisplayTest, PowerUpIconsStackDownwardAndTimedOnesBlinkInTheirLastSeconds) {
    Hero* hero = world.heroes.emplace();
    // Icons start at y 200 and go down in steps of 100, and each number of seconds stands 15 above
    // its icon's y, hence 185 and 285.
    hero->shieldTime = 12;
    hero->enemyGlueTime = 40;
    auto icons = hudIcons(world, false);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].picture, HUD_SHIELD);
    EXPECT_EQ(icons[0].y, 200);
    EXPECT_EQ(icons[1].picture, HUD_GLUE);
    EXPECT_EQ(icons[1].y, 300);
    auto texts = hudTexts(world, false);
    EXPECT_EQ(textAt(texts, 880, 185)->text, "12");
    EXPECT_EQ(textAt(texts, 880, 185)->size, 25);
    EXPECT_EQ(textAt(texts, 880, 285)->text, "40");

    // Four more effects make six icons, so the last one sits at 200 + 5 * 100 = 700. The new ones
    // go in ahead of the shield, which moves to 600, and the glue, which moves to 700.
    hero->doubleBullet = hero->quadBullet = hero->superShot = 1;
    hero->superSpeedTime = 5;
    EXPECT_EQ(hudIcons(world, true).back().y, 700);

    // The second argument is the blink phase. At 2.5 seconds the false phase hides both the shield
    // icon and its number at 600 - 15 = 585, while at 3.5 seconds the icon shows in that phase
    // too.
    hero->shieldTime = 2.5f; // blinks
    icons = hudIcons(world, false);
    EXPECT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons.back().y, 700); // the glue icon keeps its place
    EXPECT_EQ(textAt(hudTexts(world, false), 880, 585), nullptr);
    EXPECT_NE(textAt(hudTexts(world, true), 880, 585), nullptr);
    hero->shieldTime = 3.5f; // does not
    EXPECT_EQ(hudIcons(world, false).size(), 6u);
}

TEST_F(DisplayTest, BannerLettersWaveAndFade) {
    // The space is a letter of its own and takes up a place, so nine letters span x 130 to 850 in
    // steps of 90.
    auto letters = bannerLetters(TIME_OVER_BANNER, 3, 0);
    ASSERT_EQ(letters.size(), 9u);
    EXPECT_EQ(letters[0].x, 130);
    EXPECT_EQ(letters[4].letter, " ");
    EXPECT_EQ(letters[8].x, 850);
    EXPECT_EQ(letters[0].alpha, 255);
    // Half a unit before the end at 5 the alpha is half of 255. The wave has a height of 20 around
    // y 300 and turns at 5 radians a second, so 0.1 gives sin(0.5), with the sign changing from
    // one letter to the next.
    letters = bannerLetters(LEVEL_COMPLETE_BANNER, 4.5f, 0.1f);
    ASSERT_EQ(letters.size(), 14u);
    EXPECT_EQ(letters[13].x, 900);
    EXPECT_FLOAT_EQ(letters[0].alpha, 127.5f);
    EXPECT_FLOAT_EQ(letters[0].y, 300 + 20 * std::sin(0.5f));
    EXPECT_FLOAT_EQ(letters[1].y, 300 - 20 * std::sin(0.5f)); // neighbours bob apart
    EXPECT_FLOAT_EQ(bannerLetters(GAME_OVER_BANNER, 1.5f, 0)[0].alpha, 127.5f);
    // Both ends are shut out: at exactly 5 and exactly 1 there are no letters at all, rather than
    // letters with alpha 0.
    for (float t : {5.0f, 1.0f, 0.5f, 5000.0f})
        EXPECT_TRUE(bannerLetters(GAME_OVER_BANNER, t, 0).empty()) << t;
}

TEST_F(DisplayTest, CellWindowFollowsTheCameraAndIsCutToTheGrid) {
    // The window's centre lies ahead of the camera in z, which is why z -25 gives column 15. It
    // reaches 8 rows and 6 columns each way: 14 - 8 to 14 + 8, and 15 - 6 to 15 + 6.
    camera.position.set(0, 120, -25);
    CellWindow w = world.cellWindow();
    EXPECT_EQ(w.centreRow, 14);
    EXPECT_EQ(w.centreColumn, 15);
    EXPECT_EQ(std::vector<int>({w.rowLo, w.rowHi, w.columnLo, w.columnHi}),
              std::vector<int>({6, 22, 9, 21}));

    // Centred on cell (1, 0) the window would begin at row -7 and column -6; both are cut to 0,
    // while the far ends stay at 1 + 8 and 0 + 6.
    camera.position = world.cellToWorld(1, 0) + Vec3(0, 120, -30);
    w = world.cellWindow();
    EXPECT_EQ(std::vector<int>({w.rowLo, w.rowHi, w.columnLo, w.columnHi}),
              std::vector<int>({0, 9, 0, 6}));
    // The camera is a global, so a position left here would carry over into whatever uses it next.
    camera.position.set(0, 0, 0);
}

// A level object that counts how often it is drawn.
struct CountingObject : LevelObject {
    int renders = 0, spriteRenders = 0;
    void render(IDirect3DDevice8*) override { ++renders; }
    void renderSprites(const ObjectFrame&, IDirect3DDevice8*) override { ++spriteRenders; }
};

// An object on a cell, and whether a pass should draw it.
struct CellCase {
    int row, column;
    bool drawn;
};

// One counting object of class T appended to the list for each case.
template <class T, class List>
std::vector<T*> placeOnCells(List& list, const std::vector<CellCase>& cases) {
    std::vector<T*> placed;
    for (const CellCase& c : cases) {
        placed.push_back(list.template emplace<T>());
        placed.back()->row = c.row;
        placed.back()->column = c.column;
    }
    return placed;
}

template <class T>
void expectDrawnOnce(const std::vector<T*>& placed, const std::vector<CellCase>& cases) {
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i]->renders, cases[i].drawn ? 1 : 0)
            << cases[i].row << " " << cases[i].column;
}

TEST_F(DisplayTest, APropellerAndAnElectricTrapAreDrawnOnceAFrame) {
    camera.position.set(0, 120, -25); // rows 6..22, columns 9..21
    auto* propeller = world.levelObjects.emplace<CountingObject>();
    // With code 62 the propeller fills columns 15 to 20 of row 14 in propellerGrid. A pass that
    // goes cell by cell meets the same pointer six times and still has to draw it once.
    propeller->cellCode = 62;
    propeller->kind = KIND_PROPELLER;
    propeller->row = 14;
    propeller->column = 20;
    auto* trap = world.levelObjects.emplace<CountingObject>();
    trap->cellCode = 51;
    trap->kind = KIND_ELECTRIC_TRAP;
    trap->row = 12;
    trap->column = 12;
    world.rebuildCellGrids();
    world.wallGrid[12][13] = trap; // it has moved on one cell

    // The counts are taken after all three passes, so an object drawn by two different passes
    // fails just like one drawn twice by the same pass.
    world.drawStaticModels(nullptr);
    world.drawLevelObjects(nullptr);
    world.drawBillboards(nullptr);
    EXPECT_EQ(propeller->renders, 1);
    EXPECT_EQ(propeller->spriteRenders, 1);
    EXPECT_EQ(trap->renders, 1);
    camera.position.set(0, 0, 0);
}

TEST_F(DisplayTest, BigBlocksAreDrawnWithinTenCellsOfTheWindowsCentre) {
    camera.position.set(0, 120, -25); // centre (14, 15), rows 6..22, columns 9..21
    const std::vector<CellCase> cases = {{5, 15, true},   {23, 15, true},  {4, 15, false},
                                         {24, 15, false}, {3, 15, false},  {14, 6, true},
                                         {14, 5, false},  {14, 25, false}, {5, 24, true},
                                         {14, 26, false}, {4, 24, false}};
    const auto blocks = placeOnCells<CountingObject>(world.bigBlocks, cases);
    world.drawStaticModels(nullptr);
    expectDrawnOnce(blocks, cases);
    camera.position.set(0, 0, 0);
}

TEST_F(DisplayTest, ABarrierIsDrawnOnceWhenABeamCellLiesStrictlyInsideTheWindow) {
    camera.position.set(0, 120, -25); // rows 6..22, columns 9..21
    struct CountingBarrier : ElectroBlock {
        int spriteRenders = 0;
        void renderSprites(const ObjectFrame&, IDirect3DDevice8*) override { ++spriteRenders; }
    };
    struct Case {
        std::vector<Vec3> beam; // (row, 0, column)
        int drawn;
    };
    const Case cases[] = {
        {{{6, 0, 15}, {22, 0, 15}, {14, 0, 9}, {14, 0, 21}}, 0}, // on the edges only
        {{{5, 0, 15}, {6, 0, 15}, {7, 0, 15}, {8, 0, 15}}, 1},   // once, for two cells
        {{{14, 0, 20}}, 1},
        {{{30, 0, 30}}, 0},
    };
    for (const Case& c : cases) {
        CountingBarrier barrier;
        barrier.beamCells = c.beam;
        world.electroBlockPairs = {&barrier};
        world.drawBillboards(nullptr);
        EXPECT_EQ(barrier.spriteRenders, c.drawn) << c.beam.front().x << " " << c.beam.front().z;
    }
    world.electroBlockPairs.clear();
    camera.position.set(0, 0, 0);
}

TEST_F(DisplayTest, MonstersOneCellBeyondTheWindowAreDrawn) {
    camera.position.set(0, 120, -25); // rows 6..22, columns 9..21
    struct CountingMonster : Monster {
        int renders = 0;
        void render(IDirect3DDevice8*) override { ++renders; }
    };
    const std::vector<CellCase> cases = {
        {5, 9, true}, {23, 22, true}, {14, 8, true}, {4, 9, false}, {14, 23, false}};
    const auto monsters = placeOnCells<CountingMonster>(world.monsters, cases);
    world.drawMonsters(nullptr);
    expectDrawnOnce(monsters, cases);
    camera.position.set(0, 0, 0);
}

TEST_F(DisplayTest, CameraHangsAboveTheHeroAndFliesAfterATeleport) {
    Hero* hero = world.heroes.emplace();
    // The end of the flight sets timers[RESPAWN_TIMER], so the entries must exist before
    // updateCamera runs.
    hero->timers.resize(3);
    hero->frame.position.set(20, 0, 30);
    camera.reset();
    updateCamera(0.02f);
    EXPECT_EQ(camera.position, Vec3(20, 120, 5));
    // The camera hangs at the hero plus (0, 120, -25) but looks at a point 5 short of him in z,
    // here (20, 0, 25).
    Vec3 toTarget = Vec3(20, 0, 25) - camera.position;
    toTarget.normalize();
    EXPECT_NEAR(camera.forward.dot(toTarget), 1, 1e-5f);
    EXPECT_NEAR(camera.right.x, 1, 1e-4f);

    // A teleport 1000 units away: 4 units a frame at dt 0.02, arrived within 8.
    hero->flyingIn = 1;
    world.cameraGoal = camera.position + Vec3(1000, 0, 0);
    const Vec3 start = camera.position;
    updateCamera(0.02f);
    EXPECT_NEAR(camera.position.x - start.x, 4, 1e-3f);
    int frames = 1;
    // The limit of 1000 frames turns a flight that never arrives into a failed count instead of an
    // endless loop.
    while (hero->flyingIn && frames < 1000) {
        updateCamera(0.02f);
        ++frames;
    }
    // After 248 frames 8 units remain, which is not yet within reach; frame 249 leaves 4 and ends
    // the flight.
    EXPECT_EQ(frames, 249); // 996 units flown, 4 short of the goal
    EXPECT_EQ(hero->timers[Hero::RESPAWN_TIMER].remaining, 2.0f);
    ASSERT_EQ(world.particles.size(), 1u);
    EXPECT_EQ(world.particles[0]->frame.position, hero->frame.position);
    EXPECT_EQ(camera.position, hero->frame.position + Vec3(0, 120, -25)); // back over the hero
    camera.reset();
}

} // namespace
