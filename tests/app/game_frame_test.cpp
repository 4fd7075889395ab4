// The game's frames on a headless device: the clamped frame time, Esc and its
// cooldown, the mouse buttons, drawing suspended, brightness.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_app.h"
#include "base/game_state.h"
#include "data/options.h"
#include "data/user_files.h"
#include "gfx/texture_cache.h"
#include "gfx/vertex_formats.h"
#include "platform/gpu/d3dx8.h"
#include "platform/gpu/read_back.h"
#include "screens/screens.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_element.h"
#include "world/world.h"

namespace {

class GameFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(headless.open("Tobrik", 400, 300));
        context.use(headless);
        resetGameState();
        options = GameOptions{};
        options.musicOn = 0;
        pump();
    }
    void TearDown() override {
        releaseEverything();
        // What a menu opened by a frame built: its screens and their images.
        clearScreens();
        emptyTextureCaches();
        os::unacquireMouse();
        headless.close();
        resetGameState();
    }
    static void releaseEverything() {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
        pump();
    }
    static void pump() {
        std::vector<os::Message> ignored;
        os::pumpMessages(ignored);
    }
    static void push(Uint32 type, int detail = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) e.key.keysym.scancode = SDL_Scancode(detail);
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP)
            e.button.button = Uint8(detail);
        if (type == SDL_WINDOWEVENT) e.window.event = Uint8(detail);
        SDL_PushEvent(&e);
    }
    void menuFrame(float dt) {
        gameApp.frameTime = dt;
        gameApp.updateMenu();
    }

    HeadlessDevice headless;
    AppContextGuard context;
};

} // namespace

TEST_F(GameFrame, ALongFrameAdvancesEverythingBy40Milliseconds) {
    gameTimers[0].set(1.0f, 0);
    gameTimers[4].set(1.0f, 0);
    inputCooldown = 0.3f;
    gameApp.frameTime = 0.25f;
    gameApp.updatePlay();
    EXPECT_FLOAT_EQ(gameApp.frameTime, 0.04f);
    EXPECT_FLOAT_EQ(gameTimers[0].remaining, 0.96f);
    EXPECT_FLOAT_EQ(gameTimers[4].remaining, 0.92f) << "the music check runs twice a frame";
    EXPECT_FLOAT_EQ(inputCooldown, 0.26f);

    // Interface frames advance only timers 18, 1, 5 and 4 (twice).
    for (int i : {0, 1, 4, 5, 18})
        gameTimers[i].set(1.0f, 0);
    gameApp.frameTime = 0.25f;
    gameApp.updateMenu();
    EXPECT_FLOAT_EQ(gameTimers[0].remaining, 1.0f);
    EXPECT_FLOAT_EQ(gameTimers[1].remaining, 0.96f);
    EXPECT_FLOAT_EQ(gameTimers[5].remaining, 0.96f) << "the blink and shot phase";
    EXPECT_FLOAT_EQ(gameTimers[18].remaining, 0.96f);
    EXPECT_FLOAT_EQ(gameTimers[4].remaining, 0.92f);
}

TEST_F(GameFrame, EscDuringPlayWaitsForTheCooldown) {
    InFolder data(TOBRIK_GAME_DIR); // the main menu's interface files
    // One key-down serves both cases: no key-up follows, so Esc counts as held in each frame.
    push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    pump();
    struct Case {
        float cooldown;
        bool taken;
    } cases[] = {{0.1f, false}, {0.03f, true}};
    // The frame takes 0.04 off the cooldown: 0.1 still leaves 0.06 and holds Esc back, while 0.03
    // is used up and lets it through.
    for (const Case& c : cases) {
        gameInProgress = 0;
        menuActive = 0;
        inputCooldown = c.cooldown;
        gameApp.frameTime = 0.04f;
        // The menu opened by a play frame gets its interface frame in the
        // same call, which must not go straight back to play.
        gameApp.updateFrame();
        EXPECT_EQ(gameInProgress, c.taken ? 1 : 0) << c.cooldown;
        EXPECT_EQ(menuActive, c.taken ? 1 : 0) << c.cooldown;
        // A taken Esc restarts the cooldown at 0.3, and the interface frame in the same call then
        // takes its own 0.04, leaving 0.26. That fresh cooldown is what stops the held key from
        // closing the menu again at once.
        EXPECT_FLOAT_EQ(inputCooldown, c.taken ? 0.3f - 0.04f : c.cooldown - 0.04f) << c.cooldown;
    }
}

TEST_F(GameFrame, EscOnTheMainMenuReturnsToAGameInProgress) {
    push(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    pump();
    menuActive = 1;
    currentScreen = SCREEN_MAIN_MENU;
    inputCooldown = 0;
    menuFrame(0.02f);
    EXPECT_EQ(menuActive, 1) << "no game to return to";

    gameInProgress = 1;
    currentScreen = SCREEN_HELP_BONUSES1;
    menuFrame(0.02f);
    EXPECT_EQ(menuActive, 1) << "only from the main menu";

    currentScreen = SCREEN_MAIN_MENU;
    menuFrame(0.02f);
    EXPECT_EQ(menuActive, 0);
    EXPECT_FLOAT_EQ(inputCooldown, 0.3f - 0.02f);
}

TEST_F(GameFrame, TheButtonIsSampledOncePerFrame) {
    ASSERT_TRUE(initMouse());
    // Buttons are read only while the window has the focus, so the test has to hand it over by an
    // event.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();

    // Down and up between two frames (a tap on a touch pad): held in the
    // one frame, let go in the next, so the click is not lost.
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    pump();
    menuFrame(0.02f);
    EXPECT_EQ(mouseWasHeld, 1);
    menuFrame(0.02f);
    EXPECT_EQ(mouseWasHeld, 0);

    // Held over two frames, released in the third: what the frame saw held
    // is kept for the next one, which tells the release from it.
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    pump();
    menuFrame(0.02f);
    EXPECT_EQ(mouseWasHeld, 1);
    menuFrame(0.02f);
    EXPECT_EQ(mouseWasHeld, 1);
    push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    pump();
    menuFrame(0.02f);
    EXPECT_EQ(mouseWasHeld, 0);
    EXPECT_EQ(mouseHeld, 0);

    // Without the focus nothing is read.
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    menuFrame(0.02f);
    EXPECT_EQ(mouseWasHeld, 0);
}

TEST_F(GameFrame, SuspendedDrawingLeavesTheBackBufferAndTheFocusBringsItBack) {
    IDirect3DDevice8* device = gameApp.device;
    // Black differs from the scene's clear colour, so a frame that drew anything over the checked
    // pixel would show.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    menuActive = 1;
    renderSuspended = 1;
    // drawFrame answers 0 here and also when it does draw, below, so only the pixels tell the two
    // apart.
    EXPECT_EQ(gameApp.drawFrame(), 0);
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(gpu::readBackBuffer(device, pixels, w, h));
    // Index w * h / 2 is the left end of the middle row: 400 * 150 = 60000 on this device. The
    // mask drops the top byte, which is alpha.
    EXPECT_EQ(pixels[w * h / 2] & 0xffffff, 0u);

    gameApp.handleMessage(gameApp.window, {os::MessageKind::Activate});
    EXPECT_EQ(renderSuspended, 0);
    EXPECT_EQ(gameApp.drawFrame(), 0);
    ASSERT_TRUE(gpu::readBackBuffer(device, pixels, w, h));
    EXPECT_EQ(pixels[w * h / 2] & 0xffffff, 0x66aaeeu) << "the scene's clear colour";
}

TEST_F(GameFrame, BrightnessSetsTheGammaRamp) {
    struct Case {
        BYTE brightness;
        WORD entry1, entry255;
    } cases[] = {{255, 255, 65025}, {100, 100, 25500}};
    // Entry i of the ramp is i times the brightness: 255 * 255 = 65025 still fits a WORD, and 255
    // * 100 = 25500. All three colours get the same ramp.
    for (const Case& c : cases) {
        gameApp.setBrightness(c.brightness);
        D3DGAMMARAMP ramp{};
        gameApp.device->GetGammaRamp(&ramp);
        EXPECT_EQ(gameApp.brightnessByte, c.brightness);
        EXPECT_EQ(ramp.red[1], c.entry1);
        EXPECT_EQ(ramp.green[255], c.entry255);
        EXPECT_EQ(ramp.blue[255], c.entry255);
        EXPECT_EQ(ramp.red[0], 0);
    }
}

TEST(Pointer, MovesByTheCountsAndStaysOnTheScreen) {
    struct Case {
        float fromX, fromY;
        int dx, dy;
        float toX, toY;
    } cases[] = {
        {20, 20, -50, 900, 10, 740},
        {500, 400, 600, -500, 990, 10},
        {500, 400, 3, -7, 503, 393},
    };
    // The pointer is held between 10 and 990 across and 10 and 740 down. In the first case 20 - 50
    // = -30 becomes 10 and 20 + 900 = 920 becomes 740; the last case stays inside and moves by the
    // plain counts.
    for (const Case& c : cases) {
        mouseCursor.left = c.fromX;
        mouseCursor.top = c.fromY;
        movePointer(c.dx, c.dy);
        EXPECT_EQ(mouseCursor.left, c.toX) << c.dx;
        EXPECT_EQ(mouseCursor.top, c.toY) << c.dy;
    }
}

// A place on the picture is the same place on the virtual screen, whatever
// the picture's size, within the same bounds as the counts.
TEST(Pointer, GoesWhereThePictureIsPointedAtAndStaysOnTheScreen) {
    struct Case {
        float x, y;
        UINT width, height;
        float toX, toY;
    } cases[] = {
        {400, 300, 800, 600, 500, 375}, {512, 192, 1024, 768, 500, 187.5f},
        {0, 0, 800, 600, 10, 10},       {800, 600, 800, 600, 990, 740},
        {-460, 700, 800, 600, 10, 740}, {1279, 1, 1280, 1024, 990, 10},
    };
    for (const Case& c : cases) {
        mouseCursor.left = mouseCursor.top = 480;
        placePointer(c.x, c.y, c.width, c.height);
        EXPECT_FLOAT_EQ(mouseCursor.left, c.toX) << c.x << " of " << c.width;
        EXPECT_FLOAT_EQ(mouseCursor.top, c.toY) << c.y << " of " << c.height;
    }
}

TEST_F(GameFrame, TheDeviceResourcesTakeTheOptionsReadAtTheStart) {
    InFolder data(TOBRIK_GAME_DIR);
    TempFolder user;
    setUserFileFolder(user.path());
    options.brightness = 200;
    ASSERT_TRUE(saveOptions(userFilePath("options.dat")));
    // The program read the file at its start; the player's brightness since
    // then is the one in force.
    options.brightness = 150;
    world.currentLevel = 1;
    ASSERT_EQ(gameApp.createResources(), 0);
    EXPECT_EQ(options.brightness, 150);
    EXPECT_EQ(gameApp.brightnessByte, 150);
    gameApp.destroyResources();
    setUserFileFolder("");
}

TEST_F(GameFrame, PlayDrawsFromOneUnitBeforeTheCameraTo1100) {
    InFolder data(TOBRIK_GAME_DIR);
    gameApp.setPlayDeviceState(); // as every restore leaves the device
    IDirect3DDevice8* device = gameApp.device;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetVertexShader(COLOURED_VERTEX_FVF);
    struct Case {
        float depth; // straight ahead of the camera
        bool drawn;
    };
    const Case cases[] = {{0.5f, false}, {1.5f, true}, {4, true},
                          {7.5f, true},  {1000, true}, {1200, false}};
    for (const Case& c : cases) {
        const float d = c.depth, r = 0.2f * d; // a square over the picture's middle
        const D3DCOLOR red = 0xffff0000;
        const ColouredVertex quad[4] = {{-r, -r, d, red, 0, 0},
                                        {-r, r, d, red, 0, 0},
                                        {r, -r, d, red, 0, 0},
                                        {r, r, d, red, 0, 0}};
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        device->BeginScene();
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColouredVertex));
        device->EndScene();
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        ASSERT_TRUE(gpu::readBackBuffer(device, pixels, w, h));
        EXPECT_EQ(pixels[(h / 2) * w + w / 2] & 0xffffff, c.drawn ? 0xff0000u : 0u) << d;
    }
}
