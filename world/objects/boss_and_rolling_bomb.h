// The boss of the final level, which needs a free 3 x 3 area around every
// cell it walks on and cannot be hurt while dots remain, and the rolling
// bomb, which rolls along rows and columns and turns at walls.
#pragma once

#include <cstdint>
#include <string>

#include "world/objects/monsters.h"

class Bomber : public Monster {
  public:
    float displayedLife = 0;     // what the boss life bar shows
    float forcedReplanTimer = 0; // re-plans at the next cell centre at 0 or below

    // Builds the boss on the cell it was placed on.
    void addModel(const std::string& fileName) override;
    void update(float dt) override;
    void reset() override;
    void findPath(int32_t targetRow, int32_t targetColumn) override;
    void chooseTarget() override;
};

class MonsterBomb : public Monster {
  public:
    Vec3 rollDirection{1, 0, 0}; // one of +-x, +-z

    void createOnCell(const std::string& fileName, int32_t cellCode, int32_t row, int32_t column);
    void update(float dt) override;
    // Snaps to the cell's centre and rolls on to a random open side.
    void turnAtWall();
};
