// Cannons that fire along the corridor in front of them: the Gun fires enemy
// bullets, the GlueGun glue bullets. One code of each turns now and then
// toward another open neighbour. A life bar shows for 2 s after each hit.
#pragma once

#include <cstdint>

#include "world/objects/game_object.h"

class Gun : public LevelObject {
  public:
    static constexpr int BARREL_MESH = 0, POST_MESH = 1, BASE_MESH = 2;
    static constexpr const char* BAR_FRAME_IMAGE = "gunlifebar_ramka.tga";
    static constexpr const char* BAR_IMAGE = "gunlifebar.tga";

    float maxLife = 3.0f;
    uint8_t rotating = 0;
    uint8_t turning = 0;
    Vec3 facing{1, 0, 0}; // the frame's forward axis; shots leave along -facing
    Vec3 targetFacing{1, 0, 0};
    float reloadTime = 0;
    int32_t fireChance = 0; // fires when randomInt(0, fireChance) gives 0; below 1 never
    float barAlpha = 0;
    float barTimer = 0;
    float lastLife = 0;
    float shownLife = 0;

    void update(float dt) override;
    void renderSprites(const ObjectFrame& viewer, IDirect3DDevice8* device) override;
    virtual void updateLifeBar(float dt);
    virtual void turn(float dt);
    virtual void chooseDirection();
    virtual void fire();
    virtual void create(int32_t code, int32_t row, int32_t column);

    // The life-bar billboards, found by their images; null when missing.
    Billboard* barFrame() const;
    Billboard* bar() const;

  protected:
    // What both kinds share; `parts` are the barrel, post and base meshes.
    void build(const char* const (&parts)[3], float startLife, int32_t rotatingCode,
               int32_t firstFixedCode, int32_t code, int32_t row, int32_t column);
    // A new bullet of that type from the muzzle, along -forward.
    void shoot(int32_t bulletType);
};

class GlueGun : public Gun {
  public:
    void fire() override;
    void create(int32_t code, int32_t row, int32_t column) override;
};
