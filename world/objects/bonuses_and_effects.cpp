#include "world/objects/bonuses_and_effects.h"

#include <algorithm>
#include <memory>

#include "audio/sound_bank.h"
#include "base/game_state.h"
#include "base/helpers.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

namespace {

constexpr int32_t MAX_LIVES = 9;

// The model of each BonusKind, 1..10.
constexpr const char* BONUS_MODELS[10] = {"superspeed1.x",  "2bullet1.x", "4sides1.x", "bucks1.x",
                                          "heart1.x",       "armour1.x",  "glue1.x",   "clock1.x",
                                          "momentomore1.x", "fastshot1.x"};

// The images of the glows a rising glow drops, each as likely as the others.
constexpr const char* GLOW_IMAGES[4] = {"glow3_blue", "glow3_green", "glow3_red", "glow3_yellow"};

// The fading one-frame billboards of the effects (stars, sparkles, glows).
std::unique_ptr<Billboard> fadingSprite(const std::string& image, const Vec3& at, float size,
                                        int32_t alphaOp, int32_t colourOp, float frameTime,
                                        uint8_t depthTest) {
    // Alpha falls by 200 per second, so a sprite starting at 255 would be gone in about 1.3 s.
    return std::make_unique<Billboard>(BillboardDesc{
        .image = image,
        .offset = at,
        .width = size,
        .height = size,
        .alphaOp = alphaOp,
        .colourOp = colourOp,
        .colourRate = {0, 0, 0, -200},
        .frameTime = frameTime,
        .depthTest = depthTest,
    });
}

std::unique_ptr<Billboard> glowSprite(const std::string& image, const Vec3& at) {
    return fadingSprite(image, at, 2.0f, D3DTOP_MODULATE, D3DTOP_MODULATE2X, 1.0f, 1);
}

// Drawn z, y, x, as the effects ask: a vector whose components come from
// three draws of `draw` in that order.
template <class Draw> Vec3 drawnZyx(Draw draw) {
    // Separate statements fix the order of the random draws; as constructor arguments they could
    // be evaluated in any order.
    Vec3 v;
    v.z = draw(2);
    v.y = draw(1);
    v.x = draw(0);
    return v;
}

// Ends an effect whose billboards have all ended.
void endWhenEmpty(MeshObject& effect) {
    if (effect.effectSprites.empty()) effect.frame.active = 0;
}

} // namespace

EffectHolder& addEffectHolder() {
    auto& holder = *world.effects.emplace<EffectHolder>();
    holder.show();
    return holder;
}

BillboardDesc additiveLook(const std::string& image, const Vec3& at, float halfSize,
                           int32_t frameCount, float frameTime) {
    return BillboardDesc{
        .image = image,
        .offset = at,
        .width = halfSize,
        .height = halfSize,
        .destBlend = D3DBLEND_ONE,
        .alphaOp = D3DTOP_SELECTARG1,
        .colourOp = D3DTOP_SELECTARG1,
        .frameCount = frameCount,
        .frameTime = frameTime,
    };
}

BillboardDesc fadingLook(const std::string& image, const Vec3& at, float halfSize, float alphaRate,
                         float frameTime) {
    return BillboardDesc{
        .image = image,
        .offset = at,
        .width = halfSize,
        .height = halfSize,
        .colourOp = D3DTOP_MODULATE2X,
        .colourRate = {0, 0, 0, alphaRate},
        .frameTime = frameTime,
    };
}

// ---- Bonus -------------------------------------------------------------------

void Bonus::create(int32_t cellRow, int32_t cellColumn, int32_t bonusKind) {
    // The clamp keeps the lookup inside the table. The kind itself is stored as given, so one
    // outside 1..10 shows a model but gives nothing in pickUp.
    MeshObject::addModel(BONUS_MODELS[std::clamp(bonusKind, 1, 10) - 1]);
    // Starts small, and update grows it by 1 per second, so it takes about a second to reach full
    // size.
    meshes.front().scale = {0.1f, 0.1f, 0.1f};
    meshes.front().lit = 0;
    row = cellRow;
    column = cellColumn;
    frame.position = world.cellToWorld(row, column);
    kind = bonusKind;
    // The grid holds a plain pointer to this bonus and does not own it; a cell outside the grid
    // gets no entry.
    if (world.isInGrid(row, column)) world.bonusGrid[row][column] = this;
    timers.resize(1);
    timers[lifeTimer].set(60, 0);
    pulseDir = 1;
    frame.position.y = 5;
}

void Bonus::update(float dt) {
    Vec3& scale = meshes.front().scale;
    if (timers[lifeTimer].remaining > 0) {
        // The scale moves by 1 per second and turns back just past 1.1 and 0.9, so one swing takes
        // about 0.2 s. While it first grows from 0.1, the lower test keeps the direction at +1.
        float s = scale.x + dt * pulseDir;
        if (s > 1.1f) pulseDir = -1;
        if (s < 0.9f) pulseDir = 1;
        scale = {s, s, s};
    } else {
        // Once its time is up the bonus shrinks away in about a second. It can still be taken
        // meanwhile, since pickUp runs below in either case.
        scale -= Vec3(dt, dt, dt);
        if (scale.x < 0) frame.active = 0;
    }
    frame.rotate(Vec3(0, 1, 0), -1.5f * dt);
    pickUp();
    MeshObject::update(dt);
}

void Bonus::pickUp() {
    Hero& hero = theHero();
    // Taken by sharing the hero's cell, not by distance.
    if (row != hero.row || column != hero.column) return;
    frame.active = 0;
    GlowEffect& glow = *world.particles.emplace<GlowEffect>();
    glow.show();
    // Undoes the height of 5 given in create, so the glow starts at floor level.
    glow.frame.position = frame.position + Vec3(0, -5, 0);
    glow.createSprites();
    playGameSound("take_bonus.wav");

    switch (kind) {
    case BONUS_SUPER_SPEED:
        // Added to the time left, so two in a row last 20 s; the shield and glue bonuses add up
        // the same way.
        hero.superSpeedTime += 10;
        break;
    case BONUS_DOUBLE_BULLET:
        // The double and quad shots exclude each other, so the one taken last holds.
        hero.doubleBullet = 1;
        hero.quadBullet = 0;
        break;
    case BONUS_QUAD_BULLET:
        hero.quadBullet = 1;
        hero.doubleBullet = 0;
        break;
    case BONUS_POINTS:
        world.score += 300;
        break;
    case BONUS_LIFE:
        world.lives = std::min(world.lives + 1, MAX_LIVES);
        break;
    case BONUS_SHIELD:
        hero.shieldTime += 10;
        break;
    case BONUS_GLUE:
        hero.enemyGlueTime += 10;
        break;
    case BONUS_CLOCK:
        world.timeLeft += 60;
        break;
    case BONUS_LIGHTNING:
        for (Monster* m : world.monsters) {
            // The boss is spared; the other monsters lose all their hit points at once.
            if (m->isBoss) continue;
            m->hitPoints = 0;
            auto& sparkle = *world.particles.emplace<SparkleEffect>();
            sparkle.show();
            sparkle.frame.position = m->frame.position;
            sparkle.create(m->kind);
        }
        break;
    case BONUS_SUPER_SHOOT:
        hero.superShot = 1;
        break;
    default:
        break;
    }
}

// ---- Effects -------------------------------------------------------------------

void EffectHolder::update(float dt) {
    // Tested before the sprites are updated, so a holder must be given its billboards before its
    // first update or it ends at once.
    endWhenEmpty(*this);
    MeshObject::update(dt);
}

void RespawnExplosion::create(int32_t index, const Vec3& position, float duration) {
    pending = 1;
    burstPace = -1;
    frame.position = position;
    monsterIndex = index;
    timers.resize(2);
    timers[durationTimer].set(duration, 0);
    timers[burstTimer].set(0.1f, 1000);
}

void RespawnExplosion::update(float dt) {
    const Timer& duration = timers[durationTimer];
    Timer& burst = timers[burstTimer];
    const float d = duration.remaining;
    // Bursts begin 2 s after the start: with a duration of 5 they run while less than 3 s remain.
    // The burst timer standing at its full period marks a new round, which gives one burst per
    // round.
    if (d > 0 && d < duration.period - 2 && burst.remaining == burst.period) {
        // With dt 0.02 and a pace of -1, each burst shortens the period by 0.002 s, so they come
        // faster. After the monster is back the pace is 10 and each burst lengthens it by 0.02 s.
        burst.period += dt * burstPace * 0.1f;
        float dz = float(randomInt(0, 4) - 2);
        float dx = float(randomInt(0, 4) - 2);
        effectSprites.push_back(std::make_unique<Billboard>(BillboardDesc{
            .image = "exp_",
            .offset = frame.position + Vec3(dx, 5, dz),
            .width = 4,
            .height = 4,
            .frameCount = 20,
            .frameTime = 0.02f,
        }));
    }
    if (d < 1 && pending) {
        // The sign is tested before the cast, which would turn a negative index into a huge one.
        if (monsterIndex >= 0 && size_t(monsterIndex) < world.monsters.size())
            world.monsters[monsterIndex]->frame.active = 1;
        // Lets this block run once; otherwise the pace would be multiplied again on each remaining
        // frame.
        pending = 0;
        burstPace *= -10;
    }
    // Waits for the last burst's sprites to play out after the time has ended.
    if (d <= 0 && effectSprites.empty()) frame.active = 0;
    MeshObject::update(dt);
}

void StarEffect::createSprites() {
    for (int i = 0; i < 10; ++i) {
        auto star =
            fadingSprite("star", frame.position, 1.0f, D3DTOP_MODULATE2X, D3DTOP_MODULATE, 2.0f, 1);
        // randomInt leaves out its upper bound, so y is 50 to 99.5 and x and z lie between about
        // -16.7 and 16.3.
        star->velocity = drawnZyx([](int axis) {
            return axis == 1 ? (randomInt(0, 100) + 100) * 0.5f
                             : (randomInt(0, 100) - 50) * 0.33333334f;
        });
        effectSprites.push_back(std::move(star));
    }
}

void StarEffect::update(float dt) {
    MeshObject::update(dt);
    endWhenEmpty(*this);
    for (auto& star : effectSprites) {
        Vec3& v = star->velocity;
        // Gravity of 150 per second, then a drag that takes half the speed per second on each
        // axis. Without the drag, a star thrown up at 75 would peak after 0.5 s.
        v.y -= 150 * dt;
        v.x -= dt * v.x * 0.5f;
        v.y -= dt * v.y * 0.5f;
        v.z -= dt * v.z * 0.5f;
        star->frame.position += v * dt;
    }
}

void SparkleEffect::create(int32_t colourIndex) {
    const char* image;
    switch (colourIndex) {
    case 0:
    case 2:
        image = "sparkle2_green";
        break;
    case 3:
        image = "sparkle2_red";
        break;
    case 4:
    case 6:
        image = "sparkle2_purple";
        break;
    default: // 1, 5 and any other value
        image = "sparkle2_blue";
        break;
    }
    for (int i = 0; i < 20; ++i) {
        auto sparkle =
            fadingSprite(image, frame.position, 2.0f, D3DTOP_MODULATE, D3DTOP_MODULATE, 1.0f, 0);
        Vec3 direction = drawnZyx([](int axis) {
            return float(axis == 1 ? randomInt(0, 50) + 50 : randomInt(0, 100) - 50);
        });
        // Before scaling, y is at least 50, so the vector is never zero and each sparkle leaves
        // upward.
        direction.normalize();
        // The velocity keeps only the unit direction; the speed is held in cruiseSpeed, so update
        // can slow the sparkle without turning it.
        sparkle->velocity = direction;
        sparkle->frame.cruiseSpeed = 80;
        sparkle->frame.position += direction * 2;
        effectSprites.push_back(std::move(sparkle));
    }
}

void SparkleEffect::update(float dt) {
    MeshObject::update(dt);
    endWhenEmpty(*this);
    for (auto& sparkle : effectSprites) {
        float& speed = sparkle->frame.cruiseSpeed;
        // From 80 the speed reaches its floor of 0.1 after about 1.1 s. The floor stops it from
        // going negative and pulling the sparkle back.
        speed = std::max(speed - 70 * dt, 0.1f);
        sparkle->frame.position += sparkle->velocity * (speed * dt);
        if (sparkle->colour.a < 20) sparkle->active = 0;
    }
}

void GlowEffect::createSprites() {
    effectSprites.push_back(glowSprite("glow3_blue", frame.position));
    // Mostly upward with a fixed lean in z and a random one in x, from about -1.7 to 1.6. The
    // result serves as the direction of the climb.
    Vec3 lean((randomInt(0, 100) - 50) / 30.0f, 5, 3);
    lean.normalize();
    frame.forward = lean;
}

void GlowEffect::update(float dt) {
    MeshObject::update(dt);
    endWhenEmpty(*this);
    const bool dropDue = reloadedThisFrame(PARTICLE_TIMER);
    for (int i = 0; i < 3; ++i) {
        frame.position += frame.forward * (20 * dt);
        if (frame.position.y >= 60 || !dropDue) continue;
        float dz = (randomInt(0, 100) - 50) / 30.0f;
        float dx = (randomInt(0, 100) - 50) / 30.0f;
        auto glow = glowSprite(GLOW_IMAGES[randomInt(0, 4)], frame.position + Vec3(dx, 0, dz));
        glow->velocity = drawnZyx([](int axis) {
            return axis == 1 ? (-50 - randomInt(0, 50)) * 0.1f : (randomInt(0, 100) - 50) * 0.1f;
        });
        effectSprites.push_back(std::move(glow));
    }
    for (auto& glow : effectSprites)
        glow->frame.position += glow->velocity * dt;
}
