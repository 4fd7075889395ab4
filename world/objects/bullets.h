// Every shot in flight: hero bullets, enemy bullets and glue bullets. A
// bullet flies straight along its forward axis until it hits something.
#pragma once

#include <cstdint>
#include <string>

#include "world/objects/game_object.h"

enum BulletType : int32_t {
    HERO_BULLET = 1,  // 70 units per second
    ENEMY_BULLET = 2, // 50
    GLUE_BULLET = 3,  // 50
};

class Bullet : public MeshObject {
  public:
    int32_t row = 0;
    int32_t column = 0;
    float rowOffset = 0;
    float columnOffset = 0;
    int32_t type = HERO_BULLET;

    virtual void create(int32_t type);
    void update(float dt) override;
    void checkHits(float dt);

  private:
    void hitMonsters();
    void hitHero();
    void glueTargets();
    void hitWall();
    void burstCell();
};

// A hit flash ("me_", "enemy_me_", "glue_me_") of 16 frames at a point.
void showHitFlash(const std::string& image, const Vec3& position);
