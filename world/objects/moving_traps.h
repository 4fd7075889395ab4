// Traps that travel along a corridor and turn back at its ends: the electric
// trap (it may also stand still) and the lightning ball with its two trails.
#pragma once

#include <cstdint>
#include <string>

#include "world/objects/game_object.h"

class ElectricTrap : public LevelObject {
  public:
    Vec3 travelDir; // (0, 0, 0) for a still trap; negated at each turn

    void update(float dt) override;
    virtual void create(const std::string& modelName, int32_t code, int32_t row, int32_t column);
    void move(float dt);
    void checkHeroContact();
    // The discharge billboard; null when missing.
    Billboard* discharge() const;
};

class LightningBall : public LevelObject {
  public:
    Vec3 travelDir;
    Vec3 endA; // past the first blocking cell ahead of the start cell
    Vec3 endB; // past the first blocking cell behind it
    float pulseDir = 1;

    void update(float dt) override;
    virtual void create(int32_t code, int32_t row, int32_t column);
    // Once, after the whole level is built. A run that reaches the grid's edge
    // ends there, as at a wall just beyond the last cell.
    void findEnds();
    void move(float dt);
    void checkHeroContact();
    void stretchTrails();
};
