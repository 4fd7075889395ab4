// Pick-ups that the world drops on free cells, and the short-lived objects
// that carry nothing but animated billboards: holders for explosions and
// glows, the burst that brings a killed monster back, stars, sparkles and
// the rising glow where a bonus was taken.
#pragma once

#include <cstdint>

#include "world/objects/game_object.h"

enum BonusKind : int32_t {
    BONUS_SUPER_SPEED = 1,
    BONUS_DOUBLE_BULLET = 2,
    BONUS_QUAD_BULLET = 3,
    BONUS_POINTS = 4,
    BONUS_LIFE = 5,
    BONUS_SHIELD = 6,
    BONUS_GLUE = 7,
    BONUS_CLOCK = 8,
    BONUS_LIGHTNING = 9,
    BONUS_SUPER_SHOOT = 10,
};

class Bonus : public MeshObject {
  public:
    int32_t kind = BONUS_SUPER_SPEED;
    int32_t row = 0;
    int32_t column = 0;
    float pulseDir = 1; // +1 growing, -1 shrinking

    static constexpr int lifeTimer = 0; // 60 s on the floor

    void create(int32_t row, int32_t column, int32_t kind);
    void update(float dt) override;
    void pickUp();
};

// Holds billboards made by others; leaves play once they have all ended.
class EffectHolder : public MeshObject {
  public:
    void update(float dt) override;
};

// Bursts at a killed monster's start cell; brings the monster back near its end.
class RespawnExplosion : public MeshObject {
  public:
    static constexpr int durationTimer = 0;
    static constexpr int burstTimer = 1;

    int32_t monsterIndex = 0; // in world.monsters
    uint8_t pending = 0;      // the monster is still to be brought back
    float burstPace = -1;

    void create(int32_t monsterIndex, const Vec3& position, float duration);
    void update(float dt) override;
};

// Ten stars thrown up where a teleport fly ends.
class StarEffect : public MeshObject {
  public:
    void createSprites() override;
    void update(float dt) override;
};

// Twenty sparkles of a monster kind's colour, flying out and slowing down.
class SparkleEffect : public MeshObject {
  public:
    void create(int32_t colourIndex);
    void update(float dt) override;
};

// A glow that climbs where a bonus was taken, dropping sinking glows.
class GlowEffect : public MeshObject {
  public:
    void createSprites() override;
    void update(float dt) override;
};

// A new EffectHolder appended to world.effects and shown.
EffectHolder& addEffectHolder();

// The look of flashes, sparks and glows: added onto what is behind, the image
// drawn as it is.
BillboardDesc additiveLook(const std::string& image, const Vec3& at, float halfSize,
                           int32_t frameCount, float frameTime);

// A sprite in the image's own colour that fades out at alphaRate per second.
BillboardDesc fadingLook(const std::string& image, const Vec3& at, float halfSize, float alphaRate,
                         float frameTime);
