#include "world/objects/hero.h"

#include <cmath>
#include <memory>

#include "audio/sound_bank.h"
#include "base/game_state.h"
#include "base/helpers.h"
#include "data/options.h"
#include "platform/os/keys.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/bullets.h"
#include "world/objects/monsters.h"
#include "world/world.h"

namespace {

constexpr float HERO_SPEED = 30;
constexpr float SUPER_SPEED = 50;
constexpr float GLUED_SPEED = 10;
constexpr float HERO_HEIGHT = 5;
constexpr float SHADE_HEIGHT = 1;

// One row of the movement table.
struct Move {
    int key;
    int rowStep, columnStep; // the neighbour tested, and the direction of the step
};

// Movement keys in the order they are tested.
constexpr Move MOVES[] = {
    {os::VK_LEFT, -1, 0},
    {os::VK_RIGHT, 1, 0},
    {os::VK_DOWN, 0, -1},
    {os::VK_UP, 0, 1},
};

// The pull toward a centre line for offset o: 5 x |trunc(o)| units per second.
float pullToward(float coordinate, float o, float dt) {
    // With o = 2.6 and dt = 0.02, k is 5 x 2 x 0.02 = 0.2 and the coordinate drops by 0.2. Offsets
    // between -1 and 1 truncate to 0, so close to the line the pull stops instead of jittering
    // across it.
    float k = 5 * std::fabs(std::trunc(o)) * dt;
    if (o < 1) return coordinate + k;
    if (o > 1) return coordinate - k;
    return coordinate;
}

} // namespace

Hero& theHero() {
    // The list must not be empty. Monsters call this while they are being created, so the hero has
    // to exist before them.
    return *world.heroes.front();
}

bool isLevelRunning() {
    return !world.isLevelComplete() && world.timeLeft != 0 && world.lives != 0;
}

std::unique_ptr<Billboard> makeShade(float size) {
    auto shade = std::make_unique<Billboard>(BillboardDesc{
        .image = "shade",
        .offset = {0, 2, 0},
        .width = size,
        .height = size,
        .alphaOp = D3DTOP_MODULATE2X,
        .colourOp = D3DTOP_MODULATE2X,
        .colour = {255, 255, 255, 200},
        .repeats = 10000,
        .depthTest = 1,
    });
    // With facing off and the forward vector turned straight up, the shade lies flat on the ground
    // instead of turning to the camera.
    shade->facesCamera = 0;
    shade->frame.turnToward(shade->frame.forward, shade->frame.position + Vec3(0, 1, 0));
    return shade;
}

void Hero::addModel(const std::string& fileName) {
    MeshObject::addModel(fileName);
    models.front()->scale = {0.12f, 0.12f, 0.12f};
    frame.cruiseSpeed = HERO_SPEED;
    currentSpeed = HERO_SPEED;
    world.worldToCell(frame.position, row, column, rowOffset, columnOffset);
    flyingIn = 0;
    doubleBullet = quadBullet = superShot = 0;
    superSpeedTime = shieldTime = enemyGlueTime = 0;
    timers.resize(3);
    timers[RELOAD_TIMER].set(0.5f, 0);
    timers[GLUED_TIMER].set(0, 0);
    shadowSprites.push_back(makeShade(4));
}

void Hero::update(float dt) {
    frame.visible = 1;
    if (timers[RESPAWN_TIMER].remaining > 3.0f || flyingIn) {
        frame.visible = 0;
        MeshObject::update(dt);
        return;
    }
    bool blinking =
        (timers[RESPAWN_TIMER].remaining > 0 && timers[RESPAWN_TIMER].remaining < 3.0f) ||
        shieldTime > 0;
    if (blinking && blinkHides()) frame.visible = 0;

    bool glued = timers[GLUED_TIMER].remaining > 0;
    if (!models.empty()) models.front()->selectSkinFamily(glued ? 1 : 0);
    frame.turnToward(frame.up, frame.position + Vec3(0.001f, 1.0f, 0.001f));

    shieldTime -= dt;
    if (shieldTime < 0) shieldTime = 0;
    enemyGlueTime -= dt;
    if (enemyGlueTime < 0) enemyGlueTime = 0;
    superSpeedTime -= dt;
    if (superSpeedTime < 0) superSpeedTime = 0;

    currentSpeed = superSpeedTime > 0 ? SUPER_SPEED : frame.cruiseSpeed;
    if (glued) currentSpeed = GLUED_SPEED;

    if (isLevelRunning()) {
        step(dt);
        face();
    }
    if (isKeyDown(os::VK_SPACE)) fire();

    world.worldToCell(frame.position, row, column, rowOffset, columnOffset);
    checkMonsterContact(dt);
    warnPowerUpEnding();

    if (!shadowSprites.empty())
        shadowSprites.front()->frame.position = {frame.position.x, SHADE_HEIGHT, frame.position.z};
    frame.position.y = HERO_HEIGHT;
    MeshObject::update(dt);
}

// The first held key of Left, Right, Down, Up moves the hero along its row or
// column; the other coordinate is pulled toward the cell's centre line.
void Hero::step(float dt) {
    for (const Move& move : MOVES) {
        if (!isKeyDown(move.key)) continue;
        bool alongRows = move.rowStep != 0;
        // Moving toward the centre of the own cell is always allowed.
        float offset = alongRows ? rowOffset : columnOffset;
        int direction = alongRows ? move.rowStep : move.columnStep;
        bool free = world.codeAt(row + move.rowStep, column + move.columnStep) == 0;
        // Example: with a wall to the right and rowOffset at -2, Right has direction 1 and the
        // offset is below 0, so the hero may walk on until it reaches the centre line.
        bool allowed = free || (direction < 0 ? offset > 0 : offset < 0);
        Vec3& p = frame.position;
        if (alongRows) {
            if (allowed) p.x += direction * currentSpeed * dt;
            p.z = pullToward(p.z, columnOffset, dt);
        } else {
            if (allowed) p.z += direction * currentSpeed * dt;
            p.x = pullToward(p.x, rowOffset, dt);
        }
        return;
    }
}

// The first held key of Left, Right, Up, Down (Up before Down here) turns the hero.
void Hero::face() {
    struct Facing {
        int key;
        Vec3 toward;
    };
    static const Facing FACINGS[] = {
        {os::VK_LEFT, {-1, 0.001f, 0.001f}},
        {os::VK_RIGHT, {1, 0.001f, 0.001f}},
        {os::VK_UP, {0.001f, 0.001f, 1}},
        {os::VK_DOWN, {0.001f, 0.001f, -1}},
    };
    for (const Facing& f : FACINGS) {
        if (!isKeyDown(f.key)) continue;
        frame.turnToward(frame.forward, frame.position + f.toward);
        break;
    }
    frame.turnToward(frame.up, frame.position + Vec3(0.001f, 1.0f, 0.001f));
}

void Hero::fire() {
    if (timers[RELOAD_TIMER].remaining > 0 || !isLevelRunning()) return;
    playGameSound("fire.wav");
    timers[RELOAD_TIMER].set(superShot != 0 ? 0.4f : 0.6f, 0);

    const Vec3 p = frame.position, f = frame.forward, r = frame.right;
    auto shoot = [](const Vec3& at, const Vec3& toward) {
        Bullet& bullet = *world.bullets.emplace();
        bullet.show();
        bullet.create(HERO_BULLET);
        bullet.frame.position = at;
        bullet.frame.forward = toward;
    };
    shoot(p + f * 3, f);
    // The double bullet starts 4 forward lengths behind the first and flies the same way; the quad
    // bonus adds one each to the back, right and left. With both, one shot is five bullets.
    if (doubleBullet == 1.0f) shoot(p - f, f);
    if (quadBullet == 1.0f) {
        shoot(p - f * 3, f.negated());
        shoot(p + r * 3, r);
        shoot(p - r * 3, r.negated());
    }
}

void Hero::checkMonsterContact(float /*dt*/) {
    if (!isRespawnOver() || flyingIn || !isLevelRunning() || shieldTime > 0) return;
    for (Monster* monster : world.monsters) {
        if (!monster->isActive()) continue;
        if (groundDistance(monster->frame.position, frame.position) < monster->contactRadius) {
            die();
            // Leaving here keeps a second monster in reach from taking another life in the same
            // frame; the respawn timer set by die blocks the contact test in the following ones.
            return;
        }
    }
}

void Hero::die() {
    // No shield or respawn test is made here, so the caller has to make it first, as
    // checkMonsterContact does.
    world.lives -= 1;
    doubleBullet = quadBullet = superShot = 0;
    superSpeedTime = shieldTime = enemyGlueTime = 0;
    timers[RESPAWN_TIMER].set(6.0f, 0);
    timers[GLUED_TIMER].set(0, 0);
    EffectHolder& holder = addEffectHolder();
    BillboardDesc blast = additiveLook("explosion2_", frame.position, 10, 20, 0.03f);
    blast.extension = "jpg";
    holder.effectSprites.push_back(std::make_unique<Billboard>(blast));
    playGameSound("death1.wav");
}

void Hero::warnPowerUpEnding() {
    auto ending = [](float t) { return t > 0 && t < 3; };
    if (!ending(superSpeedTime) && !ending(shieldTime) && !ending(enemyGlueTime)) return;
    const Timer& blink = gameTimers[BLINK_TIMER];
    if (blink.remaining >= 0.25f * blink.period || !options.soundOn) return;
    if (soundBank.isPlaying("finishbonus.wav")) return;
    playGameSound("finishbonus.wav");
}
