// Level 1 played in-process: started the way the new-game screens start it
// (full reload, lives and score, play mode), the hero walked over every dot
// by the play-through driver; a lost device in the middle keeps the game.
#include <gtest/gtest.h>

#include "tests/support/game_session.h"
#include "tests/support/play_through.h"
#include "ui/ui_element.h"
#include "world/objects/hero.h"
#include "world/world.h"

namespace {

// What the last comic page's Play does after writing the options.
void startLevelOne() {
    world.currentLevel = 1;
    gameApp.reloadAll();
    world.lives = 6;
    world.score = 0;
    menuActive = 0;
}

} // namespace

TEST(Play, TheHeroEatsEveryDotOfLevelOne) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    game.focus();
    ASSERT_TRUE(game.run(2));
    startLevelOne();
    ASSERT_GT(world.dotsLeft, 0);
    int dots = world.dotsLeft;

    PlayThroughDriver driver;
    int frames = 0;
    while (world.dotsLeft > 0 && menuActive == 0 && frames < 60 * 600) {
        driver.steer();
        ASSERT_TRUE(game.run(1));
        ++frames;
    }
    driver.releaseKeys();
    EXPECT_EQ(world.dotsLeft, 0) << frames << " frames, " << dots << " dots at the start";
    EXPECT_TRUE(world.isLevelComplete());
}

TEST(Play, ALostDeviceKeepsTheLevelTheHeroAndTheScore) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    game.focus();
    startLevelOne();
    PlayThroughDriver driver;
    for (int i = 0; i < 120; ++i) {
        driver.steer();
        ASSERT_TRUE(game.run(1));
    }
    driver.releaseKeys();
    ASSERT_TRUE(game.run(2));
    ASSERT_EQ(menuActive, 0);
    Vec3 position = world.heroes.object(0)->frame.position;
    float score = world.score;
    int dots = world.dotsLeft;

    game.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game.run(3));
    game.focus();
    ASSERT_TRUE(game.run(1));
    EXPECT_EQ(gameApp.device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(world.currentLevel, 1);
    EXPECT_EQ(world.dotsLeft, dots);
    EXPECT_EQ(world.score, score);
    ASSERT_EQ(world.heroes.size(), 1u);
    EXPECT_EQ(world.heroes.object(0)->frame.position, position);
    EXPECT_EQ(mouseCursor.left, 480);
    EXPECT_EQ(mouseCursor.top, 480);
    ASSERT_TRUE(game.run(3));
    EXPECT_EQ(menuActive, 0) << "play goes on";
}
