// Storing the game in progress into a slot and starting a slot's game.
#include "data/options.h"
#include "tests/world/world_fixture.h"
#include "world/game_flow.h"
#include "world/objects/hero.h"

namespace {

// At file scope, so the reload lambda can count without a capture. SetUp zeroes it for each test.
int reloads = 0;

class SaveGameTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        reloads = 0;
        // The full reload makes a fresh hero, as loading the level does.
        gameFlow.reloadAll = [] {
            ++reloads;
            // Dropping the old hero means that power-ups found after a restore can only have come
            // from the slot.
            world.freeLevel();
            world.heroes.emplace();
            // Raised here so that finding 0 later proves the restore closes the menu after the
            // reload.
            menuActive = 1;
        };
        options = GameOptions{};
    }
    void TearDown() override {
        gameFlow = GameFlow{};
        // The options are global, so a difficulty set by one test would otherwise reach the next.
        options = GameOptions{};
        WorldTest::TearDown();
    }
};

TEST_F(SaveGameTest, StoredSlotStartsTheNextLevelWithScoreLivesAndPowerUps) {
    Hero* hero = world.heroes.emplace();
    hero->doubleBullet = 1;
    hero->superSpeedTime = 20;
    hero->shieldTime = 4;
    hero->enemyGlueTime = 6;
    world.currentLevel = 7;
    world.score = 12000;
    world.lives = 2;
    options.difficulty = 4;
    ASSERT_TRUE(world.storeSaveSlot(3));
    // The slot names the level to play next: 7 was finished, so 8 is stored.
    EXPECT_EQ(world.saveSlots[3].level, 8);
    EXPECT_EQ(world.saveSlots[3].difficulty, 4);
    EXPECT_GE(world.saveSlots[3].year, 2000);

    options.difficulty = 1;
    // Spoiled in memory, so the 8 below must come from the file.
    world.saveSlots[3].level = 0;
    world.readSaveFile(); // the file holds what was stored
    EXPECT_EQ(world.saveSlots[3].level, 8);
    EXPECT_EQ(world.saveSlots[3].enemyGlueTime, 6); // kept in memory

    world.score = 0;
    world.lives = 9;
    world.restoreSaveSlot(3);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(world.currentLevel, 8);
    EXPECT_EQ(world.score, 12000);
    EXPECT_EQ(world.previousScore, 12000);
    // A restart after time over takes its score from this slot, so a restore has to fill it too.
    EXPECT_EQ(world.saveSlots[carryOverSlot].score, 12000);
    EXPECT_EQ(world.lives, 2);
    EXPECT_EQ(menuActive, 0);
    EXPECT_EQ(gameInProgress, 1);
    const Hero& restored = *world.heroes[0];
    EXPECT_EQ(restored.doubleBullet, 1);
    EXPECT_EQ(restored.superSpeedTime, 20);
    EXPECT_EQ(restored.shieldTime, 4);
    EXPECT_EQ(restored.enemyGlueTime, 6);

    // The restored difficulty became the configured one.
    EXPECT_EQ(options.difficulty, 4);
    // Changed in memory only. Reading 4 back shows that the restore also wrote the options file.
    options.difficulty = 1;
    loadOptions("options.dat");
    EXPECT_EQ(options.difficulty, 4);
}

TEST_F(SaveGameTest, SlotsOutsideZeroToFourAreRefused) {
    world.saveSlots[carryOverSlot].score = 77;
    EXPECT_FALSE(world.storeSaveSlot(carryOverSlot));
    EXPECT_FALSE(world.storeSaveSlot(-1));
    // No result is checked here, so the refusal shows in the reload count staying 0.
    world.restoreSaveSlot(5);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(world.saveSlots[carryOverSlot].score, 77);
}

} // namespace
