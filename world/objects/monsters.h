// The maze monsters: they walk from cell centre to cell centre along a path
// found by a breadth-first search toward a target near the hero, kill him on
// contact, and some kinds shoot along the corridor they face. The boss and
// the rolling bomb derive from Monster (boss_and_rolling_bomb.h).
#pragma once

#include <cstdint>
#include <string>

#include "world/level_format.h"
#include "world/objects/game_object.h"
#include "world/objects/monster_path_search.h"

// Regular monster kinds 0..6 have a row in every table; cell codes 87..89
// (kinds 7..9) are made as kind 6.
constexpr int MONSTER_KINDS = 7;
constexpr int32_t ROLLING_BOMB_KIND = 100;

class Monster : public MeshObject {
  public:
    static constexpr int RELOAD_TIMER = 0; // until the next shot
    static constexpr int STUN_TIMER = 1;   // 0.1 s after a hero bullet hit: no step
    static constexpr int GLUED_TIMER = 2;  // 10 s after a glue bullet hit: speed 10

    int32_t kind = 0; // 0..6; ROLLING_BOMB_KIND for rolling bombs
    int32_t listIndex = 0;
    int32_t maxHitPoints = 0;
    int32_t hitPoints = 0;
    int32_t row = 0;
    int32_t column = 0;
    float rowOffset = 0;
    float columnOffset = 0;
    float currentSpeed = 0;
    uint8_t canShoot = 0;
    Vec3 waypoint;     // centre of the path cell walked to
    Vec3 nextWaypoint; // centre of the one after it
    // Search state (monster_path_search.cpp).
    uint8_t marks[GRID_SIZE * GRID_SIZE] = {}; // 0 unvisited, 1 start, k + 1 ring k
    PathCell path[PATH_CAPACITY];              // entry 0 the goal, the last the start
    int32_t pathLength = 0;                    // the cell walked to is pathLength - 1
    int32_t approachSide = 1;                  // 1..4
    float replanTimer = 0;
    int32_t targetRow = 0;
    int32_t targetColumn = 0;
    uint8_t isBoss = 0;
    float contactRadius = 8; // on the ground, under which the hero dies
    float shotReload = 0;
    int32_t shotRarity = 1; // a shot chance succeeds with probability 2 / shotRarity
    // Set by the hero bullet that bursts the monster, so that a second bullet
    // in the same frame scores nothing more; cleared by reset.
    uint8_t burstScored = 0;

    virtual void create(int32_t kind);
    void update(float dt) override;
    virtual void reset();
    void tryShoot();
    void fire();

    virtual void findPath(int32_t targetRow, int32_t targetColumn);
    void followPath(float dt);
    virtual void chooseTarget();
    void avoidMonsters(float dt);

  protected:
    // The cell, its offsets, from the position.
    void updateCell();
    // The last steps of addModel: its shade, the spawn point where it stands,
    // its own cell as the target before the first choice, and reset.
    void settleAtSpawn(float shadeSize);
    // Path search over the grid; with needFreeArea a neighbour is free only
    // when its whole 3 x 3 area is (the boss's search).
    void searchPath(int32_t targetRow, int32_t targetColumn, bool needFreeArea);
    // chooseTarget, findPath; toward the hero's cell when that found no way.
    void planPath();
    // Step toward the waypoint and turn toward it (update step 7).
    void walkToWaypoint(float dt);
    // Height, the shade under the monster, and the MeshObject update.
    void finishUpdate(float dt, float height);
};

// The model file of a regular monster kind ("monster1.mdl" for kind 0).
std::string monsterModelName(int32_t kind);
// Ground distance (x and z only).
float groundDistance(const Vec3& a, const Vec3& b);
