// The player's object: steered by the arrow keys along the cell lines,
// firing with the space bar, carrying the power-ups the bonuses grant, and
// the one death rule that every harm uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "world/objects/game_object.h"

class Hero : public MeshObject {
  public:
    static constexpr int RELOAD_TIMER = 0;  // until the next shot may be fired
    static constexpr int RESPAWN_TIMER = 1; // 6 s after a death: hidden above 3 s
    static constexpr int GLUED_TIMER = 2;   // 10 s after a glue bullet hit

    int32_t row = 0;
    int32_t column = 0;
    float rowOffset = 0;    // along world x from the cell's centre line
    float columnOffset = 0; // along world z
    float currentSpeed = 0; // units per second of this frame's step
    uint8_t flyingIn = 0;   // set by a teleporter while the camera flies
    float doubleBullet = 0;
    float quadBullet = 0;
    float superShot = 0;
    float superSpeedTime = 0;
    float shieldTime = 0;
    float enemyGlueTime = 0; // the glue bonus that slows every monster

    // Builds the hero on the cell it was placed on.
    void addModel(const std::string& fileName) override;
    void update(float dt) override;
    void fire();
    void checkMonsterContact(float dt);
    void die();
    void warnPowerUpEnding();

    // The respawn countdown has run out.
    bool isRespawnOver() const { return timers[RESPAWN_TIMER].remaining <= 0; }

  private:
    void step(float dt);
    void face();
};

// The one hero, element 0 of world.heroes.
Hero& theHero();

// The flat shade of half width `size` that lies under the hero, a monster or the boss.
std::unique_ptr<Billboard> makeShade(float size);

// Play goes on: the level is not complete, the clock is not at 0 and lives
// are left. Steps, shots and deaths happen only then.
bool isLevelRunning();
