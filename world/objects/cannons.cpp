#include "world/objects/cannons.h"

#include <cmath>

#include "base/game_state.h"
#include "base/helpers.h"
#include "data/options.h"
#include "world/objects/bullets.h"
#include "world/objects/cycle_traps.h"
#include "world/world.h"

using namespace level_format;

namespace {

// The facing of a fixed code, counted from the kind's first fixed code.
Vec3 fixedFacing(int32_t offset) {
    switch (offset) {
    case 0:
        return {-1, 0, 0};
    case 1:
        return {1, 0, 0};
    case 2:
        return {0, 0, -1};
    default:
        return {0, 0, 1};
    }
}

// The image constants carry a four-character extension that the description must not have, so it
// is cut here; findSprite later compares against the full name.
std::unique_ptr<Billboard> makeBarSprite(const char* image, float width, float height) {
    const std::string name = image;
    auto sprite = std::make_unique<Billboard>(BillboardDesc{
        .image = name.substr(0, name.size() - 4),
        .width = width,
        .height = height,
        .alphaOp = D3DTOP_MODULATE2X,
        .colourOp = D3DTOP_MODULATE2X,
        .colour = {255, 255, 255, 200},
        .repeats = 10000,
    });
    sprite->facesCamera = 0;
    return sprite;
}

Billboard* findSprite(const SpriteList& sprites, const char* image) {
    for (const auto& sprite : sprites)
        if (!sprite->frameNames.empty() && sprite->frameNames.front() == image) return sprite.get();
    return nullptr;
}

} // namespace

// Needs the parts in barrel, post, base order, because the mesh constants index them. The code
// decides the mode: rotatingCode picks a random open direction, and the codes from firstFixedCode
// on keep one facing for good.
void Gun::build(const char* const (&parts)[3], float startLife, int32_t rotatingCode,
                int32_t firstFixedCode, int32_t code, int32_t row_, int32_t column_) {
    for (const char* part : parts)
        MeshObject::addModel(part);
    row = row_;
    column = column_;
    cellCode = code;
    frame.position = world.cellToWorld(row, column);
    kind = KIND_GUN;
    life = maxLife = startLife;
    rotating = code == rotatingCode ? 1 : 0;
    turning = 0;
    reloadTime = world.speedTable[tuning::SHOT_PERIOD];
    fireChance = static_cast<int32_t>(tuningByDifficulty(tuning::CANNON_FIRE_CHANCE));
    facing = Vec3(1, 0, 0);
    if (!rotating) facing = fixedFacing(code - firstFixedCode);
    targetFacing = facing;
    // Copied before the cannon is turned, so the base keeps the unturned frame; update() later
    // refreshes the post but not the base.
    meshes[POST_MESH].frame = frame;
    meshes[BASE_MESH].frame = frame;
    timers.assign(1, Timer{});
    // With no reload done yet, this one-second timer holds back the first shot.
    timers.front().set(1.0f, 0);
    if (rotating) {
        // A successful choice leaves turning at 1 although the frame is turned at once below. The
        // first turn() finds the angle already closed and clears the flag before fire() looks at
        // it.
        chooseDirection();
        facing = targetFacing;
    }
    const Vec3 forward = frame.forward;
    frame.turnToward(forward, frame.position + facing);
    overlaySprites.push_back(makeBarSprite(BAR_FRAME_IMAGE, 5.0f, 1.3f));
    overlaySprites.push_back(makeBarSprite(BAR_IMAGE, 4.8f, 1.0f));
    barAlpha = 0;
    barTimer = 0;
    lastLife = shownLife = life;
}

void Gun::create(int32_t code, int32_t row_, int32_t column_) {
    static constexpr const char* parts[3] = {"gun1_burrel1.x", "gun1_post1.x", "gun1_base1.x"};
    build(parts, 3.0f, code::GUN_FIRST, code::GUN_FIRST + 1, code, row_, column_);
}

void GlueGun::create(int32_t code, int32_t row_, int32_t column_) {
    static constexpr const char* parts[3] = {"gluegun1_burrel1.x", "gluegun1_post1.x",
                                             "gluegun1_base1.x"};
    build(parts, 5.0f, code::GLUE_GUN_FIRST, code::GLUE_GUN_FIRST + 1, code, row_, column_);
}

Billboard* Gun::barFrame() const {
    return findSprite(overlaySprites, BAR_FRAME_IMAGE);
}

Billboard* Gun::bar() const {
    return findSprite(overlaySprites, BAR_IMAGE);
}

// The order matters: turn() runs before fire(), so a cannon that has just begun to turn holds its
// shot, and the post copies the frame after the turn.
void Gun::update(float dt) {
    const Vec3 up = frame.up;
    frame.turnToward(up, frame.position + Vec3(0, 1, 0));
    updateLifeBar(dt);
    turn(dt);
    fire();
    if (meshes.size() > POST_MESH) meshes[POST_MESH].frame = frame;
    MeshObject::update(dt);
    // Recoil: back along the facing for 0.1 s after a shot, forward again
    // during the next 0.1 s.
    if (meshes.empty() || timers.empty()) return;
    // Timer 0 restarts at p with each shot. With p = 1, r = 0.95 gives an offset of 0.25, r = 0.9
    // the peak of 0.5, and r = 0.8 is back at 0. Only the barrel mesh moves, so the muzzle point
    // used by shoot() stays put.
    const float r = timers.front().remaining, p = timers.front().period;
    ObjectFrame& barrel = meshes[BARREL_MESH].frame;
    if (r <= 0) return;
    if (p - 0.1f < r && r <= p)
        barrel.position += barrel.forward * ((p - r) * 5);
    else if (p - 0.2f < r && r <= p - 0.1f)
        barrel.position += barrel.forward * ((r - p + 0.2f) * 5);
}

void Gun::turn(float dt) {
    if (!rotating) return;
    if (!turning) {
        if (reloadedThisFrame(BONUS_SPAWN_TIMER) && randomInt(0, 3) == 1) chooseDirection();
        if (!turning) return;
    }
    const float before = std::fabs(angleBetween(frame.forward, targetFacing));
    const float step = 2 * dt;
    if (before <= step) {
        const Vec3 forward = frame.forward;
        frame.turnToward(forward, frame.position + targetFacing);
        turning = 0;
        facing = targetFacing;
        return;
    }
    frame.rotate(Vec3(0, 1, 0), step);
    if (std::fabs(angleBetween(frame.forward, targetFacing)) > before)
        frame.rotate(Vec3(0, 1, 0), -2 * step);
}

void Gun::chooseDirection() {
    struct Neighbour {
        int32_t dr, dc;
        Vec3 facing;
    };
    // Rows run along x and columns along z. Each facing points away from its neighbour because
    // shots leave backward: row - 1 lies toward -x, so its facing is +x.
    const Neighbour neighbours[] = {
        {-1, 0, {1, 0, 0}}, {1, 0, {-1, 0, 0}}, {0, -1, {0, 0, 1}}, {0, 1, {0, 0, -1}}};
    Vec3 candidates[4];
    int count = 0;
    // The current facing is left out, so a choice means a real turn. With no other open neighbour,
    // targetFacing and turning stay as they were.
    for (const Neighbour& n : neighbours) // a cell beyond the grid reads as a wall
        if (world.codeAt(row + n.dr, column + n.dc) == code::FREE && !(n.facing == facing))
            candidates[count++] = n.facing;
    if (count == 0) return;
    targetFacing = candidates[randomInt(0, count)];
    turning = 1;
}

void Gun::shoot(int32_t bulletType) {
    Bullet& bullet = *world.bullets.emplace();
    bullet.show();
    bullet.create(bulletType);
    // Set after create(), so these values stand. A cannon at (50, 0, 30) with forward +x fires
    // from (44, 6, 30) toward -x.
    bullet.frame.position = frame.position - frame.forward * 6 + Vec3(0, 6, 0);
    bullet.frame.forward = frame.forward.negated();
}

void Gun::fire() {
    if (!reloadedThisFrame(BLINK_TIMER) || turning) return;
    if (fireChance < 1 || randomInt(0, fireChance) != 0) return;
    if (timers.empty() || timers.front().remaining > 0) return;
    timers.front().set(reloadTime, 0);
    shoot(ENEMY_BULLET);
}

void GlueGun::fire() {
    if (!reloadedThisFrame(BLINK_TIMER) || turning) return;
    if (randomInt(0, (6 - options.difficulty) * 2) != 0) return;
    if (timers.empty() || timers.front().remaining > 0) return;
    timers.front().set(0.3f, 0);
    shoot(GLUE_BULLET);
}

void Gun::updateLifeBar(float dt) {
    Billboard* outline = barFrame();
    Billboard* filling = bar();
    const Vec3 at = frame.position + Vec3(0, 10, 5);
    if (outline) outline->frame.position = at;
    if (filling) {
        filling->frame.position = at;
        // Width and texture edge shrink by the same share, which crops the picture instead of
        // squeezing it. At 1.5 of 3 life the width is 2.4 and uRight 0.5.
        filling->width = 4.8f * shownLife / maxLife;
        filling->frame.position.x -= 4.8f - filling->width;
        filling->uRight = shownLife / maxLife;
    }
    if (lastLife != life) barTimer = 2.0f;
    lastLife = life;
    // The shown value slides down at 5 per second, so losing 1 life takes 0.2 s to show; a gain in
    // life shows at once.
    shownLife -= 5 * dt;
    if (shownLife < life) shownLife = life;
    barTimer -= dt;
    if (barTimer <= 0) {
        barTimer = 0;
        barAlpha -= 300 * dt;
        // The floor of 2 is the hidden state: renderSprites() draws the bar only above it. Fading
        // in takes about half a second, fading out a little over 0.8 s.
        if (barAlpha < 2) barAlpha = 2;
    } else {
        barAlpha += 500 * dt;
        if (barAlpha > 255) barAlpha = 255;
    }
    for (Billboard* sprite : {outline, filling})
        if (sprite) sprite->colour.a = barAlpha;
}

void Gun::renderSprites(const ObjectFrame& viewer, IDirect3DDevice8* device) {
    if (!isVisible() || !isActive()) return;
    for (Billboard* sprite : {barFrame(), bar()}) {
        if (!sprite) continue;
        const Vec3 right = sprite->frame.right;
        sprite->frame.turnToward(right, sprite->frame.position + Vec3(-1, 0, 0));
        const Vec3 forward = sprite->frame.forward;
        sprite->frame.turnToward(forward, sprite->frame.position + Vec3(0, 1, 0));
    }
    if (barAlpha > 2) renderOverlaySprites(viewer, device);
}
