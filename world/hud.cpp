// The head-up display, the boss bar and the level-end banners.
#include "world/hud.h"

#include <cmath>
#include <cstdio>

#include "base/app_context.h"
#include "base/game_state.h"
#include "gfx/bitmap_font.h"
#include "world/objects/boss_and_rolling_bomb.h"
#include "world/objects/hero.h"

namespace {

// The pattern must take exactly one int. snprintf cuts the result to 31 characters and a
// terminator, so a long result is shortened and never runs past the buffer.
std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

struct PictureSpec {
    const char* image;
    float x, y, halfWidth, halfHeight;
};
// Row order must match HudPicture, since buildHud puts row i into hudSprites[i] and the drawing
// code looks pictures up by enum value. The y of 620 in the power-up rows is only a start value:
// drawHud moves those icons before it draws them. drawBossBar likewise overwrites the centre x and
// half width of the last row.
constexpr PictureSpec HUD_PICTURES[HUD_SPRITE_COUNT] = {
    {"2bullet.tga", 950, 620, 30, 30},      {"4sides.tga", 950, 620, 30, 30},
    {"armour.tga", 950, 620, 30, 30},       {"score.tga", 150, 40, 115, 40},
    {"time.tga", 445, 40, 100, 40},         {"fastShoot.tga", 950, 620, 30, 30},
    {"glue.tga", 950, 620, 30, 30},         {"lives.tga", 700, 40, 100, 40},
    {"superspeed.tga", 950, 620, 30, 30},   {"Level.tga", 915, 45, 40, 40},
    {"Points.tga", 80, 680, 50, 50},        {"fastshot.tga", 950, 620, 30, 30},
    {"bomb_lifebar.tga", 500, 699, 450, 9}, {"bomb_lifebar_progress.jpg", 500, 700, 30, 7},
};

// The power-ups in the order they stack: picture, value, timed.
struct PowerUp {
    int picture;
    float value;
    bool timed;
};
// Reads the first hero only and returns nothing without one. Power-ups that are not held are
// returned too, with a value of 0 or less, and forEachIcon drops them.
std::vector<PowerUp> heldPowerUps(const World& w) {
    if (w.heroes.empty()) return {};
    const Hero& h = *w.heroes.front();
    return {{HUD_DOUBLE_BULLET, h.doubleBullet, false}, {HUD_QUAD_BULLET, h.quadBullet, false},
            {HUD_SUPER_SHOT, h.superShot, false},       {HUD_SUPER_SPEED, h.superSpeedTime, true},
            {HUD_SHIELD, h.shieldTime, true},           {HUD_GLUE, h.enemyGlueTime, true}};
}

// Walks the held power-ups: visible icons with their seconds, and the y of each.
template <class F> void forEachIcon(const World& w, bool blinkOn, F visit) {
    float y = 200;
    for (const PowerUp& p : heldPowerUps(w)) {
        // The skip comes before y moves on, so power-ups that are not held leave no gap: with only
        // the quad bullet and the shield held, they get y 200 and 300.
        if (p.value <= 0) continue;
        // A timed power-up blinks during its last 3 seconds. While blinked off it is still visited
        // and keeps its slot, so the icons below it do not jump.
        const bool visible = !p.timed || p.value > 3.0f || blinkOn;
        visit(p, y, visible);
        y += 100;
    }
}

// The display's text look: yellow, centred on x, a shadow of 1, a square cell
// of size x size (virtual units).
TextDesc hudTextLook(float x, float y, float size, float alpha) {
    return {.x = x * uiScaleX,
            .y = y * uiScaleY,
            .cellWidth = size * uiScaleX,
            .cellHeight = size * uiScaleX,
            .colour = {255, 255, 0, alpha},
            .align = 3,
            .shadowOffset = 1};
}

void drawHudText(const HudText& t, IDirect3DDevice8* device) {
    mainFont.drawTextAligned(t.text, hudTextLook(t.x, t.y, t.size, 255), device);
}

bool blinkIsOn() {
    const Timer& blink = gameTimers[BLINK_TIMER];
    return blink.remaining > blink.period * 0.25f;
}

} // namespace

void World::buildHud() {
    hudSprites.clear();
    hudSprites.resize(HUD_SPRITE_COUNT);
    for (int i = 0; i < HUD_SPRITE_COUNT; ++i) {
        const PictureSpec& p = HUD_PICTURES[i];
        hudSprites[i].init({.centreX = p.x,
                            .depth = 0.5f,
                            .centreY = p.y,
                            .halfWidth = p.halfWidth,
                            .halfHeight = p.halfHeight,
                            .imageName = p.image});
    }
}

// With 18 dots left and dt 0.1, a shown value of 20 becomes 18.5, and the next step would give 17
// but stops at 18. If dotsLeft is above the shown value, the counter jumps up to it at once.
float runDownDotsShown(float shown, int32_t dotsLeft, float dt) {
    shown -= dt * 15;
    if (shown < static_cast<float>(dotsLeft)) shown = static_cast<float>(dotsLeft);
    return shown;
}

std::vector<HudText> hudTexts(const World& w, bool blinkOn) {
    std::vector<HudText> texts;
    // Pads with zeros to six digits, so 1234 shows as 001234. A longer score keeps all its digits
    // and grows wider.
    texts.push_back({format("%.6d", static_cast<int>(w.score)), 179, 35, 30});
    texts.push_back({format("%d", w.lives), 732, 35, 30});
    texts.push_back({format("%d", w.currentLevel), 920, 30, 30});
    // The fraction left by the run-down is cut off, then each digit gets its own text: 137.9 gives
    // 1, 3 and 7. From 1000 on, the first text holds more than one digit, as 1234 gives 12, 3 and
    // 4.
    const int n = static_cast<int>(w.dotsShown);
    texts.push_back({format("%d", n / 100), 100, 655, 30});
    texts.push_back({format("%d", (n - (n / 100) * 100) / 10), 125, 655, 30});
    texts.push_back({format("%d", n % 10), 150, 655, 30});
    const float t = w.timeLeft;
    // The factor is 1/60 rounded slightly up, so exactly 60 seconds counts as minute 1. A time of
    // 125.5 gives m = 2 and sec = 5, shown as 2.05.
    const int m = static_cast<int>(t * 0.016666668f);
    const int sec = static_cast<int>(t - static_cast<float>(60 * m));
    texts.push_back({".", 478, 35, 30});
    texts.push_back({format("%.1d", m), 460, 35, 30});
    texts.push_back({format("%.1d", sec / 10), 496, 35, 30});
    texts.push_back({format("%.1d", sec % 10), 520, 35, 30});
    // Seconds are cut, not rounded, so 2.9 shows as 02 and the last second as 00. They sit left of
    // the icon and vanish with it when it blinks off.
    forEachIcon(w, blinkOn, [&](const PowerUp& p, float y, bool visible) {
        if (p.timed && visible)
            texts.push_back({format("%.2d", static_cast<int>(p.value)), 880, y - 15, 25});
    });
    return texts;
}

std::vector<HudIcon> hudIcons(const World& w, bool blinkOn) {
    std::vector<HudIcon> icons;
    forEachIcon(w, blinkOn, [&](const PowerUp& p, float y, bool visible) {
        if (visible) icons.push_back({p.picture, y});
    });
    return icons;
}

void World::drawHud(IDirect3DDevice8* device) {
    // Until buildHud has filled the pictures, and again after freeLevel has cleared them, nothing
    // is drawn, texts included.
    if (hudSprites.size() < HUD_SPRITE_COUNT) return;
    for (int i : {HUD_SCORE, HUD_TIME, HUD_LIVES, HUD_LEVEL, HUD_DOTS})
        hudSprites[i].render(device);
    // Read once for both calls below, so that an icon and its seconds blink together.
    const bool blinkOn = blinkIsOn();
    for (const HudIcon& icon : hudIcons(*this, blinkOn)) {
        // Each power-up has one quad, which is moved to its current slot right before it is drawn.
        hudSprites[icon.picture].centre.z = icon.y;
        hudSprites[icon.picture].render(device);
    }
    for (const HudText& text : hudTexts(*this, blinkOn))
        drawHudText(text, device);
}

void World::drawBossBar(IDirect3DDevice8* device) {
    if (!isFinalLevel() || dotsLeft > 0 || hudSprites.size() < HUD_SPRITE_COUNT) return;
    const int32_t index = bossIndex();
    if (index == NO_INDEX) return;
    // The cast is unchecked: it relies on bossIndex giving the place of a Bomber in monsters.
    const auto* boss = static_cast<const Bomber*>(monsters[static_cast<size_t>(index)]);
    // A maximum of 0 must stop here because it is the divisor below. hitPoints only decides
    // whether the bar shows, while its length follows displayedLife.
    if (boss->hitPoints == 0 || boss->maxHitPoints == 0) return;
    const float life = boss->displayedLife;
    const float most = static_cast<float>(boss->maxHitPoints);
    TexturedQuad& fill = hudSprites[HUD_BOSS_BAR_FILL];
    // Width and centre change together so that the left edge stays at 50, in line with the frame.
    // A life of 50 out of 200 gives a half width of 112.5 and a centre of 162.5, so the fill runs
    // from 50 to 275.
    fill.halfWidth = life / most * 450;
    fill.centre.x = 500 - (450 - life * 450 / most);
    fill.render(device);
    hudSprites[HUD_BOSS_BAR_FRAME].render(device);
}

std::vector<BannerLetter> bannerLetters(const Banner& banner, float t, float wave) {
    std::vector<BannerLetter> letters;
    if (!(t > 1.0f && t < 5.0f)) return letters;
    float alpha = 255;
    // The timer runs down, so this is the fade-in and the next line the fade-out: both 4.5 and 1.5
    // give 127.5, and between 4 and 2 the letters are opaque.
    if (t > 4.0f) alpha = (5 - t) * 255;
    if (t < 2.0f) alpha = (t - 1) * 255;
    float sign = 1;
    const std::string text = banner.text;
    for (size_t i = 0; i < text.size(); ++i) {
        // Spaces get an entry as well, which keeps the spacing even: the O of TIME OVER has index
        // 5 and lands at 130 + 5 * 90 = 580.
        const float x = banner.firstX + banner.step * static_cast<float>(i);
        // Flipping the sign mirrors the sine, so neighbouring letters swing in opposite
        // directions, at most 20 units from 300.
        const float y = 300 + 20 * std::sin(5 * sign * wave);
        letters.push_back({std::string(1, text[i]), x, y, banner.size, alpha});
        sign = -sign;
    }
    return letters;
}

namespace {
void drawBanner(const Banner& banner, IDirect3DDevice8* device) {
    for (const BannerLetter& l : bannerLetters(banner, gameTimers[banner.timer].remaining,
                                               gameTimers[BANNER_WAVE_TIMER].remaining))
        mainFont.drawTextAligned(l.letter, hudTextLook(l.x, l.y, l.size, l.alpha), device);
}
} // namespace

void World::drawLevelCompleteBanner(IDirect3DDevice8* device) {
    drawBanner(LEVEL_COMPLETE_BANNER, device);
}
void World::drawTimeOverBanner(IDirect3DDevice8* device) {
    drawBanner(TIME_OVER_BANNER, device);
}
void World::drawGameOverBanner(IDirect3DDevice8* device) {
    drawBanner(GAME_OVER_BANNER, device);
}
