// The interface files of the tree: every file the game opens is there, names
// images in the format the toolkit reads, has an image in every list, and
// every image it names decodes; together they fit the interface texture cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "platform/gpu/image.h"
#include "tests/gamedata/game_files.h"
#include "ui/interface_format.h"

namespace {

struct Lists {
    std::vector<std::string> idle, hover, pressed, unlisted;
};

// The lists as the format defines them for an element of `kind`.
Lists readLists(const std::string& text, int32_t kind) {
    Lists out;
    auto target = [&](UiImageList list) -> std::vector<std::string>& {
        switch (list) {
        case UiImageList::Idle:
            return out.idle;
        case UiImageList::Hover:
            return out.hover;
        case UiImageList::Pressed:
            return out.pressed;
        case UiImageList::None:
            break;
        }
        return out.unlisted;
    };
    UiImageList current = startingImageList(kind);
    for (const std::string& w : words(text)) {
        UiImageList keyword = keywordImageList(w);
        if (keyword != UiImageList::None)
            current = keyword;
        else
            target(current).push_back(w);
    }
    return out;
}

uint32_t alphaAt(const gpu::Image& img, float u, float v) {
    return img.at(static_cast<UINT>(u * (img.width - 1)),
                  static_cast<UINT>(v * (img.height - 1))) >>
           24;
}

std::string firstIdleImage(const std::string& intFile) {
    for (const InterfaceFileUse& use : INTERFACE_FILES)
        if (intFile == use.name)
            return readLists(readGameText(std::string("int/") + use.name), use.kind).idle.at(0);
    return {};
}

} // namespace

TEST(InterfaceFiles, EveryFileTheGameOpensNamesImagesInEveryList) {
    std::set<std::string> images;
    for (const InterfaceFileUse& use : INTERFACE_FILES) {
        std::string file = std::string(INTERFACE_FOLDER) + "/" + use.name;
        SCOPED_TRACE(file);
        ASSERT_TRUE(gameFileExists(file));
        Lists lists = readLists(readGameText(file), use.kind);
        // Every element can be hovered and pressed by the mouse (pictures too:
        // only buttons wait for the focus), so no list is ever empty.
        EXPECT_FALSE(lists.idle.empty());
        EXPECT_FALSE(lists.hover.empty());
        EXPECT_FALSE(lists.pressed.empty());
        EXPECT_TRUE(lists.unlisted.empty());
        for (const auto* list : {&lists.idle, &lists.hover, &lists.pressed})
            for (const std::string& name : *list) {
                EXPECT_LE(name.size(), INTERFACE_WORD_MAX) << name;
                EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << name;
                images.insert(name);
            }
    }
    // The interface cache has 200 slots and keeps every image it has loaded
    // until the next device reset, so all of them must fit at once.
    EXPECT_LT(images.size(), 200u);
    for (const std::string& name : images) {
        gpu::Image img = decodeGameImage(std::string(INTERFACE_FOLDER) + "/" + name);
        EXPECT_GT(img.width, 0u) << name;
        EXPECT_GT(img.height, 0u) << name;
    }
    // Nothing else lies in the folder: no stray files, no images no file names.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(gamePath(INTERFACE_FOLDER))) {
        std::string name = entry.path().filename().string();
        if (name.ends_with(INTERFACE_EXTENSION))
            ++files;
        else
            EXPECT_TRUE(images.count(name)) << name << " is named by no interface file";
    }
    EXPECT_EQ(files, std::size(INTERFACE_FILES));
}

TEST(InterfaceFiles, PicturesHaveTheAlphaTheirDrawingNeeds) {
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
        gpu::Image img = decodeGameImage(std::string("int/") + firstIdleImage(c.file));
        EXPECT_EQ(img.hasAlpha, c.alpha);
        if (c.clearThere)
            EXPECT_LT(alphaAt(img, c.u, c.v), 10u);
        else
            EXPECT_GT(alphaAt(img, c.u, c.v), 200u);
    }
}

TEST(InterfaceFiles, ThePreviewShowsTheInterface) {
    std::filesystem::path out = std::filesystem::temp_directory_path() / "tobrik_interface_preview";
    std::filesystem::remove_all(out);
    std::string command = std::string(TOBRIK_GAMEDATA_BIN) + " " + (out / "tree").string() +
                          " --preview " + (out / "preview").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* sheet : {"interface.png", "menus.png"}) {
        std::ifstream in(out / "preview" / sheet, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        gpu::Image img;
        EXPECT_TRUE(gpu::decodeImage(bytes.data(), bytes.size(), img)) << sheet;
        EXPECT_GE(img.width, 1000u) << sheet;
    }
    // The tree is written the same, byte for byte, as the build wrote it.
    for (const char* file : {"int/button_blank.int", "int/menu_backdrop.jpg", "int/comic_page1.jpg",
                             "int/help_monster3.png"}) {
        std::ifstream in(out / "tree" / file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes, readGameFile(file)) << file;
    }
    std::filesystem::remove_all(out);
}
