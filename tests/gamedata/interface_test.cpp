// The interface files of the tree, read by the game's reader: every file the
// game opens is there with an image in every list, every image it names
// becomes a texture, and together they fit the interface texture cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "gfx/texture_cache.h"
#include "platform/gpu/image.h"
#include "screens/screens.h"
#include "tests/gamedata/game_files.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/headless_device.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_element.h"

namespace {

uint32_t alphaAt(const gpu::Image& img, float u, float v) {
    return img.at(static_cast<UINT>(u * (img.width - 1)),
                  static_cast<UINT>(v * (img.height - 1))) >>
           24;
}

// Loads every interface file the game opens with the game's own reader, in
// the tree as the working folder, into the interface texture cache.
class InterfaceFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(screen().device) << "no headless device"; }
    void SetUp() override {
        context_.use(screen());
        interfaceTextureCache.clear();
    }
    void TearDown() override { interfaceTextureCache.clear(); }

    static HeadlessDevice& screen() {
        static HeadlessDevice s = [] {
            HeadlessDevice d;
            d.open("interface files", 200, 150);
            return d;
        }();
        return s;
    }
    // The element as the game loads it (blend 1, linear filters).
    std::unique_ptr<UiElement> load(const InterfaceFileUse& use) {
        auto e = std::make_unique<UiElement>();
        e->loadInterface(use.name, UI_BLEND_ALPHA, use.kind, 2, 2, 2);
        return e;
    }

    AppContextGuard context_;
    InFolder inTree_{TOBRIK_GAME_DIR};
    CatchFatalExit missingFileThrows_;
};

} // namespace

TEST_F(InterfaceFiles, EveryFileTheGameOpensHasAnImageInEveryList) {
    std::set<std::string> images;
    for (const InterfaceFileUse& use : INTERFACE_FILES) {
        SCOPED_TRACE(use.name);
        std::unique_ptr<UiElement> e;
        ASSERT_NO_THROW(e = load(use));
        // Every element can be hovered and pressed by the mouse (pictures too:
        // only buttons wait for the focus), so no list is ever empty.
        EXPECT_FALSE(e->idleImages.empty());
        EXPECT_FALSE(e->hoverImages.empty());
        EXPECT_FALSE(e->pressedImages.empty());
        for (const auto* list : {&e->idleImages, &e->hoverImages, &e->pressedImages})
            for (const std::string& name : *list) {
                EXPECT_LE(name.size(), INTERFACE_WORD_MAX) << name;
                images.insert(name);
            }
    }
    // Every image named became a texture, and nothing was loaded that no list
    // shows. The cache has 200 slots and keeps every image until the next
    // device reset, so all of them must fit at once.
    EXPECT_EQ(interfaceTextureCache.count(), static_cast<int>(images.size()));
    EXPECT_LT(images.size(), 200u);
    for (const std::string& name : images)
        EXPECT_NE(interfaceTextureCache.texture(interfaceTextureCache.find(name)), nullptr) << name;
    // Nothing else lies in the folder: no stray files, no images no file names.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(INTERFACE_FOLDER)) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(INTERFACE_EXTENSION)) {
            ++files;
        } else {
            EXPECT_TRUE(images.count(name)) << name << " is named by no interface file";
        }
    }
    EXPECT_EQ(files, std::size(INTERFACE_FILES));
}

TEST_F(InterfaceFiles, PicturesHaveTheAlphaTheirDrawingNeeds) {
    struct Case {
        const char* file;
        bool alpha;
        float u, v;      // a point of the picture...
        bool clearThere; // ...that is transparent, or solid
    } cases[] = {
        {"win_mainmenu1.int", false, 0.5f, 0.5f, false}, // opaque backdrop
        {"win_youwin.int", false, 0.5f, 0.5f, false},
        {"arrow.int", true, 0.02f, 0.02f, false}, // the tip is the hot spot, top left
        {"arrow.int", true, 0.98f, 0.98f, true},
        {"button_blank.int", true, 0.0f, 0.0f, true}, // rounded, clear corners
        {"button_blank.int", true, 0.5f, 0.5f, false},
        {"win_small.int", true, 0.5f, 0.5f, false},    // also drawn black as its own shadow
        {"win_mainmenu2.int", true, 0.0f, 0.0f, true}, // a faint panel, rounded
        {"win_help.int", true, 0.01f, 0.01f, true},    // frames leave the backdrop visible
        {"bonus_1.int", true, 0.0f, 0.0f, true},
        {"monster_6.int", true, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::unique_ptr<UiElement> e = load({c.file, UI_KIND_PICTURE});
        gpu::Image img = decodeGameImage(std::string("int/") + e->idleImages.at(0));
        EXPECT_EQ(img.hasAlpha, c.alpha);
        if (c.clearThere) {
            EXPECT_LT(alphaAt(img, c.u, c.v), 10u);
        } else {
            EXPECT_GT(alphaAt(img, c.u, c.v), 200u);
        }
    }
}

TEST_F(InterfaceFiles, TheDialogWindowHidesTheScreenBehindItsText) {
    std::unique_ptr<UiElement> e = load({"win_small.int", UI_KIND_PICTURE});
    gpu::Image img = decodeGameImage(std::string("int/") + e->idleImages.at(0));
    // Everything inside the rounded corners.
    int seeThrough = 0;
    for (float v = 0.1f; v <= 0.9f; v += 0.01f)
        for (float u = 0.1f; u <= 0.9f; u += 0.01f)
            seeThrough += alphaAt(img, u, v) < 255;
    EXPECT_EQ(seeThrough, 0);
}

TEST_F(InterfaceFiles, EverythingOnAHelpPageStandsInsideItsWindow) {
    // The window of the help frame, in virtual units: where the middle row
    // and column of the image are solid.
    std::unique_ptr<UiElement> frame = load({"win_help.int", UI_KIND_PICTURE});
    gpu::Image img = decodeGameImage(std::string("int/") + frame->idleImages.at(0));
    auto solid = [&](UINT x, UINT y) { return (img.at(x, y) >> 24) > 200; };
    UINT top = 0, bottom = img.height - 1, left = 0, right = img.width - 1;
    while (top < img.height && !solid(img.width / 2, top))
        ++top;
    while (bottom > 0 && !solid(img.width / 2, bottom))
        --bottom;
    while (left < img.width && !solid(left, img.height / 2))
        ++left;
    while (right > 0 && !solid(right, img.height / 2))
        --right;
    // Clear of the rim, a few units in.
    const float border = 6;
    const float x0 = left * 1000.0f / img.width + border, x1 = right * 1000.0f / img.width - border;
    const float y0 = top * 750.0f / img.height + border, y1 = bottom * 750.0f / img.height - border;

    mainFont.columns = 16;
    mainFont.rows = 7;
    mainFont.loadGlyphWidths("font_size.dat");
    for (void (*build)() : {showHelpStory, showHelpBonuses1, showHelpBonuses2, showHelpEnemies,
                            showHelpHowToPlay, showHelpControls, showHelpCredits}) {
        build();
        const UiScreen& page = *screenForNumber(currentScreen);
        SCOPED_TRACE(page.labels.at(0)->text);
        // The lines and the title; the page label sits on the seal below.
        for (size_t i = 1; i < page.labels.size(); ++i) {
            const UiLabel& line = *page.labels[i];
            EXPECT_GE(line.position.x, x0) << line.text;
            EXPECT_LE(line.position.x + mainFont.textWidth(line.text, line.size), x1) << line.text;
            EXPECT_GE(line.position.y, y0) << line.text;
            EXPECT_LE(line.position.y + line.height, y1) << line.text;
        }
        // The pictures follow the buttons.
        size_t firstPicture = page.elements.size();
        while (firstPicture > 0 && !dynamic_cast<UiButton*>(page.elements[firstPicture - 1].get()))
            --firstPicture;
        for (size_t i = firstPicture; i < page.elements.size(); ++i) {
            const UiElement& e = *page.elements[i];
            EXPECT_GE(e.left, x0);
            EXPECT_LE(e.left + e.width, x1);
            EXPECT_GE(e.top, y0);
            EXPECT_LE(e.top + e.height, y1) << "picture " << i - firstPicture;
        }
    }
    mainFont.glyphWidths.assign(mainFont.glyphWidths.size(), 0.0f);
}

TEST(InterfacePreview, ShowsTheInterfaceArtAndTheMenus) {
    TempFolder folder;
    std::filesystem::path out = folder.path();
    std::string command = std::string(TOBRIK_GAMEDATA_BIN) + " " + (out / "tree").string() +
                          " --preview " + (out / "preview").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* sheet : {"interface.png", "menus.png"}) {
        std::vector<uint8_t> bytes = readBytes((out / "preview" / sheet).string());
        gpu::Image img;
        EXPECT_TRUE(gpu::decodeImage(bytes.data(), bytes.size(), img)) << sheet;
        EXPECT_GE(img.width, 1000u) << sheet;
    }
    // The tree is written the same, byte for byte, as the build wrote it.
    for (const char* file : {"int/button_blank.int", "int/menu_backdrop.jpg", "int/comic_page1.jpg",
                             "int/help_monster3.png"}) {
        EXPECT_EQ(readBytes((out / "tree" / file).string()), readGameFile(file)) << file;
    }
}
