#include "world/objects/bullets.h"

#include <memory>

#include "audio/sound_bank.h"
#include "base/game_state.h"
#include "base/helpers.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/objects/teleporter_box_and_shadow.h"
#include "world/world.h"

namespace {

constexpr float GLUE_TIME = 10;

// A point on the ground, for the hit distances.
Vec3 onGround(Vec3 p) {
    // Works on a copy, so the caller's position keeps its height.
    p.y = 0;
    return p;
}

const char* flashImage(int32_t type) {
    switch (type) {
    case HERO_BULLET:
        return "me_";
    case GLUE_BULLET:
        return "glue_me_";
    default:
        return "enemy_me_";
    }
}

// Cell codes whose objects a hero bullet damages.
bool isDamageableCode(int code) {
    using namespace level_format::code;
    // Guns and glue guns have a run of codes each, so both are tested as ranges.
    return code == BLOCK || code == BOX || (code >= GUN_FIRST && code <= GUN_LAST) ||
           (code >= GLUE_GUN_FIRST && code <= GLUE_GUN_LAST);
}

// The last level object on the cell that bullets burst (a box or a cannon of
// either kind), NO_INDEX when none: a lightning ball or trap passing over the
// cell is never the one hit.
int32_t burstableObjectIndexAt(int32_t row, int32_t column) {
    int32_t found = NO_INDEX;
    for (size_t i = 0; i < world.levelObjects.size(); ++i) {
        const LevelObject& object = *world.levelObjects[i];
        if (object.row == row && object.column == column &&
            (object.kind == KIND_EXPLOSIVE_BOX || object.kind == KIND_GUN))
            found = static_cast<int32_t>(i);
    }
    return found;
}

float drift() {
    // Gives -5 to 4.9 units per second.
    return (randomInt(0, 100) - 50) * 0.1f;
}

} // namespace

void showHitFlash(const std::string& image, const Vec3& position) {
    EffectHolder& holder = addEffectHolder();
    // Sixteen frames of 0.02 s, so the flash lasts about a third of a second.
    BillboardDesc flash = additiveLook(image, position, 4, 16, 0.02f);
    flash.extension = "jpg";
    flash.colour = {255, 255, 255, 55};
    holder.effectSprites.push_back(std::make_unique<Billboard>(flash));
}

void Bullet::create(int32_t bulletType) {
    const char* image = bulletType == HERO_BULLET   ? "bullet"
                        : bulletType == GLUE_BULLET ? "bulletglue"
                                                    : "bullet_enemy";
    // The image starts far outside the level; update moves it onto the bullet.
    auto sprite = std::make_unique<Billboard>(BillboardDesc{
        .image = image,
        .offset = {-10000, 0, -10000},
        .width = bulletType == GLUE_BULLET ? 2.5f : 1.5f,
        .height = 1.5f,
        .frameTime = 0.05f,
        .repeats = 10000,
        .depthTest = 1,
    });
    // The glue image is laid along the flight by update, so it must not turn to the camera.
    if (bulletType == GLUE_BULLET) sprite->facesCamera = 0;
    effectSprites.push_back(std::move(sprite));
    frame.cruiseSpeed = bulletType == HERO_BULLET ? 70.0f : 50.0f;
    // The bullet has to be positioned before create, as its first cell is taken from there.
    world.worldToCell(frame.position, row, column, rowOffset, columnOffset);
    type = bulletType;
}

void Bullet::update(float dt) {
    frame.position += frame.forward * (frame.cruiseSpeed * dt);
    world.worldToCell(frame.position, row, column, rowOffset, columnOffset);
    if (!effectSprites.empty()) {
        ObjectFrame& image = effectSprites.front()->frame;
        image.position = frame.position;
        if (type == GLUE_BULLET) {
            image.turnToward(image.right, frame.position - frame.forward);
            image.turnToward(image.forward, frame.position + Vec3(0, 1, 0));
            image.turnToward(image.right, frame.position - frame.forward);
        }
    }
    checkHits(dt);
    if (type == ENEMY_BULLET) {
        if (reloadedThisFrame(PARTICLE_TIMER)) {
            const Vec3 back = frame.forward * (frame.cruiseSpeed * dt);
            for (const Vec3& at : {frame.position - back, frame.position - back / 2}) {
                BillboardDesc look = fadingLook("bullet_enemy", at, 0.6f, -175, 0.2f);
                look.depthTest = 1;
                auto dot = std::make_unique<Billboard>(look);
                dot->velocity.x = drift();
                dot->velocity.y = drift();
                dot->velocity.z = drift();
                shadowSprites.push_back(std::move(dot));
            }
        }
        for (auto& dot : shadowSprites)
            dot->frame.position += dot->velocity * dt;
    }
    MeshObject::update(dt);
}

void Bullet::checkHits(float /*dt*/) {
    switch (type) {
    case HERO_BULLET:
        hitMonsters();
        break;
    case ENEMY_BULLET:
        hitHero();
        break;
    case GLUE_BULLET:
        glueTargets();
        break;
    default:
        break;
    }
    // Runs even after a target was hit, so one bullet can hit a monster and a wall in the same
    // frame.
    hitWall();
}

void Bullet::hitMonsters() {
    const Vec3 at = onGround(frame.position);
    for (Monster* m : world.monsters) {
        if (!m->isActive()) continue;
        const Vec3 mAt = onGround(m->frame.position);
        // The boss is larger, so it gets a second, wider test with 12 in place of 4.
        bool hit = world.isNear(mAt, at, 1, 4.0f) || (m->isBoss && world.isNear(mAt, at, 2, 12.0f));
        if (!hit) continue;
        // The loop goes on after a hit, so a bullet touching two monsters takes a point from both.
        frame.active = 0;
        m->timers[Monster::STUN_TIMER].set(0.1f, 0);
        m->hitPoints -= 1;
        if (m->hitPoints > 0) {
            showHitFlash("me_", frame.position);
            continue;
        }
        // A monster burst by several bullets in one frame is scored once.
        if (m->burstScored) continue;
        m->burstScored = 1;
        playGameSound("death2.wav");
        // The boss has kind 0 and would be counted as a regular monster without the isBoss test;
        // the range test keeps the index inside killCounts.
        if (!m->isBoss && m->kind >= 0 && m->kind < MONSTER_KINDS) world.killCounts[m->kind] += 1;
        world.score += 20;
        auto sparkle = [](const Vec3& p, int32_t colour) {
            auto& s = *world.particles.emplace<SparkleEffect>();
            s.show();
            // Set before create, which places the sparkles around this position.
            s.frame.position = p;
            s.create(colour);
        };
        sparkle(m->frame.position, m->kind);
        if (m->isBoss) {
            // With the one above, the boss bursts into 21 effects of 20 sparkles, scattered -5 to
            // 4 units around it in random colours.
            for (int i = 0; i < 20; ++i) {
                float dx = float(randomInt(0, 10) - 5);
                float dz = float(randomInt(0, 10) - 5);
                sparkle(m->frame.position + Vec3(dx, 0, dz), randomInt(0, 6));
            }
        }
    }
}

void Bullet::hitHero() {
    Hero& hero = theHero();
    // Enemy bullets pass through the hero without being used up while the level is not running, a
    // respawn is under way or the shield lasts.
    if (!isLevelRunning() || !hero.isRespawnOver() || hero.shieldTime > 0) return;
    if (!world.isNear(onGround(hero.frame.position), onGround(frame.position), 1, 4.0f)) return;
    frame.active = 0;
    hero.die();
}

void Bullet::glueTargets() {
    const Vec3 at = onGround(frame.position);
    Hero& hero = theHero();
    if (hero.isRespawnOver() && hero.shieldTime <= 0 &&
        world.isNear(onGround(hero.frame.position), at, 1, 4.0f)) {
        showHitFlash("glue_me_", frame.position);
        // Sets the time instead of adding to it, so a second hit after 4 s leaves 10 s, not 16.
        hero.timers[Hero::GLUED_TIMER].set(GLUE_TIME, 0);
        frame.active = 0;
    }
    for (Monster* m : world.monsters) {
        if (!m->isActive() || !world.isNear(onGround(m->frame.position), at, 1, 4.0f)) continue;
        showHitFlash("glue_me_", frame.position);
        m->timers[Monster::GLUED_TIMER].set(GLUE_TIME, 0);
        frame.active = 0;
    }
}

void Bullet::hitWall() {
    const int code = world.codeAt(row, column);
    // In any other cell the bullet ends, whether or not something there can be damaged.
    if (code == level_format::code::FREE || code == level_format::code::WALKWAY) return;
    frame.active = 0;
    showHitFlash(flashImage(type), frame.position);
    if (type == HERO_BULLET && isDamageableCode(code)) burstCell();
}

// A hero bullet in a cell of a block, box or cannon: both the level object
// and the block there lose life; when either bursts, both go.
void Bullet::burstCell() {
    const int32_t objectIndex = burstableObjectIndexAt(row, column);
    const int32_t blockIndex = world.blockIndexAt(row, column);
    bool destroyed = false;
    Vec3 blastAt;
    if (objectIndex != NO_INDEX) {
        LevelObject& object = *world.levelObjects[objectIndex];
        object.life -= 1.0f;
        destroyed |= object.life <= 0;
        blastAt = object.frame.position;
    }
    if (blockIndex != NO_INDEX) {
        LevelObject& block = *world.blockModels[blockIndex];
        block.life -= 1.0f;
        destroyed |= block.life <= 0;
        blastAt = block.frame.position;
    }
    if (!destroyed) return;
    // A box bursts once, lighting its fuse as one caught in a blast does: who
    // shot it has about a second to step away. Shots at its burning fuse only
    // flash, unless a block there bursts.
    ExplosiveBox* box = objectIndex == NO_INDEX
                            ? nullptr
                            : dynamic_cast<ExplosiveBox*>(world.levelObjects[objectIndex]);
    if (box && box->fuseBurns() && blockIndex == NO_INDEX) return;

    playGameSound("explodeblock.wav");
    for (int i = 0; i < 3; ++i) {
        float rx = (randomInt(0, 20) - 10) * 0.2f;
        float rz = (randomInt(0, 20) - 10) * 0.2f;
        EffectHolder& holder = addEffectHolder();
        BillboardDesc blast =
            additiveLook("blow00", blastAt + Vec3(rx, float(i - 2), rz), 9, 15, 0.03f);
        blast.extension = "jpg";
        blast.colour = {100, 100, 100, 100};
        blast.colourRate = {-100, -100, -100, -100};
        holder.effectSprites.push_back(std::make_unique<Billboard>(blast));
    }
    if (box) {
        // The box stands on its cell until its blast; a block there goes now.
        box->lightFuse();
        if (blockIndex != NO_INDEX) world.removeBlock(blockIndex);
        world.cellCodes[row][column] = level_format::code::BOX;
        return;
    }
    if (objectIndex != NO_INDEX) {
        LevelObject* object = world.levelObjects[objectIndex];
        if (object->kind == KIND_GUN) world.score += 100;
        world.removeLevelObject(objectIndex);
    }
    if (blockIndex != NO_INDEX) world.removeBlock(blockIndex);
    world.cellCodes[row][column] = 0;
}
