#include "world/objects/teleporter_box_and_shadow.h"

#include <strings.h>

#include "audio/sound_bank.h"
#include "base/game_state.h"
#include "base/helpers.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/cycle_traps.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

using namespace level_format;

// ---- Teleporter ------------------------------------------------------------

void Teleporter::create(const std::string& modelName, int32_t code, int32_t row_, int32_t column_) {
    MeshObject::addModel(modelName);
    cellCode = code;
    row = row_;
    column = column_;
    partner = nullptr;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_TELEPORTER;
    armed = 1;
    glowSize = 1.5f;
    glowDir = 1;
    struct Glow {
        const char* image;
        Vec3 offset;
    };
    const Glow glows[] = {{"glow1_blue", {3.5f, 13, 3.5f}},
                          {"glow1_blue", {-3.5f, 13, -3.5f}},
                          {"glow1_red", {-3.5f, 13, 3.5f}},
                          {"glow1_red", {3.5f, 13, -3.5f}}};
    for (const Glow& glow : glows) {
        BillboardDesc look = additiveLook(glow.image, frame.position + glow.offset, 1.5f, 1, 0.05f);
        look.repeats = 10000;
        effectSprites.push_back(std::make_unique<Billboard>(look));
    }
}

// Distance is measured on the ground, with both heights zeroed. Disarming the partner keeps the
// hero, who lands at distance 0 from it, from being sent straight back; it arms again once he is
// more than 6 units away. Between 4 and 6 units nothing changes, so small steps at the rim do not
// flip the state.
void Teleporter::teleportHero() {
    if (world.heroes.empty()) return;
    Hero& hero = *world.heroes.front();
    Vec3 from = hero.frame.position, at = frame.position;
    from.y = at.y = 0;
    const float d = distance(from, at);
    if (d < 4.0f && armed && partner) {
        hero.flyingIn = 1;
        world.cameraGoal = partner->frame.position + Vec3(0, 120, -30);
        hero.frame.position.x = partner->frame.position.x;
        hero.frame.position.z = partner->frame.position.z;
        partner->armed = 0;
    }
    if (d > 6.0f) armed = 1;
}

void Teleporter::update(float dt) {
    for (auto& glow : effectSprites)
        glow->width = glow->height = glowSize;
    // The size runs between about 1.5 and 3.0 at half a unit per second, so each way takes about 3
    // s.
    glowSize += dt * glowDir * 0.5f;
    if (glowSize > 3.0f) glowDir = -1;
    if (glowSize < 1.5f) glowDir = 1;
    teleportHero();
    MeshObject::update(dt);
}

// ---- Explosive box -----------------------------------------------------------

void ExplosiveBox::addModel(const std::string& fileName) {
    MeshObject::addModel(fileName);
    life = 2.0f;
    kind = KIND_EXPLOSIVE_BOX;
    timers.assign(1, Timer{});
}

void ExplosiveBox::lightFuse() {
    if (!timers.empty() && !fuseBurns()) timers[FUSE_TIMER].set(101.0f, 0);
}

bool ExplosiveBox::fuseBurns() const {
    return !timers.empty() && timers[FUSE_TIMER].remaining > 0;
}

void ExplosiveBox::update(float dt) {
    if (isActive() && !timers.empty()) {
        const float fuse = timers[FUSE_TIMER].remaining;
        if (fuse > 90.0f && fuse < 100.0f) blast();
        frame.visible = !(fuseBurns() && blinkHides());
    }
    MeshObject::update(dt);
}

void ExplosiveBox::blast() {
    playGameSound("explodeblock.wav");
    for (int32_t r = row - 2; r <= row + 2; ++r)
        for (int32_t c = column - 2; c <= column + 2; ++c) {
            if (!world.isInGrid(r, c)) continue;
            EffectHolder& holder = addEffectHolder();
            BillboardDesc blast = additiveLook("blow00", world.cellToWorld(r, c), 9, 15, 0.03f);
            blast.extension = "jpg";
            blast.colour = {200, 200, 200, 200};
            blast.colourRate = {-300, -300, -300, -300};
            holder.effectSprites.push_back(std::make_unique<Billboard>(blast));
            int32_t& cell = world.cellCodes[r][c];
            if (cell == code::BLOCK) {
                const int32_t block = world.blockIndexAt(r, c);
                if (block != NO_INDEX)
                    world.blockModels[static_cast<size_t>(block)]->frame.active = 0;
                cell = code::FREE;
            }
            if (cell == code::BOX && !(r == row && c == column)) {
                const int32_t index = world.levelObjectIndexAt(r, c);
                if (index != NO_INDEX) {
                    LevelObject* other = world.levelObjects[static_cast<size_t>(index)];
                    if (auto* box = dynamic_cast<ExplosiveBox*>(other)) box->lightFuse();
                }
            }
            for (Monster* monster : world.monsters)
                if (monster->isActive() && monster->row == r && monster->column == c)
                    monster->hitPoints -= 10;
            if (!world.heroes.empty()) {
                Hero& hero = *world.heroes.front();
                if (hero.row == r && hero.column == c && heroCanBeKilled()) hero.die();
            }
        }
    frame.active = 0;
    if (world.isInGrid(row, column)) world.cellCodes[row][column] = code::FREE;
}

// ---- Block shadow ---------------------------------------------------------------

namespace {

struct ShadowRow {
    const char* prefix; // the names are prefix1.x .. prefix5.x
    const char* image;
    float alpha;
};

constexpr ShadowRow SHADOW_ROWS[] = {
    {"Block1_", "block1_shadow", 200}, {"Block2_", "block2_shadow", 220},
    {"Block3_", "block3_shadow", 220}, {"Block4_", "block3_shadow", 220},
    {"Block5_", "block3_shadow", 220}, {"stone1_", "block4_shadow", 220},
};

bool rowHolds(const ShadowRow& row, const std::string& meshName) {
    for (int i = 1; i <= 5; ++i) {
        const std::string name = std::string(row.prefix) + std::to_string(i) + ".x";
        if (strcasecmp(name.c_str(), meshName.c_str()) == 0) return true;
    }
    return false;
}

} // namespace

void addBlockShadow(LevelObject& block) {
    if (block.meshes.empty()) return;
    const std::string& name = block.meshes.front().name;
    // The prefixes all differ, so one call adds at most one shadow.
    for (const ShadowRow& row : SHADOW_ROWS) {
        if (!rowHolds(row, name)) continue;
        block.shadowSprites.push_back(std::make_unique<Billboard>(BillboardDesc{
            .image = row.image,
            .offset = block.frame.position + Vec3(-1.5f, 1.0f, -1.5f),
            .width = 7.0f,
            .height = 7.0f,
            .colour = {255, 255, 255, row.alpha},
            .repeats = 10000,
            .depthTest = 1,
        }));
    }
    if (block.shadowSprites.empty()) return;
    Billboard& shadow = *block.shadowSprites.back();
    shadow.facesCamera = 0;
    const Vec3 forward = shadow.frame.forward;
    shadow.frame.turnToward(forward, shadow.frame.position + Vec3(0, 1, 0));
}
