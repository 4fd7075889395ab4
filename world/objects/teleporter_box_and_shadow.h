// Teleporters that send the hero to their partner while the camera flies
// after him, explosive boxes, and the flat shadow under a block.
#pragma once

#include <cstdint>
#include <string>

#include "world/objects/game_object.h"

class Teleporter : public LevelObject {
  public:
    Teleporter* partner = nullptr; // set by the factory; none for an unpaired one
    uint8_t armed = 1;             // cleared on arrival, set again beyond 6 units
    float glowSize = 1.5f;
    float glowDir = 1;

    void update(float dt) override;
    virtual void create(const std::string& modelName, int32_t code, int32_t row, int32_t column);
    // An unpaired teleporter sends nobody.
    void teleportHero();
};

class ExplosiveBox : public LevelObject {
  public:
    static constexpr int FUSE_TIMER = 0;

    void update(float dt) override;
    void addModel(const std::string& fileName) override;
    // Sets the fuse, unless it burns already: the box blows about a second
    // later, when it was first lit. Bullets that burst a box and blasts
    // nearby light it.
    void lightFuse();
    // While the fuse burns the box blinks as a protected hero does.
    bool fuseBurns() const;
    // Flames over the 5 x 5 cells round the box, with the sound of a burst
    // block: blocks there go, boxes there light their fuses, monsters lose 10
    // hit points, the hero dies; then the box leaves play and its cell is free.
    void blast();
};

// The flat shadow under a block model, chosen by its mesh name; nothing for
// a name the table does not hold or a model without a mesh.
void addBlockShadow(LevelObject& block);
