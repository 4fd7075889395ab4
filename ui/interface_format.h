// The interface file: the text file, in folder "int", that names the images of
// one interface element. Shared by the toolkit that reads it and the generator
// that writes the default files.
//
// The file is a list of words separated by white space (spaces, tabs, line
// ends). The three list keywords, exact and case-sensitive, switch the list
// that the following words go to:
//
//     onFree   idle images      (state 2)
//     onMouse  hover images     (state 1; also: the button has keyboard focus)
//     onClick  pressed images   (state 0)
//
// Every other word is the file name of an image in folder "int", at most 31
// characters, a plain name (no folder, no ".."). Words before the first
// keyword go to the starting list of the element's kind: pressed for kind 0,
// hover for kind 1, idle for kind 2; for other kinds they are loaded and
// belong to no list. A list shows its images in file order, one every 0.05 s,
// and repeats. An element needs at least one image in every list of a state
// it can enter: idle always, hover for elements that can be hovered or
// focused, pressed for elements that can be pressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* INTERFACE_FOLDER = "int";
inline constexpr const char* INTERFACE_EXTENSION = ".int";
inline constexpr std::size_t INTERFACE_WORD_MAX = 31; // characters of an image name

inline constexpr std::string_view IDLE_LIST_KEYWORD = "onFree";
inline constexpr std::string_view HOVER_LIST_KEYWORD = "onMouse";
inline constexpr std::string_view PRESSED_LIST_KEYWORD = "onClick";

// The element's state, which selects the list that animates.
enum UiImageState : int32_t {
    UI_STATE_PRESSED = 0,
    UI_STATE_HOVER = 1,
    UI_STATE_IDLE = 2,
};

// What an element is; 0, 1 and 2 also name the starting list of its file.
enum UiElementKind : int32_t {
    UI_KIND_BUTTON = 0, // plain button (also plain boxes and the sliding picture)
    UI_KIND_CHECK_BOX = 1,
    UI_KIND_TEXT_BOX = 2,
    UI_KIND_RADIO = 3,
    UI_KIND_SLIDER_KNOB = 4,
    UI_KIND_PICTURE = 6, // backdrops, panels, tracks, pictures, the pointer
};

enum UiBlendMode : int32_t {
    UI_BLEND_OPAQUE = 0,
    UI_BLEND_ALPHA = 1,    // source alpha, inverse source alpha
    UI_BLEND_ADDITIVE = 2, // one, one
};

// The three image lists of an element, and "no list".
enum class UiImageList { Idle, Hover, Pressed, None };

// The list that words before the first keyword go to.
constexpr UiImageList startingImageList(int32_t kind) {
    switch (kind) {
    case UI_KIND_BUTTON:
        return UiImageList::Pressed;
    case UI_KIND_CHECK_BOX:
        return UiImageList::Hover;
    case UI_KIND_TEXT_BOX:
        return UiImageList::Idle;
    default:
        return UiImageList::None;
    }
}

// The list a keyword switches to; None for a word that is an image name.
constexpr UiImageList keywordImageList(std::string_view word) {
    if (word == IDLE_LIST_KEYWORD) return UiImageList::Idle;
    if (word == HOVER_LIST_KEYWORD) return UiImageList::Hover;
    if (word == PRESSED_LIST_KEYWORD) return UiImageList::Pressed;
    return UiImageList::None;
}

// The text of a file with these lists, read alike by every kind: each list
// follows its keyword, one word a line, and the file ends with a line end.
inline std::string interfaceFileText(const std::vector<std::string>& idle,
                                     const std::vector<std::string>& hover,
                                     const std::vector<std::string>& pressed) {
    std::string text;
    auto list = [&](std::string_view keyword, const std::vector<std::string>& names) {
        if (names.empty()) return;
        text.append(keyword).append("\n");
        for (const std::string& name : names)
            text.append(name).append("\n");
    };
    list(IDLE_LIST_KEYWORD, idle);
    list(HOVER_LIST_KEYWORD, hover);
    list(PRESSED_LIST_KEYWORD, pressed);
    return text;
}

// Every interface file the game opens, with the kind it is loaded as (the
// lists it needs follow from it: kind 6 idle only; kinds 0 to 4 idle, hover
// and pressed). "edit.int" is loaded both as a plain box (kind 0) and as the
// text box (kind 2). The tip window opens "tip%d.int" with tip number 1.
struct InterfaceFileUse {
    const char* name;
    int32_t kind;
};

inline constexpr InterfaceFileUse INTERFACE_FILES[] = {
    {"arrow.int", UI_KIND_PICTURE}, // the mouse pointer
    {"bonus_1.int", UI_KIND_PICTURE},
    {"bonus_2.int", UI_KIND_PICTURE},
    {"bonus_3.int", UI_KIND_PICTURE},
    {"bonus_4.int", UI_KIND_PICTURE},
    {"bonus_5.int", UI_KIND_PICTURE},
    {"bonus_6.int", UI_KIND_PICTURE},
    {"bonus_7.int", UI_KIND_PICTURE},
    {"bonus_8.int", UI_KIND_PICTURE},
    {"bonus_9.int", UI_KIND_PICTURE},
    {"bonus_10.int", UI_KIND_PICTURE},
    {"button_blank.int", UI_KIND_BUTTON},
    {"button_lsgame.int", UI_KIND_BUTTON},
    {"button_moregames.int", UI_KIND_BUTTON},
    {"check_free.int", UI_KIND_CHECK_BOX},
    {"check_full.int", UI_KIND_CHECK_BOX},
    {"edit.int", UI_KIND_BUTTON},
    {"edit2.int", UI_KIND_BUTTON},
    {"monster_0.int", UI_KIND_PICTURE},
    {"monster_1.int", UI_KIND_PICTURE},
    {"monster_2.int", UI_KIND_PICTURE},
    {"monster_3.int", UI_KIND_PICTURE},
    {"monster_4.int", UI_KIND_PICTURE},
    {"monster_5.int", UI_KIND_PICTURE},
    {"monster_6.int", UI_KIND_PICTURE},
    {"next.int", UI_KIND_BUTTON},
    {"pic_slide.int", UI_KIND_BUTTON}, // the main menu's sliding picture
    {"pimpochka.int", UI_KIND_SLIDER_KNOB},
    {"prev.int", UI_KIND_BUTTON},
    {"radio_free.int", UI_KIND_RADIO},
    {"radio_full.int", UI_KIND_RADIO},
    {"slider.int", UI_KIND_PICTURE}, // slider track
    {"tip1.int", UI_KIND_PICTURE},
    {"win_comix1.int", UI_KIND_PICTURE},
    {"win_comix2.int", UI_KIND_PICTURE},
    {"win_comix3.int", UI_KIND_PICTURE},
    {"win_help.int", UI_KIND_PICTURE},
    {"win_highscore.int", UI_KIND_PICTURE},
    {"win_levelcomplete.int", UI_KIND_PICTURE},
    {"win_loadgame.int", UI_KIND_PICTURE},
    {"win_mainmenu1.int", UI_KIND_PICTURE}, // full-screen backdrop, opaque
    {"win_mainmenu2.int", UI_KIND_PICTURE}, // drifting panel
    {"win_mainmenu3.int", UI_KIND_PICTURE}, // main menu top layer
    {"win_savegame.int", UI_KIND_PICTURE},
    {"win_settings.int", UI_KIND_PICTURE},
    {"win_small.int", UI_KIND_PICTURE}, // dialog window and its shadow
    {"win_youwin.int", UI_KIND_PICTURE},
};
