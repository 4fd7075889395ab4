#include <vector>

#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "screens/screens.h"

namespace {

// The two text colours, which addLine() turns into red, green and blue.
enum class Ink { Cyan, Green };

// One line of page text at its own position. Long sentences are split over several of these by
// hand, as nothing here wraps them.
struct HelpLine {
    const char* text;
    float x, y;
    Ink ink;
    // Applies when a table row leaves the size out; the credits rows give 20 instead.
    float size = 25;
};

// Drawn as a square: `side` serves as both width and height.
struct HelpPicture {
    const char* file;
    int32_t x, y, side;
};

// The screen is pointed to, not owned. `number` is the id given to beginMenuScreen() and
// `pageLabel` is just text to show; the order of the pages comes from their place in the table.
struct HelpPage {
    UiScreen* screen;
    int32_t number;
    const char* pageLabel;
    const char* title;
    float titleX, titleY;
    std::vector<HelpLine> lines;
    std::vector<HelpPicture> pictures;
};

// Lines at x, the first at y0 and each next one 35 lower, in two inks by turn.
std::vector<HelpLine> alternatingLines(std::vector<const char*> texts, float x, float y0,
                                       Ink first) {
    std::vector<HelpLine> lines;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The ink for odd lines; the even ones, counting from 0, take `first`.
        const Ink other = first == Ink::Cyan ? Ink::Green : Ink::Cyan;
        // With y0 = 190 the third line (i = 2) lands at 190 + 70 = 260. The size is left out, so
        // it stays 25.
        lines.push_back({texts[i], x, y0 + 35 * static_cast<float>(i), i % 2 ? other : first});
    }
    return lines;
}

// Places files[0] at y0 and each next picture `step` lower, all at x = 90. `count` must not exceed
// the array's length, which a bare pointer does not carry.
std::vector<HelpPicture> pictureColumn(const char* const* files, int count, int32_t y0,
                                       int32_t step, int32_t side) {
    std::vector<HelpPicture> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back({files[i], 90, y0 + step * i, side});
    return pictures;
}

const std::vector<HelpPage>& helpPages() {
    static const char* const bonuses1[] = {"bonus_1.int", "bonus_2.int", "bonus_3.int",
                                           "bonus_4.int", "bonus_5.int"};
    static const char* const bonuses2[] = {"bonus_6.int", "bonus_7.int", "bonus_8.int",
                                           "bonus_9.int", "bonus_10.int"};
    static const char* const monsters[] = {"monster_0.int", "monster_1.int", "monster_2.int",
                                           "monster_3.int", "monster_4.int", "monster_5.int",
                                           "monster_6.int"};
    static const std::vector<HelpPage> pages = {
        {&helpStoryScreen,
         SCREEN_HELP_STORY,
         "1/7",
         "Story",
         100,
         120,
         alternatingLines(
             {"The monsters invented and developed a terrible",
              "jumping-biting semi-atomic bomb and threaten  ",
              "to destroy Voploria if its inhabitants will not ",
              "send them tribute - 500-ton piece of cheese. ", "The best super secret Tobrik is",
              "dispatched to find the monsters. He is so",
              "secret that even he does not know that he ",
              "is a secret agent. So hunting for monsters", "begins, Tobrik follows in the track ",
              "of monsters that leave a lot of cheese bits.",
              "His purpose is to find and neutralize their",
              "terrible creation - semi-atomic bomb"},
             80, 190, Ink::Cyan),
         {}},
        {&helpBonuses1Screen,
         SCREEN_HELP_BONUSES1,
         "2/7",
         "Bonuses",
         140,
         100,
         {{"Life - add one life.", 180, 190, Ink::Cyan},
          {"Shield - protects from the enemies for", 180, 260, Ink::Green},
          {"some time.", 180, 300, Ink::Green},
          {"Lightening - kills all enemies", 180, 370, Ink::Cyan},
          {"Glue - the enemies start to move slower", 180, 460, Ink::Green},
          {"Super-speed - your hero becomes", 180, 530, Ink::Cyan},
          {"extremely quick", 180, 570, Ink::Cyan}},
         pictureColumn(bonuses1, 5, 170, 90, 65)},
        {&helpBonuses2Screen,
         SCREEN_HELP_BONUSES2,
         "3/7",
         "Bonuses",
         140,
         100,
         {{"Super-shoot - gives you a possibility", 180, 170, Ink::Cyan},
          {"to shoot quicker", 180, 210, Ink::Cyan},
          {"Double bullet - you can shoot with two", 180, 260, Ink::Green},
          {"bullets simultaneously.", 180, 300, Ink::Green},
          {"Quadruple bullet - and now shoot in all", 180, 350, Ink::Cyan},
          {"directions with four bullets simultaneously!", 180, 390, Ink::Cyan},
          {"Clock - additional time.", 180, 460, Ink::Green},
          {"Points - additional points, take into conside", 180, 530, Ink::Cyan},
          {"ration that 10000 - is an additional life.", 180, 570, Ink::Cyan}},
         pictureColumn(bonuses2, 5, 170, 90, 65)},
        {&helpEnemiesScreen,
         SCREEN_HELP_ENEMIES,
         "4/7",
         "Enemies",
         140,
         100,
         {{"weak but very evil monster", 180, 170, Ink::Green},
          {"usual evil gnawler", 180, 240, Ink::Cyan},
          {"strong monster but he cannot shoot", 180, 310, Ink::Green},
          {"more dangerous than previous one", 180, 380, Ink::Cyan},
          {"very perilous monster, runs quickly", 180, 450, Ink::Green},
          {"the quickest monster, beware of him", 180, 520, Ink::Cyan},
          {"the strongest and the  most malicious", 180, 585, Ink::Green},
          {"enemy, but rather slow one", 180, 615, Ink::Green}},
         pictureColumn(monsters, 7, 150, 70, 70)},
        {&helpHowToPlayScreen,
         SCREEN_HELP_HOW_TO_PLAY,
         "5/7",
         "How to play",
         100,
         150,
         alternatingLines(
             {"To pass the level you should pick up all", "yellow dots. But it is not as simple ",
              "as it seems at first! A lot of evil monsters, ",
              "mortal  traps and automatic cannons will prevent",
              "you. The bonuses that you will find from time ",
              "to time will help you. Remember that some walls ",
              "in the game are breached and some are not. You",
              "will score points for monsters and cannons",
              "destruction. Every 10, 000 points - an additional", "life. Good luck!  "},
             90, 220, Ink::Cyan),
         {}},
        {&helpControlsScreen,
         SCREEN_HELP_CONTROLS,
         "6/7",
         "Controls",
         100,
         100,
         alternatingLines({"Left arrow     - run left", "Right arrow   - run right",
                           "Up arrow         - run up", "Down arrow     - run down",
                           "Space Bar       - shot", "Esc                   - Pause / Menu"},
                          110, 170, Ink::Green),
         {}},
        {&helpCreditsScreen,
         SCREEN_HELP_CREDITS,
         "7/7",
         "Credits",
         250,
         200,
         {{"This program uses SDL2, SDL2_mixer and OpenGL through Mesa.", 100, 460, Ink::Cyan, 20},
          {"Its pictures load with libpng, libjpeg and zlib; FreeType drew its font.", 100, 540,
           Ink::Cyan, 20}},
         {}},
    };
    return pages;
}

// One entry for each row of helpPages(), at the same index; a mismatch would send the arrows to
// the wrong page.
constexpr UiAction HELP_BUILDERS[] = {showHelpStory,   showHelpBonuses1,  showHelpBonuses2,
                                      showHelpEnemies, showHelpHowToPlay, showHelpControls,
                                      showHelpCredits};
// The arrows wrap by this count. A new page needs it raised, along with a table row, a show
// function, an entry in HELP_BUILDERS and new "n/7" labels.
constexpr int HELP_PAGE_COUNT = 7;

void addLine(UiScreen& screen, const char* text, float x, float y, float size, Ink ink,
             int32_t alignment = UI_ALIGN_LEFT) {
    // Cyan comes out as (0, 235, 255) and green as (55, 255, 85).
    const float r = ink == Ink::Cyan ? 0 : 55, g = ink == Ink::Cyan ? 235 : 255,
                b = ink == Ink::Cyan ? 255 : 85;
    screen.addLabel(text, x, y, 0.f, size, size, r, g, b, 255.f, alignment, mainFont);
}

void buildHelpPage(int page) {
    const HelpPage& p = helpPages()[page];
    UiScreen& screen = *p.screen;
    beginMenuScreen(screen, p.number);
    addPicture(screen, "win_help.int", UI_BLEND_ALPHA, 0, 0, 1000, 750);

    UiScreen::giveFocus(addMenuButton(screen, 300, 670, 300, 70, "Main Menu", showMainMenu));
    auto arrow = [&](const char* file, int32_t x, UiAction builder) {
        UiButton& button = screen.addElement<UiButton>();
        button.loadInterface(file, UI_BLEND_ALPHA, UI_KIND_BUTTON, 2, 2, 2);
        button.place({.x = x, .y = 650, .width = 60, .height = 80});
        button.setClickHandler(builder);
        screen.addToFocusOrder(button);
    };
    arrow("prev.int", 650, HELP_BUILDERS[(page + HELP_PAGE_COUNT - 1) % HELP_PAGE_COUNT]);
    arrow("next.int", 750, HELP_BUILDERS[(page + 1) % HELP_PAGE_COUNT]);

    screen.addLabel(p.pageLabel, 910.f, 650.f, 0.f, 50.f, 50.f, 255.f, 228.f, 0.f, 255.f,
                    UI_ALIGN_CENTRE, mainFont);
    screen.addLabel(p.title, p.titleX, p.titleY, 0.f, 45.f, 45.f, 255.f, 255.f, 0.f, 255.f,
                    UI_ALIGN_LEFT, mainFont);
    for (const HelpLine& line : p.lines)
        addLine(screen, line.text, line.x, line.y, line.size, line.ink);
    for (const HelpPicture& pic : p.pictures)
        addPicture(screen, pic.file, UI_BLEND_ALPHA, pic.x, pic.y, pic.side, pic.side);
    screen.setFrameHandler(driftBackgroundPanels);
}

} // namespace

// The index here and in the functions below starts at 0, so it is one less than the number in the
// page's label.
void showHelpStory() {
    buildHelpPage(0);
}
void showHelpBonuses1() {
    buildHelpPage(1);
}
void showHelpBonuses2() {
    buildHelpPage(2);
}
void showHelpEnemies() {
    buildHelpPage(3);
}
void showHelpHowToPlay() {
    buildHelpPage(4);
}
void showHelpControls() {
    buildHelpPage(5);
}
void showHelpCredits() {
    buildHelpPage(6);
}
