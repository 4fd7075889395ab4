#include "world/objects/boss_and_rolling_bomb.h"

#include <cmath>
#include <memory>

#include "base/helpers.h"
#include "world/objects/hero.h"
#include "world/world.h"

namespace {

constexpr float BOSS_SPEED = 22;
constexpr float BOSS_HEIGHT = 10;
constexpr float BOMB_HEIGHT = 5;
constexpr int32_t BOMB_HIT_POINTS = 10000;
// Touching a rolling bomb costs a life, as touching a monster does.
constexpr float BOMB_CONTACT_RADIUS = 8;

} // namespace

// ---- Boss ------------------------------------------------------------------

void Bomber::addModel(const std::string& fileName) {
    MeshObject::addModel(fileName);
    models.front()->scale = {0.12f, 0.12f, 0.12f};
    // The boss has no kind of its own; it keeps out of the kill tally by isBoss.
    kind = 0;
    contactRadius = 14;
    isBoss = 1;
    maxHitPoints = 50;
    currentSpeed = BOSS_SPEED;
    // Gives 18 to 22.99, as randomInt leaves out its upper bound.
    frame.cruiseSpeed = 18 + 0.01f * randomInt(0, 500);
    displayedLife = 0;
    settleAtSpawn(10);
}

void Bomber::reset() {
    Monster::reset();
    pathLength = 0;
    // With no path and the timer at 0, update plans anew as soon as the boss is at its waypoint.
    forcedReplanTimer = 0;
}

void Bomber::chooseTarget() {
    const Hero& hero = theHero();
    const int hr = hero.row, hc = hero.column;
    targetRow = hr;
    targetColumn = hc;
    // The hero can stand where the boss does not fit. Then a random fitting cell among the
    // neighbours is taken, or the hero's own cell if there is none.
    if (world.isAreaFree(hr, hc)) return;
    PathCell candidates[9];
    int count = 0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (world.isAreaFree(hr + i, hc + j))
                candidates[count++] = {uint8_t(hr + i), uint8_t(hc + j)};
    if (count == 0) return;
    const PathCell& pick = candidates[randomInt(0, count)];
    targetRow = pick.row;
    targetColumn = pick.column;
}

void Bomber::findPath(int32_t goalRow, int32_t goalColumn) {
    searchPath(goalRow, goalColumn, true);
}

void Bomber::update(float dt) {
    if (!isActive()) return;
    frame.turnToward(frame.up, frame.position + Vec3(0.01f, 1.0f, 0.01f));
    updateCell();
    replanTimer += dt;
    forcedReplanTimer -= dt;

    // Plans only within one step of the waypoint, 0.44 units at speed 22 and dt 0.02, so the boss
    // does not leave its line between cells. It then needs a used-up path or a second since the
    // last plan.
    if (groundDistance(waypoint, frame.position) <= currentSpeed * dt &&
        ((pathLength <= 1 && replanTimer > 0.02f) || forcedReplanTimer <= 0)) {
        forcedReplanTimer = 1.0f;
        replanTimer = 0;
        planPath();
    }
    followPath(dt);
    walkToWaypoint(dt);

    // While dots remain, a bullet's damage is undone each frame. Afterwards the bar fills at 30
    // per second, about 1.7 s for 50 points, and later drains at 10 per second; fmin and fmax stop
    // it at the real value.
    if (world.dotsLeft != 0) {
        hitPoints = maxHitPoints;
    } else if (displayedLife < hitPoints) {
        displayedLife = std::fmin(displayedLife + 30 * dt, float(hitPoints));
    } else if (displayedLife > hitPoints) {
        displayedLife = std::fmax(displayedLife - 10 * dt, float(hitPoints));
    }
    if (hitPoints <= 0) frame.active = 0;
    finishUpdate(dt, BOSS_HEIGHT);
}

// ---- Rolling bomb ----------------------------------------------------------

void MonsterBomb::createOnCell(const std::string& fileName, int32_t code, int32_t cellRow,
                               int32_t cellColumn) {
    MeshObject::addModel(fileName);
    models.front()->scale = {0.12f, 0.12f, 0.12f};
    cellCode = code;
    maxHitPoints = hitPoints = BOMB_HIT_POINTS;
    currentSpeed = 25;
    frame.cruiseSpeed = 10 + 0.01f * randomInt(0, 500);
    rollDirection = {1, 0, 0};
    row = cellRow;
    column = cellColumn;
    frame.position = world.cellToWorld(row, column);
    // Its own code would otherwise count as a wall when the bomb rolls back over its start cell.
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = 0;
    // Draws the first direction; it needs row and column to be set.
    turnAtWall();
    kind = ROLLING_BOMB_KIND;
    if (code == level_format::code::BOMB_B) {
        // This variant rolls at 15 to 19.99, the other at 10 to 14.99.
        frame.cruiseSpeed = 15 + 0.01f * randomInt(0, 500);
        models.front()->selectSkinFamily(1);
    }
    timers.resize(5);
    // Fields the other monsters have: a bomb is no boss, never shoots, and kills on contact.
    isBoss = 0;
    canShoot = 0;
    contactRadius = BOMB_CONTACT_RADIUS;
    // Finds its own place in the list, so the bomb must already be in world.monsters.
    for (size_t i = 0; i < world.monsters.size(); ++i)
        if (world.monsters[i] == this) listIndex = int32_t(i);
    waypoint = nextWaypoint = frame.position;
}

void MonsterBomb::update(float dt) {
    updateCell();
    // Refilled each frame, so bullets do not wear it down.
    hitPoints = BOMB_HIT_POINTS;
    frame.turnToward(frame.up, frame.position + Vec3(0, 1, 0));
    frame.turnToward(frame.forward, frame.position + rollDirection);
    currentSpeed = theHero().enemyGlueTime > 0 ? 5 : frame.cruiseSpeed;
    if (isLevelRunning()) frame.position += rollDirection * (dt * currentSpeed);
    waypoint = world.cellToWorld(row, column);
    // Rows run along x and columns along z, as in turnAtWall.
    nextWaypoint = world.cellToWorld(row + int(rollDirection.x), column + int(rollDirection.z));

    int aheadRow, aheadColumn;
    float ignoredRow, ignoredColumn;
    // Looks 5 units ahead, half of the 10-unit cell, so a blocked cell is noticed about when the
    // bomb reaches its own cell's centre and the snap there is small.
    world.worldToCell(frame.position + rollDirection * 5, aheadRow, aheadColumn, ignoredRow,
                      ignoredColumn);
    if (world.codeAt(aheadRow, aheadColumn) != 0) turnAtWall();
    frame.position.y = BOMB_HEIGHT;
    MeshObject::update(dt);
}

void MonsterBomb::turnAtWall() {
    frame.position = world.cellToWorld(row, column);
    Vec3 open[4];
    int count = 0;
    // The side it came from counts too, so in a dead end the bomb rolls back.
    if (world.codeAt(row - 1, column) == 0) open[count++] = {-1, 0, 0};
    if (world.codeAt(row + 1, column) == 0) open[count++] = {1, 0, 0};
    if (world.codeAt(row, column - 1) == 0) open[count++] = {0, 0, -1};
    if (world.codeAt(row, column + 1) == 0) open[count++] = {0, 0, 1};
    // Boxed in: the bomb keeps its direction and stays on its cell's centre.
    if (count == 0) return;
    rollDirection = open[randomInt(0, count)];
}
