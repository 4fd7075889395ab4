#include "world/objects/monsters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "base/game_state.h"
#include "base/helpers.h"
#include "data/options.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/bullets.h"
#include "world/objects/hero.h"
#include "world/world.h"

namespace {

using namespace level_format::tuning;

constexpr float MONSTER_HEIGHT = 5;
constexpr float SHADE_HEIGHT = 1;
constexpr float TURN_RATE = 10;               // radians per second
constexpr float HERO_DEATH_STILL_TIME = 2.5f; // monsters stand while the hero's respawn exceeds it
constexpr float MAX_SHOT_RARITY = 1e9f;       // within int32, where randomInt draws

// By model "monster1.mdl" .. "monster6.mdl".
constexpr int32_t HIT_POINTS_BY_MODEL[6] = {1, 2, 2, 3, 1, 5};
// The tuning entry of each kind's shot rarity.
constexpr int RARITY_ENTRY_BY_KIND[MONSTER_KINDS] = {10, 10, 11, 12, 13, 14, 15};

// The model number 1..6 of a kind 0..6.
int modelNumber(int32_t kind) {
    return kind == 0 ? 1 : kind;
}

} // namespace

std::string monsterModelName(int32_t kind) {
    char name[32];
    std::snprintf(name, sizeof name, "monster%d.mdl", modelNumber(kind));
    return name;
}

float groundDistance(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void Monster::create(int32_t requestedKind) {
    // Kinds 7..9 have no row in the tables: they are made as kind 6.
    int32_t k = std::clamp(requestedKind, 0, MONSTER_KINDS - 1);
    std::string modelName = monsterModelName(k);
    MeshObject::addModel(modelName);
    models.front()->scale = {0.12f, 0.12f, 0.12f};

    maxHitPoints = 1;
    currentSpeed = 25;
    isBoss = 0;
    contactRadius = 8;
    kind = k;
    frame.cruiseSpeed = 20 + 0.01f * randomInt(0, 500);
    if (kind == 1) models.front()->selectSkinFamily(1);

    const int model = modelNumber(kind);
    frame.cruiseSpeed = world.speedTable[MONSTER_SPEED + model - 1];
    const int difficulty = options.difficulty;
    if (difficulty >= 2 && difficulty <= 4)
        frame.cruiseSpeed *= world.speedTable[MONSTER_SPEED_FACTOR + difficulty - 2];
    maxHitPoints = HIT_POINTS_BY_MODEL[model - 1];

    shotReload = world.speedTable[SHOT_PERIOD];
    float rarity = std::trunc(world.speedTable[RARITY_ENTRY_BY_KIND[kind]]);
    if (difficulty >= 2 && difficulty <= 4)
        rarity -= world.speedTable[SHOT_RARITY_DROP + difficulty - 2];
    shotRarity = int32_t(std::clamp(rarity, 1.0f, MAX_SHOT_RARITY));
    canShoot = kind != 0 && model != 2 && model != 4;

    settleAtSpawn(4);
}

void Monster::settleAtSpawn(float shadeSize) {
    shadowSprites.push_back(makeShade(shadeSize));
    spawnPoint = frame.position;
    // reset sets a timer by index, so the slots must exist before it runs. The own cell becomes
    // the target in case chooseTarget finds no free one.
    timers.resize(3);
    updateCell();
    targetRow = row;
    targetColumn = column;
    reset();
}

void Monster::updateCell() {
    world.worldToCell(frame.position, row, column, rowOffset, columnOffset);
}

void Monster::planPath() {
    // At 75 units from the hero this looks for a free cell up to 2 cells away from it; below 30
    // units it takes the hero's own cell.
    chooseTarget();
    findPath(targetRow, targetColumn);
    if (pathLength <= 1) findPath(theHero().row, theHero().column);
}

void Monster::reset() {
    replanTimer = 1.0f;
    pathLength = 0;
    waypoint = frame.position;
    approachSide = randomInt(0, 4) + 1;
    updateCell();
    planPath();
    timers[RELOAD_TIMER].set(0, 0);
    if (!models.empty()) models.front()->placement.position = frame.position;
    hitPoints = maxHitPoints;
    burstScored = 0;
}

void Monster::update(float dt) {
    if (!isActive()) return;
    frame.turnToward(frame.up, frame.position + Vec3(0.01f, 1.0f, 0.01f));
    currentSpeed = theHero().enemyGlueTime > 0 ? 5 : frame.cruiseSpeed;
    if (timers[GLUED_TIMER].remaining > 0) currentSpeed = 10;
    updateCell();
    replanTimer += dt;

    // A new plan waits until the last waypoint is within one step, so the monster walks its path
    // out even if the hero has moved on. The timer keeps these plans more than 0.02 s apart.
    if (groundDistance(waypoint, frame.position) <= currentSpeed * dt && pathLength <= 1 &&
        replanTimer > 0.02f) {
        replanTimer = 0;
        planPath();
    }
    followPath(dt);
    avoidMonsters(dt);
    walkToWaypoint(dt);

    if (hitPoints <= 0) {
        // Being inactive makes later updates return at the top until the flag is set again. The
        // position goes back before reset, because reset plans from where the monster stands.
        frame.active = 0;
        auto& explosion = *world.monsterEffects.emplace<RespawnExplosion>();
        explosion.show();
        explosion.create(listIndex, spawnPoint, 7.0f);
        frame.position = spawnPoint;
        reset();
    }
    tryShoot();
    finishUpdate(dt, MONSTER_HEIGHT);
}

void Monster::walkToWaypoint(float dt) {
    if (theHero().timers[Hero::RESPAWN_TIMER].remaining >= HERO_DEATH_STILL_TIME) return;
    if (waypoint == frame.position) return;
    Vec3 d = waypoint - frame.position;
    d.y = 0;
    // Right above or below the waypoint there is no way to turn to.
    if (d.x == 0 && d.z == 0) return;
    // No step goes past the waypoint, however fast the monster.
    const float step = std::min(dt * currentSpeed, d.length());
    d.normalize();
    auto mayStep = [&] { return isLevelRunning() && timers[STUN_TIMER].remaining <= 0; };
    if (mayStep()) frame.position.x += d.x * step;
    if (mayStep()) frame.position.z += d.z * step;

    float a = std::fabs(angleBetween(d, frame.forward));
    if (a <= TURN_RATE * dt) {
        frame.turnToward(frame.forward, frame.position + d);
        return;
    }
    const Vec3 yAxis(0, 1, 0);
    frame.rotate(yAxis, TURN_RATE * dt);
    if (angleBetween(d, frame.forward) > a) frame.rotate(yAxis, -2 * TURN_RATE * dt);
}

void Monster::finishUpdate(float dt, float height) {
    frame.position.y = height;
    if (!shadowSprites.empty())
        shadowSprites.front()->frame.position = {frame.position.x, SHADE_HEIGHT, frame.position.z};
    MeshObject::update(dt);
}

void Monster::tryShoot() {
    if (!canShoot || timers[RELOAD_TIMER].remaining > 0 || !isLevelRunning()) return;
    if (!reloadedThisFrame(HALF_SECOND_TIMER)) return;
    if (randomInt(0, shotRarity) > 1) return;
    static const Vec3 AXES[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    bool alongAxis = std::any_of(std::begin(AXES), std::end(AXES), [&](const Vec3& axis) {
        return angleBetween(frame.forward, axis) < 0.01f;
    });
    if (!alongAxis) return;
    timers[RELOAD_TIMER].set(shotReload, 0);
    fire();
}

void Monster::fire() {
    if (!canShoot) return;
    bool glue = kind == 6;
    Bullet& bullet = *world.bullets.emplace();
    bullet.show();
    bullet.create(glue ? GLUE_BULLET : ENEMY_BULLET);
    bullet.frame.position = frame.position + frame.forward * (glue ? 6.0f : 3.0f);
    Vec3 forward = frame.forward;
    forward.y = 0;
    forward.normalize();
    bullet.frame.forward = forward;
    // A tilted forward vector would have changed the height, so it is set again to match the
    // flattened direction.
    bullet.frame.position.y = MONSTER_HEIGHT;
}
