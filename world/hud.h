// What the head-up display and the level-end banners put on the screen,
// worked out apart from drawing so that it can be checked without pixels.
// Positions are virtual units of the 1000 x 750 screen.
#pragma once

#include <string>
#include <vector>

#include "base/game_state.h"
#include "world/world.h"

// Pictures of World::hudSprites by index.
enum HudPicture : int {
    HUD_DOUBLE_BULLET = 0,
    HUD_QUAD_BULLET = 1,
    HUD_SHIELD = 2,
    HUD_SCORE = 3,
    HUD_TIME = 4,
    HUD_FAST_SHOOT = 5, // never drawn
    HUD_GLUE = 6,
    HUD_LIVES = 7,
    HUD_SUPER_SPEED = 8,
    HUD_LEVEL = 9,
    HUD_DOTS = 10,
    HUD_SUPER_SHOT = 11,
    HUD_BOSS_BAR_FRAME = 12,
    HUD_BOSS_BAR_FILL = 13,
};

// A centred yellow text with a cell of size x size (virtual units).
struct HudText {
    std::string text;
    float x, y, size;
};

// A power-up icon drawn at (950, y).
struct HudIcon {
    int picture;
    float y;
};

// One letter of a banner, alpha 0..255.
struct BannerLetter {
    std::string letter;
    float x, y, size, alpha;
};

struct Banner {
    const char* text;
    GameTimer timer;
    float firstX, step, size;
};
constexpr Banner LEVEL_COMPLETE_BANNER = {"LEVEL COMPLETE", LEVEL_END_TIMER, 120, 60, 70};
constexpr Banner TIME_OVER_BANNER = {"TIME OVER", TIME_OVER_TIMER, 130, 90, 100};
constexpr Banner GAME_OVER_BANNER = {"GAME OVER", GAME_OVER_TIMER, 130, 90, 100};

// Score, lives, level, dots counter, clock; then the seconds of the timed
// power-ups that show. `blinkOn`: BLINK_TIMER has more than a quarter of its
// period left.
std::vector<HudText> hudTexts(const World& w, bool blinkOn);
// The power-up icons that show, top to bottom.
std::vector<HudIcon> hudIcons(const World& w, bool blinkOn);
// The letters of a banner while its timer reads `remaining` (none unless
// 1 < remaining < 5); `wave` is BANNER_WAVE_TIMER's remaining time.
std::vector<BannerLetter> bannerLetters(const Banner& banner, float remaining, float wave);
// The dots counter one frame later: down 15 a second, never below dotsLeft.
float runDownDotsShown(float shown, int32_t dotsLeft, float dt);
