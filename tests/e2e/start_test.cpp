// The game from start to its first frames and back out, in-process and
// headless; the program itself on a machine without data or display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/game_session.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_element.h"

TEST(StartUp, TheGameOpensFullScreenInInterfaceModeAndClosesWithZero) {
    GameSession game;
    ASSERT_TRUE(game.launch());
    game.focus();
    ASSERT_TRUE(game.run(10));
    EXPECT_EQ(gameApp.windowed, 0);
    EXPECT_EQ(gameApp.ready, 1);
    EXPECT_EQ(gameApp.backBufferDesc.Width, 800u) << "the configured resolution";
    EXPECT_EQ(gameApp.backBufferDesc.Height, 600u);
    EXPECT_EQ(menuActive, 1);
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
    game.moveMouse(-200, 100);
    ASSERT_TRUE(game.run(1));
    EXPECT_EQ(mouseCursor.left, 280);
    EXPECT_EQ(mouseCursor.top, 580);
    float before = gameApp.time;

    game.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(game.run(5));
    EXPECT_EQ(gameApp.device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_FLOAT_EQ(gameApp.time, before) << "no frame while the device is lost";

    game.focus();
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
    std::string command = "cd '" + scratch.path() + "' && " + environment + " '" + program +
                          "' 2>'" + (scratch / "err") + "' >/dev/null";
    int status = std::system(command.c_str());
    errorText = readText(scratch / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
}
