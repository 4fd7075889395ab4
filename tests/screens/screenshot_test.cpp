// Every screen of the menus drawn headless: from the default data tree when
// its interface art is there, else from a fixture tree of one-colour images
// with the tree's font. Each picture must not be blank, and every button's
// caption must be drawn. With TOBRIK_SCREENSHOT_DIR set each picture is also
// written there as <screen number>.ppm.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/gpu/read_back.h"
#include "screens/game_flow_screens.h"
#include "tests/screens/screens_test.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"

namespace {

// A 400 by 300 picture has the same 4:3 shape as the 1000 by 750 units the interface is laid out
// in, so one pixel covers 2.5 units both ways.
constexpr UINT SHOT_WIDTH = 400, SHOT_HEIGHT = 300;

// The static local opens the device once, at first use, and keeps it for every later test in the
// process. Callers must check device for null, as SetUp does, because opening can fail.
HeadlessDevice& screenshotScreen() {
    static HeadlessDevice screen = [] {
        HeadlessDevice s;
        s.open("screens", SHOT_WIDTH, SHOT_HEIGHT);
        return s;
    }();
    return screen;
}

// Draws one picture over opaque black and returns its pixels row by row as 0x00RRGGBB.
std::vector<uint32_t> drawScreen(IDirect3DDevice8* device, UiScreen& screen) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
    device->BeginScene();
    // currentTexture is a global that outlives a picture, so it is reset to start each drawing
    // from the same state.
    currentTexture = nullptr;
    screen.draw(device);
    device->EndScene();
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    gpu::readBackBuffer(device, argb, w, h);
    // Without the alpha byte the black background is exactly 0, so the tests can find drawn pixels
    // with a plain comparison against 0.
    for (uint32_t& p : argb)
        p &= 0xffffff;
    return argb;
}

// Writes a binary PPM. The size comes from the constants, so rgb must hold SHOT_WIDTH x
// SHOT_HEIGHT pixels. A file that cannot be opened is passed over, because the pictures are an
// extra and decide no test.
void writePpm(const std::string& path, const std::vector<uint32_t>& rgb) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %u %u 255\n", SHOT_WIDTH, SHOT_HEIGHT);
    for (uint32_t p : rgb) {
        // Each cast keeps the low byte of the shifted value: 0x00123456 gives 0x12, 0x34, 0x56,
        // the red, green, blue order PPM wants.
        const unsigned char c[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(c, 1, 3, f);
    }
    std::fclose(f);
}

// Pixels of the virtual rectangle that differ between two pictures.
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                    const UiElement& e) {
    int count = 0;
    // Units become pixels: left 250 and width 500 give columns 100 up to, but not including, 300.
    // The clamps keep an element that hangs over the edge from indexing outside the pictures, and
    // one wholly outside gives empty loops and a count of 0.
    const int x0 = std::max(0, int(e.left * SHOT_WIDTH / 1000)),
              x1 = std::min(int(SHOT_WIDTH), int((e.left + e.width) * SHOT_WIDTH / 1000));
    const int y0 = std::max(0, int(e.top * SHOT_HEIGHT / 750)),
              y1 = std::min(int(SHOT_HEIGHT), int((e.top + e.height) * SHOT_HEIGHT / 750));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += a[y * SHOT_WIDTH + x] != b[y * SHOT_WIDTH + x];
    return count;
}

class ScreenshotTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        device = screenshotScreen().device;
        if (!device) GTEST_SKIP() << "no headless device";
        context.use(screenshotScreen());
        const std::filesystem::path game(TOBRIK_GAME_DIR);
        fromDataTree = std::filesystem::exists(game / "int" / "win_mainmenu1.int");
        if (fromDataTree) {
            inDataTree.emplace(game.string());
            ASSERT_TRUE(inDataTree->entered());
        } else {
            std::filesystem::create_directories("textures");
            std::filesystem::copy_file(game / "textures" / "font.tga", "textures/font.tga");
            std::filesystem::copy_file(game / "font_size.dat", "font_size.dat");
        }
        mainFont.create("font.tga", 16, 7, 32.0f, 36.571430f, device);
        mainFont.loadGlyphWidths("font_size.dat");
        ASSERT_NE(mainFont.texture, nullptr);
    }
    void TearDown() override {
        ScreensTest::TearDown();
        world.freeLevel(); // the level-complete screen's tally models
        mainFont.release();
        inDataTree.reset();
    }

    // Draws the current screen after two updates (the first is skipped; the
    // second places the captions) and checks it.
    void checkCurrentScreen() {
        UiScreen& screen = *screenForNumber(currentScreen);
        // The number is kept because an update may switch screens; the assertion after the two
        // frames catches that before a wrong picture is judged.
        const int number = currentScreen;
        frame();
        frame();
        ASSERT_EQ(currentScreen, number);
        const std::vector<uint32_t> shown = drawScreen(device, screen);
        if (const char* dir = std::getenv("TOBRIK_SCREENSHOT_DIR"))
            writePpm(std::string(dir) + "/" + std::to_string(number) + ".ppm", shown);

        // Of the 120000 pixels more than 12000 must be other than black.
        size_t lit = 0;
        for (uint32_t p : shown)
            lit += p != 0;
        EXPECT_GT(lit, shown.size() / 10) << "screen " << number << " is blank";

        std::vector<UiLabel*> captions;
        for (auto& e : screen.elements)
            if (e->captionLabel) captions.push_back(e->captionLabel.get());
        for (UiLabel* c : captions)
            c->visible = 0;
        // No frame runs between the two pictures, so hiding the captions is the only change made
        // to the screen, and a difference inside a button's rectangle is credited to its caption.
        const std::vector<uint32_t> bare = drawScreen(device, screen);
        for (UiLabel* c : captions)
            c->visible = 1;
        for (auto& e : screen.elements) {
            if (!e->captionLabel) continue;
            EXPECT_GT(differingPixels(shown, bare, *e), 20)
                << "screen " << number << ": caption " << e->captionLabel->text;
        }
    }

    AppContextGuard context;
    IDirect3DDevice8* device = nullptr;
    bool fromDataTree = false;
    std::optional<InFolder> inDataTree;
};

} // namespace

TEST_F(ScreenshotTest, EveryMenuScreenDrawsWithItsCaptions) {
    // Plain function pointers, so that the loop can compare an entry with showQuitDialog and put
    // the main menu beneath that dialog first.
    void (*builders[])() = {
        showMainMenu,     showQuitDialog,  showHelpStory,     showHelpBonuses1,
        showHelpBonuses2, showHelpEnemies, showHelpHowToPlay, showHelpControls,
        showHelpCredits,  showHighScores,  showYouWin,
    };
    for (auto build : builders) {
        if (build == showQuitDialog) showMainMenu();
        build();
        checkCurrentScreen();
    }
    showTip(1);
    checkCurrentScreen();
    // The game-flow screens; the dialogs over the screens they stand on.
    gameApp.brightnessByte = 255;
    gameApp.soundVolumeByte = gameApp.musicVolumeByte = 100;
    // The order matters: askOverwrite runs while the save screen is still current. The lambda
    // captures nothing, so it converts to the same pointer type as the others.
    void (*gameFlowBuilders[])() = {
        showSettings,   showDifficultyDialog, showComicPage1,
        showComicPage2, showComicPage3,       showLoadGame,
        showSaveGame,   askOverwrite,         [] { showGameSaved(true); },
    };
    for (auto build : gameFlowBuilders) {
        if (build == showDifficultyDialog) showMainMenu();
        build();
        checkCurrentScreen();
    }
    if (fromDataTree) {
        showLevelComplete(); // the tally's models are the tree's
        checkCurrentScreen();
    }
    // The name entry over the high scores (the main menu replaces it at a
    // score of 0, so it is made current by hand).
    showEnterName(1);
    currentScreen = SCREEN_ENTER_NAME;
    // checkCurrentScreen counts on the first of its two frames being skipped, as for a screen just
    // shown.
    enterNameScreen.skipFirstUpdate = 1;
    checkCurrentScreen();
    // Every image the interface files name was found.
    ASSERT_GT(interfaceTextureCache.count(), 0);
    for (int slot = 0; slot < interfaceTextureCache.count(); ++slot)
        EXPECT_NE(interfaceTextureCache.texture(slot), nullptr) << "image " << slot;
}

TEST_F(ScreenshotTest, TheScreenUnderADialogShowsItsCaptionsThoughNeverUpdated) {
    world.score = 1234;
    showEnterName(1);
    frame();
    frame();
    ASSERT_EQ(currentScreen, SCREEN_ENTER_NAME);
    UiElement& mainMenu = *button(highScoresScreen, "Main Menu");
    const std::vector<uint32_t> shown = drawScreen(device, enterNameScreen);
    mainMenu.captionLabel->visible = 0;
    const std::vector<uint32_t> bare = drawScreen(device, enterNameScreen);
    mainMenu.captionLabel->visible = 1;
    EXPECT_GT(differingPixels(shown, bare, mainMenu), 20);
}

TEST_F(ScreenshotTest, LabelsAlignOnTheirAnchor) {
    // 500 x 400 / 1000 = column 200.
    const int anchor = 500 * SHOT_WIDTH / 1000; // x 500 in pixels
    struct Case {
        int32_t alignment;
        bool leftOfAnchor, rightOfAnchor;
    } cases[] = {
        {UI_ALIGN_LEFT, false, true},
        {UI_ALIGN_RIGHT, true, false},
        {UI_ALIGN_CENTRE, true, true},
    };
    for (const Case& c : cases) {
        UiScreen screen;
        screen.addLabel("MMMM", 500.f, 300.f, 0.f, 40.f, 40.f, 255.f, 255.f, 255.f, 255.f,
                        c.alignment, mainFont);
        const std::vector<uint32_t> shown = drawScreen(device, screen);
        // The start values lie outside the picture on opposite sides, so the first lit pixel
        // replaces both; if nothing is drawn, maxX stays -1 and the assertion below stops the
        // test.
        int minX = int(SHOT_WIDTH), maxX = -1;
        for (UINT y = 0; y < SHOT_HEIGHT; ++y)
            for (UINT x = 0; x < SHOT_WIDTH; ++x)
                if (shown[y * SHOT_WIDTH + x])
                    minX = std::min(minX, int(x)), maxX = std::max(maxX, int(x));
        ASSERT_GE(maxX, 0) << "nothing drawn";
        // The 4 pixels of slack let a glyph's edge stray a little over the anchor: left-aligned
        // text must begin at column 196 or later and reach past column 204.
        EXPECT_EQ(minX < anchor - 4, c.leftOfAnchor) << c.alignment;
        EXPECT_EQ(maxX > anchor + 4, c.rightOfAnchor) << c.alignment;
    }
}
