// The level-complete screen: the tally of the monsters burst in the level,
// the time bonus and the total, added to the score when the screen is built;
// "Next Level" carries score, lives and power-ups into the next level.
#include <cstdio>
#include <string>

#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "screens/game_flow_screens.h"
#include "screens/screens.h"
#include "world/game_flow.h"
#include "world/objects/hero.h"
#include "world/world.h"

// The font has both cases; the tally's count-up writes "X" as well.
const char* const TALLY_TIMES_SIGN = "X";

namespace {

constexpr int32_t MAX_COUNTED_KILLS = 99;

struct TallyRowPlace {
    float y;
    float countX, timesX, valueX, equalsX, pointsX;
};
// Rows 0 to 3 form the left column and rows 4 to 6 the right one, which sits 30 lower: 260 beside
// 230.
const TallyRowPlace ROW_PLACES[TALLY_ROWS] = {
    {230, 200, 250, 300, 350, 420}, {290, 200, 250, 300, 350, 420}, {350, 200, 250, 300, 350, 420},
    {410, 200, 250, 300, 350, 420}, {260, 650, 700, 750, 800, 870}, {320, 650, 700, 750, 800, 870},
    {380, 650, 700, 750, 800, 870},
};

UiLabel& addTallyLabel(const std::string& text, float x, float y, float size, float height,
                       float red, float green, float blue, int32_t alignment) {
    return levelCompleteScreen.addLabel(text, x, y, 0.f, size, height, red, green, blue, 255.f,
                                        alignment, mainFont);
}

// One label of each row, in row order.
void addRowLabels(const std::string& text, float TallyRowPlace::*x) {
    // The member pointer picks which x of a row to use, so one call places the same part of all
    // seven rows.
    for (const TallyRowPlace& row : ROW_PLACES)
        addTallyLabel(text, row.*x, row.y, 30, 35, 255, 255, 0, UI_ALIGN_CENTRE);
}

void addHiddenLabel(const std::string& text, float x, float y, float size, float height, float red,
                    float green, float blue, int32_t alignment) {
    addTallyLabel(text, x, y, size, height, red, green, blue, alignment).visible = 0;
}

// The hero's six power-up values, between hero and slot (both name them alike).
template <class From, class To> void copyPowerUps(const From& from, To& to) {
    // Runs from hero to slot in showLevelComplete() and back in nextLevel(); a power-up not listed
    // here is not carried over by either.
    to.doubleBullet = from.doubleBullet;
    to.quadBullet = from.quadBullet;
    to.superShot = from.superShot;
    to.superSpeedTime = from.superSpeedTime;
    to.shieldTime = from.shieldTime;
    to.enemyGlueTime = from.enemyGlueTime;
}

std::string formatted(const char* pattern, int32_t a, int32_t b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

int32_t monsterBonus(int32_t killCounts[TALLY_ROWS], size_t rows) {
    int32_t bonus = 0;
    // `rows` comes from the number of tally models, so the second test keeps the index inside the
    // array whatever that number is.
    for (size_t i = 0; i < rows && i < TALLY_ROWS; ++i) {
        if (killCounts[i] > MAX_COUNTED_KILLS) killCounts[i] = MAX_COUNTED_KILLS;
        // 3 kills in row 0 and 2 in row 1 give 30 + 40 = 70; 120 kills in row 0 count as 99 and
        // give 990.
        bonus += static_cast<int32_t>(i + 1) * 10 * killCounts[i];
    }
    return bonus;
}

void showLevelComplete() {
    UiScreen& screen = levelCompleteScreen;
    beginMenuScreen(screen, SCREEN_LEVEL_COMPLETE);
    addPicture(screen, "win_levelcomplete.int", UI_BLEND_ALPHA, 0, 0, 1000, 750);
    addMenuButton(screen, 150, 650, 300, 70, "Save Game", openSaveGame);
    UiScreen::giveFocus(addMenuButton(screen, 500, 650, 300, 70, "Next Level", nextLevel));

    addTallyLabel("Burst monsters bonus", 510, 170, 34, 38, 55, 255, 85, UI_ALIGN_CENTRE);
    // Labels are added part by part, not row by row: after the heading come seven counts, seven
    // values, seven points, seven times signs and seven equals signs. Code that finds them by
    // position depends on this order.
    addRowLabels("00", &TallyRowPlace::countX);
    addRowLabels("00", &TallyRowPlace::valueX);
    addRowLabels("0000", &TallyRowPlace::pointsX);
    addRowLabels(TALLY_TIMES_SIGN, &TallyRowPlace::timesX);
    addRowLabels("=", &TallyRowPlace::equalsX);
    // A pointer to the list, not a copy, so the hidden labels added below can be reached through
    // it too.
    gameFlow.levelCompleteLabels = &screen.labels;

    world.buildTally();
    const int32_t monsters = monsterBonus(world.killCounts, world.tallyModels.size());
    // Cut to whole seconds before the bonus is worked out: 42.8 left counts as 42 and pays 210.
    const int32_t seconds = static_cast<int32_t>(world.timeLeft);
    const int32_t total = monsters + 5 * seconds;
    // The total goes in before the score is copied to the carry-over slot below; otherwise the
    // next level would start without it.
    world.score += static_cast<float>(total);

    addHiddenLabel("Time Bonus", 500, 470, 34, 38, 55, 255, 85, UI_ALIGN_CENTRE);
    addHiddenLabel(formatted("%d sec X 5 = %d", seconds, 5 * seconds), 500, 520, 30, 30, 255, 255,
                   0, UI_ALIGN_CENTRE);
    addHiddenLabel("Total :", 450, 580, 34, 38, 55, 255, 85, UI_ALIGN_CENTRE);
    addHiddenLabel(formatted("%d", total), 550, 580, 34, 38, 255, 255, 0, UI_ALIGN_LEFT);

    SaveSlot& carry = world.saveSlots[carryOverSlot];
    carry.score = world.score;
    carry.lives = world.lives;
    if (!world.heroes.empty()) copyPowerUps(*world.heroes.front(), carry);
    screen.setFrameHandler(driftBackgroundPanels);
}

void nextLevel() {
    world.currentLevel += 1;
    menuActive = 0;
    gameInProgress = 1;
    gameFlow.reload();
    menuActive = 0;
    // The slot is applied only after reload(), so the carried score, lives and power-ups replace
    // whatever the reload set.
    const SaveSlot& carry = world.saveSlots[carryOverSlot];
    world.score = carry.score;
    world.lives = carry.lives;
    if (!world.heroes.empty()) copyPowerUps(carry, *world.heroes.front());
}

void openSaveGame() {
    showSaveGame();
}
