// The root of every thing placed in a level: its frame, the meshes, models
// and sprites that show it, its own timers and the cell code it was made
// from. Owners hold objects by unique pointer and destroy them through
// GameObject; destruction runs only the base's release.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/object_frame.h"
#include "base/types.h"
#include "gfx/billboard.h"
#include "gfx/mesh.h"
#include "gfx/model.h"

using SpriteList = std::vector<std::unique_ptr<Billboard>>;

class GameObject {
  public:
    GameObject() = default;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // releaseModels, then releaseSpritesAndMeshes (the base's, whatever the class).
    virtual ~GameObject();

    ObjectFrame frame; // frame.visible and frame.active are the object's flags
    std::vector<Mesh> meshes;
    SpriteList effectSprites;
    SpriteList overlaySprites;
    SpriteList shadowSprites;
    std::vector<std::unique_ptr<Model>> models;
    std::vector<Timer> timers;
    int32_t cellCode = 0;

    // The object's flags, kept in its frame.
    bool isVisible() const { return frame.visible != 0; }
    bool isActive() const { return frame.active != 0; }

    virtual void createSprites() {}
    virtual void show();
    virtual void restore();
    virtual void update(float dt);
    virtual void tickTimers(float dt);
    virtual void updateEffectSprites(float dt);
    virtual void updateOverlaySprites(float dt);
    virtual void updateShadowSprites(float dt);
    virtual void render(IDirect3DDevice8* device);
    virtual void renderSprites(const ObjectFrame& viewer, IDirect3DDevice8* device);
    virtual void renderEffectSprites(const ObjectFrame& viewer, IDirect3DDevice8* device);
    virtual void renderOverlaySprites(const ObjectFrame& viewer, IDirect3DDevice8* device);
    virtual void renderShadowSprites(const ObjectFrame& viewer, IDirect3DDevice8* device);
    virtual void releaseSpritesAndMeshes();
    virtual void releaseModels();
};

class MeshObject : public GameObject {
  public:
    Vec3 spawnPoint; // monsters return here; tally models keep their place here

    // The GameObject update, then the frame into the first model and first mesh.
    void update(float dt) override;
    // A name ending in x or X becomes a mesh (parked far away until the first
    // update); any other name, empty included, a model at the origin.
    virtual void addModel(const std::string& fileName);
    // The frame into the first mesh, when there is one.
    virtual void syncMesh();
};

class LevelObject : public MeshObject {
  public:
    int32_t kind = 0; // see LevelObjectKind
    int32_t row = 0;
    int32_t column = 0;
    float life = 0;

    // The MeshObject one, then kind 2 (plain model) and life 2.
    void addModel(const std::string& fileName) override;
};

// LevelObject::kind values.
enum LevelObjectKind : int32_t {
    KIND_PLAIN_MODEL = 2,
    KIND_EXPLOSIVE_BOX = 4,
    KIND_TELEPORTER = 5,
    KIND_ELECTRO_BLOCK = 6,
    KIND_ELECTRIC_TRAP = 7,
    KIND_THORNS = 8,
    KIND_GUN = 9, // Gun and GlueGun
    KIND_PROPELLER = 10,
    KIND_DOORS = 11,
    KIND_LIGHTNING_BALL = 12,
    KIND_HORIZONTAL_THORNS = 13,
};

// Walks a sprite list by index: animates each one and drops those whose
// animation left them inactive; none is skipped.
void animateSprites(SpriteList& sprites, float dt);
// Draws each sprite the way its flags ask (shaded, facing the camera, oriented).
void drawSprites(const SpriteList& sprites, const ObjectFrame& viewer, IDirect3DDevice8* device);
