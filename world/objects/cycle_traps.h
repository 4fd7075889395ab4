// The fixed traps that kill by a repeating cycle: floor thorns, the
// propeller, doors and sliding thorns; and the one kill rule every trap uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/objects/game_object.h"

// A tuning value chosen by difficulty: entry `base` for difficulty 1 (and
// any other value), base + 1 .. base + 3 for difficulty 2 .. 4.
float tuningByDifficulty(int base);

// Timer 0 as the only timer, set to (period, 10000). A random start phase
// puts the remaining time at randomInt(0, trunc(period x 100)) x 0.01 (0
// when that range is empty).
void setCycleTimer(LevelObject& trap, float period, bool randomStart);

// The hero may be killed now: play goes on, his respawn protection has run
// out and he has no shield.
bool heroCanBeKilled();

// The trap kill rule: when the trap is in its dangerous phase, the hero can
// be killed and he stands within `radius` of the centre of the trap's cell
// (row, column), at most one row and one column from it, he dies. True when
// he died.
bool applyTrapKillRule(int32_t row, int32_t column, float radius, bool dangerous);

class Thorns : public LevelObject {
  public:
    static constexpr int THORNS_MESH = 0, BASE_MESH = 1;

    void update(float dt) override;
    // Chooses its meshes by code; the model name is not used. The thorns
    // start sunk, so that they are not deadly before their first rise.
    virtual void create(const std::string& modelName, int32_t code, int32_t row, int32_t column);
    void animate(float dt);
    void checkHeroContact();
};

class Propeller : public LevelObject {
  public:
    static constexpr int BLADE_MESH = 0, POST_MESH = 1;

    std::vector<Vec3> bladeCells; // (row, 0, column), in kill-sector order

    void update(float dt) override;
    virtual void create(int32_t code, int32_t row, int32_t column);
    // 2 pi x r / p of the cycle: from 2 pi down to 0 (0 without a period).
    float bladeAngle() const;
    void checkHeroContact();
};

class Doors : public LevelObject {
  public:
    void update(float dt) override;
    // Both leaves from the model name.
    virtual void create(const std::string& modelName, int32_t code, int32_t row, int32_t column);
    // Kills in the last part of the closing and walls the cell in while shut.
    void checkClosing();
    // Each leaf's offset from the centre in this phase of the cycle.
    float leafOffset() const;
};

class HorizontalThorns : public LevelObject {
  public:
    static constexpr int LEFT_MESH = 0, RIGHT_MESH = 1, BASE_MESH = 2;

    void update(float dt) override;
    // Chooses its meshes by code; the model name is not used.
    virtual void create(const std::string& modelName, int32_t code, int32_t row, int32_t column);
    // The same kill test and cell blocking as the doors.
    void checkClosing();
    float barOffset() const;
};
