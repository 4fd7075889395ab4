// The game from start to its first frames and back out, in-process and
// headless; the program itself on a machine without data or display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "platform/gpu/read_back.h"
#include "screens/screens.h"
#include "tests/support/game_session.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_element.h"
#include "world/world.h"

TEST(StartUp, TheGameOpensFullScreenInInterfaceModeAndClosesWithZero) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    game.focus();
    // run returns true while the loop goes on and false once it has ended, which is why the
    // closing step below expects false.
    ASSERT_TRUE(game.run(10));
    EXPECT_EQ(gameApp.windowed, 0);
    EXPECT_EQ(gameApp.ready, 1);
    EXPECT_EQ(gameApp.backBufferDesc.Width, 800u) << "the configured resolution";
    EXPECT_EQ(gameApp.backBufferDesc.Height, 600u);
    EXPECT_EQ(menuActive, 1);
    // The interface is laid out on 1000 x 750 units, so 800 / 1000 and 600 / 750 both give 0.8.
    EXPECT_FLOAT_EQ(uiScaleX, 0.8f);
    EXPECT_FLOAT_EQ(uiScaleY, 0.8f);
    EXPECT_NEAR(gameApp.time, 10 * GameSession::FRAME_TIME, 1e-4) << "ten frames were driven";

    game.pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(game.run(1));
    EXPECT_EQ(gameApp.exitCode(), 0);
    EXPECT_EQ(gameApp.device, nullptr);
    EXPECT_EQ(gameApp.window, nullptr);
}

TEST(StartUp, LosingTheFocusInFullScreenRestoresTheDeviceOnReturn) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    game.focus();
    ASSERT_TRUE(game.run(5));
    // The move is relative and not scaled by the resolution: from (480, 480) it leads to (280,
    // 580).
    game.moveMouse(-200, 100);
    ASSERT_TRUE(game.run(1));
    EXPECT_EQ(mouseCursor.left, 280);
    EXPECT_EQ(mouseCursor.top, 580);
    float before = gameApp.time;

    game.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The loop keeps turning while the device is lost, but no frame advances the game clock.
    ASSERT_TRUE(game.run(5));
    EXPECT_EQ(gameApp.device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_FLOAT_EQ(gameApp.time, before) << "no frame while the device is lost";

    game.focus();
    // Getting the focus back lets the loop reset the device, and that also puts the pointer back
    // at (480, 480).
    ASSERT_TRUE(game.run(3));
    EXPECT_EQ(gameApp.device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(gameApp.backBufferDesc.Width, 800u);
    EXPECT_GT(gameApp.time, before) << "frames again after the restore";
    EXPECT_EQ(mouseCursor.left, 480) << "the pointer back at its place";
    EXPECT_EQ(mouseCursor.top, 480);
}

namespace {

// Runs the program with the environment changes before it; its exit code and
// standard error.
int runProgram(const std::string& program, const std::string& environment, std::string& errorText) {
    TempFolder scratch;
    // The paths are quoted so that spaces survive. The environment part is not, because it may be
    // a command of several words such as "env -u DISPLAY".
    std::string command = "cd '" + scratch.path() + "' && " + environment + " '" + program +
                          "' 2>'" + (scratch / "err") + "' >/dev/null";
    // std::system returns a wait status, not the exit code. A program ended by a signal has no
    // exit code and gives -1.
    int status = std::system(command.c_str());
    errorText = readText(scratch / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Cuts the line ends off the back, then takes what follows the last one left: "a\nb\n\n" gives
// "b". When a search finds nothing, npos + 1 wraps to 0, so one line comes back whole and an empty
// text stays empty.
std::string lastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

} // namespace

TEST(Program, WithoutDataOrDisplayItSaysSoInOneLineAndFails) {
    std::string program = std::string(TOBRIK_GAME_DIR) + "/tobrik";
    ASSERT_TRUE(std::filesystem::exists(program));

    // A copy far from any data tree.
    TempFolder lone;
    std::filesystem::copy_file(program, lone / "tobrik");
    std::filesystem::permissions(lone / "tobrik", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    std::string errorText;
    EXPECT_EQ(runProgram(lone / "tobrik", "", errorText), 1);
    EXPECT_EQ(lastLine(errorText).rfind("tobrik: no usable game data (lights1.txt missing) in ", 0),
              0u)
        << errorText;

    EXPECT_EQ(
        runProgram(program, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", errorText), 1);
    EXPECT_EQ(lastLine(errorText).rfind("tobrik: no display: ", 0), 0u) << errorText;

    // A display, but a video system that does not start: SDL's own reason.
    EXPECT_EQ(runProgram(program, "env DISPLAY=:0 SDL_VIDEODRIVER=nosuchdriver", errorText), 1);
    EXPECT_EQ(lastLine(errorText).rfind("tobrik: the video system did not start: ", 0), 0u)
        << errorText;
    EXPECT_NE(lastLine(errorText).find("nosuchdriver"), std::string::npos) << errorText;
}

TEST(StartUp, YesInTheQuitDialogEndsTheLoopWithZero) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.run(2));
    quitRequested = true; // what the dialog's "Yes" sets
    EXPECT_FALSE(game.run(2)) << "the frame ends, then the loop";
    EXPECT_EQ(gameApp.exitCode(), 0);
    EXPECT_EQ(gameApp.device, nullptr) << "the device resources were torn down";
}

TEST(StartUp, MusicIsMutedWhenTheWindowLosesTheFocusOnly) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.run(1));
    musicPlayer.openStream(musicPlayer.trackPath(0));
    if (!musicPlayer.stream) GTEST_SKIP() << "no audio device";
    // A volume other than 0 and 1 tells an untouched stream from one that was muted or reset.
    musicPlayer.stream->setVolume(0.7f);
    gameApp.handleMessage(gameApp.window, {os::MessageKind::Activate});
    EXPECT_FLOAT_EQ(musicPlayer.stream->volume(), 0.7f);
    gameApp.handleMessage(gameApp.window, {os::MessageKind::Deactivate});
    EXPECT_FLOAT_EQ(musicPlayer.stream->volume(), 0.0f);
}

TEST(StartUp, TheLoadingBarGrowsFromTheLeft) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    EXPECT_EQ(world.timeLeft, 480) << "difficulty 1";
    // Virtual x 630 + 340 x progress; at 800 x 600 a virtual unit is 0.8 pixels.
    auto sample = [](float progress, UINT x) {
        gameApp.drawLoadingScreen(loadingPicture, progress);
        UINT width = 0, height = 0;
        std::vector<uint32_t> pixels;
        gpu::readBackBuffer(gameApp.device, pixels, width, height);
        // The top byte is masked off, so only the colour is compared.
        return pixels[size_t(568) * width + x] & 0xffffff;
    };
    // Pixel 520 is virtual x 650 and pixel 660 is 825. At half progress the bar ends at 630 + 170
    // = 800, which is pixel 640, between the two; at full progress it ends at 970 and covers both.
    // Each pixel is compared with its own colour at progress 0.
    uint32_t insideBefore = sample(0, 520), outsideBefore = sample(0, 660);
    EXPECT_NE(sample(0.5f, 520), insideBefore) << "the bar covers x 630..800";
    EXPECT_EQ(sample(0.5f, 660), outsideBefore);
    EXPECT_NE(sample(1.0f, 660), outsideBefore);
}

TEST(StartUp, AFullReloadStartsAPlayTrackOnlyWithMusicOn) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    if (!audioAvailable) GTEST_SKIP() << "no audio device";
    // Track 0 is the menu track, so a second one is needed for a play track to exist.
    ASSERT_GE(musicPlayer.playList.size(), 2u);
    options.musicOn = 0;
    musicPlayer.stop();
    // Starting from 0 makes the two cases distinct: with music off the reload leaves the index
    // alone, with music on it has to move to a play track.
    musicPlayer.currentTrack = 0;
    gameApp.reloadAll();
    EXPECT_EQ(musicPlayer.currentTrack, 0);
    options.musicOn = 1;
    gameApp.reloadAll();
    EXPECT_NE(musicPlayer.currentTrack, 0);
    EXPECT_LT(musicPlayer.currentTrack, int(musicPlayer.playList.size()));
}

TEST(StartUp, AFullReloadStartsTheLevelsTallyAndClockAfresh) {
    // Next Level, a restored game and a new game all go through the full
    // reload: the kills of earlier levels must not be paid for again.
    GameSession game;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.run(1));
    for (int32_t& kills : world.killCounts)
        kills = 4;
    options.difficulty = 4;
    world.timeLeft = 12;
    gameApp.reloadAll();
    for (int32_t kills : world.killCounts)
        EXPECT_EQ(kills, 0);
    EXPECT_EQ(world.timeLeft, 300) << "difficulty 4";
    EXPECT_EQ(menuActive, 1);
    EXPECT_EQ(currentScreen, SCREEN_MAIN_MENU);
}
