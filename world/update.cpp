// One play frame of the world: every object's update, the spent ones
// deleted, the dots eaten, and the rules that decide a game.
#include "base/game_state.h"
#include "base/helpers.h"
#include "data/options.h"
#include "world/game_flow.h"
#include "world/hud.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/bullets.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

namespace {

// Updates each object; one left inactive by its update is deleted at once
// and the next takes its place.
template <class T, class BeforeDelete>
void updateTransients(ObjectList<T>& list, float dt, BeforeDelete beforeDelete) {
    // The index moves on only past a survivor, because erasing brings the next object to the same
    // index. The size is read again on each pass.
    for (size_t i = 0; i < list.size();) {
        GameObject* object = list.object(i);
        object->update(dt);
        if (object->isActive()) {
            ++i;
            continue;
        }
        beforeDelete(list[i]);
        list.erase(i);
    }
}
template <class T> void updateTransients(ObjectList<T>& list, float dt) {
    updateTransients(list, dt, [](T*) {});
}

// Whole ten-thousands of a score, the product in single precision.
int32_t tenThousands(float score) {
    return static_cast<int32_t>(score * 0.0001f);
}

} // namespace

void World::update(float dt) {
    // A flare the banner asked for at the end of the previous frame.
    if (bannerFlareDue) {
        bannerFlareDue = false;
        makeBannerFlare();
    }

    for (size_t i = 0; i < heroes.size(); ++i)
        heroes.object(i)->update(dt);
    for (size_t i = 0; i < monsters.size(); ++i)
        monsters.object(i)->update(dt);
    for (size_t i = 0; i < levelObjects.size(); ++i)
        levelObjects.object(i)->update(dt);

    updateTransients(bullets, dt);
    updateTransients(monsterEffects, dt);
    updateTransients(effects, dt);
    updateTransients(particles, dt);
    updateTransients(bonuses, dt, [this](Bonus* bonus) {
        if (isInGrid(bonus->row, bonus->column) && bonusGrid[bonus->row][bonus->column] == bonus)
            bonusGrid[bonus->row][bonus->column] = nullptr;
    });

    for (auto& flipBook : animatedModels)
        flipBook->advance(dt);

    eatDots();
    countDots();
    // The display's dots counter runs down here rather than in its drawing.
    dotsShown = runDownDotsShown(dotsShown, dotsLeft, dt);

    if (tenThousands(previousScore) < tenThousands(score)) lives += 1;
    previousScore = score;

    Timer& levelEnd = gameTimers[LEVEL_END_TIMER];
    if (!isLevelComplete()) levelEnd.set(levelEnd.period, 0);
    // The banner's flares, decided here rather than in its drawing.
    bannerFlareDue =
        levelEnd.remaining > 1.0f && levelEnd.remaining < 5.0f && reloadedThisFrame(PARTICLE_TIMER);

    if (levelEnd.remaining <= 0) {
        gameFlow.levelComplete();
        if (currentLevel >= lastLevel) {
            gameFlow.youWin();
            return;
        }
    }

    spawnBonus();
    if (score > 999999) score = 999999;
    if (lives <= 0 && !heroes.empty()) heroes.front()->timers[Hero::RESPAWN_TIMER].remaining = 5.0f;
    if (timeLeft > 559) timeLeft = 559;
    if (!isLevelComplete()) timeLeft -= dt;
    if (timeLeft < 0) timeLeft = 0;

    Timer& timeOver = gameTimers[TIME_OVER_TIMER];
    if (timeLeft > 0) timeOver.set(5.0f, 0);
    if (timeLeft <= 0 && timeOver.remaining <= 0) {
        lives -= 1;
        if (lives > 0) {
            gameInProgress = 1;
            gameFlow.reload();
            menuActive = 0;
            score = saveSlots[carryOverSlot].score;
            return;
        }
    }

    if (lives <= 0) {
        Timer& gameOver = gameTimers[GAME_OVER_TIMER];
        if (timeLeft > 0 && gameOver.remaining > 10) gameOver.set(5.0f, 0);
        if (gameOver.remaining <= 0 || timeOver.remaining <= 0) {
            gameInProgress = 0;
            gameFlow.enterName(1);
        }
    }

    spawnDotGlow();

    if (tipCountdown > 0) tipCountdown -= 1;
    if (tipCountdown == 1) gameFlow.tip(1);
}

void World::spawnBonus() {
    if (!reloadedThisFrame(BONUS_SPAWN_TIMER) || randomInt(0, 2) != 1) return;
    if (randomInt(0, bonusRarity(bonuses.size(), options.difficulty)) != 1) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int32_t row = randomInt(0, rows);
        const int32_t column = randomInt(0, columns);
        if (!isInGrid(row, column) || cellCodes[row][column] != level_format::code::FREE ||
            bonusGrid[row][column])
            continue;
        Bonus* bonus = bonuses.emplace();
        bonus->show();
        bonus->create(row, column, bonusKind(randomInt(0, 100)));
        return;
    }
}

int32_t World::bonusRarity(size_t n, int32_t d) {
    const float count = static_cast<float>(n), difficulty = static_cast<float>(d);
    return 2 - static_cast<int32_t>(count * -0.5f) * static_cast<int32_t>(difficulty * 0.5f);
}

int32_t World::bonusKind(int32_t r) {
    return r <= 10 ? 1 : (r - 1) / 10 + 1;
}

void World::spawnDotGlow() {
    if (!reloadedThisFrame(DOT_GLOW_TIMER)) return;
    glowIndex += 1;
    // Wraps at the end of the dots and also after dots were eaten since the last glow. With 50 or
    // fewer left they glow in turn; above that the index is random.
    if (glowIndex >= dotsLeft) glowIndex = 0;
    if (dotsLeft > 50) glowIndex = randomInt(0, dotsLeft);
    int32_t number = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            if (dotGrid[r][c] != 1) continue;
            // The index counts only cells that hold a dot, row by row, so 2 means the third dot
            // found. With no dots left nothing matches and no glow is made.
            if (number++ != glowIndex) continue;
            Vec3 at = cellToWorld(r, c);
            at.y = 5;
            EffectHolder& holder = addEffectHolder();
            auto glow = std::make_unique<Billboard>(fadingLook("pointGlow_1", at, 2, -300, 0.8f));
            glow->setGrowth(8, 8);
            holder.effectSprites.push_back(std::move(glow));
            return;
        }
}

void World::makeBannerFlare() {
    // The subtractions shift the draws: sideways the spread is centred on the view, while
    // vertically it starts 2 below and reaches further up.
    const int across = randomInt(0, 50) - 25;
    const int up = randomInt(0, 8) - 2;
    const Vec3 at = camera.position + camera.forward * 50 +
                    camera.right * static_cast<float>(across) + camera.up * static_cast<float>(up);
    EffectHolder& holder = addEffectHolder();
    holder.effectSprites.push_back(std::make_unique<Billboard>(BillboardDesc{
        .image = "flare1_00",
        .offset = at,
        .width = 2,
        .height = 2,
        .alphaOp = D3DTOP_MODULATE2X,
        .colourOp = D3DTOP_MODULATE2X,
        .frameCount = 15,
        .frameTime = 0.03f,
    }));
}
