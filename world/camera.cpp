// The play camera: above the hero looking down, flying after him when a
// teleporter sends him away, kept out of the level's invisible wall.
#include "base/game_state.h"
#include "base/helpers.h"
#include "world/objects/bonuses_and_effects.h"
#include "world/objects/hero.h"
#include "world/world.h"

namespace {
constexpr float FLY_SPEED = 200; // units per second
} // namespace

void updateCamera(float dt) {
    if (world.heroes.empty()) return;
    Hero& hero = *world.heroes.front();
    if (hero.flyingIn) {
        Vec3 direction = world.cameraGoal - camera.position;
        direction.normalize();
        const Vec3 from = camera.position;
        camera.position += direction * (dt * FLY_SPEED);
        // A true result here ends the flight just as reaching the goal does, so a wall in the way
        // cannot hold the camera in flight.
        bool arrived = world.clipSegmentToWalls(camera.position, from);
        // The radius is twice one step, so a step cannot jump across it: at dt 0.02 the camera
        // moves 4 units and arrives within 8.
        if (!arrived) arrived = distance(camera.position, world.cameraGoal) < dt * 400;
        if (arrived) {
            hero.flyingIn = 0;
            if (hero.timers.size() > Hero::RESPAWN_TIMER)
                hero.timers[Hero::RESPAWN_TIMER].remaining = 2.0f;
            StarEffect* stars = world.particles.emplace<StarEffect>();
            stars->show();
            stars->frame.position = hero.frame.position;
            stars->createSprites();
        }
    }
    // Tested afresh, not as an else, so the frame that ends a flight already places the camera
    // over the hero.
    if (!hero.flyingIn) {
        const Vec3 at = hero.frame.position;
        camera.position = at + Vec3(0, 120, 5);
        const Vec3 from = camera.position + Vec3(0, 0, 20);
        // The segment tested runs along z from hero +25 to hero -25, 120 above him.
        camera.position += Vec3(0, 0, -30);
        world.clipSegmentToWalls(camera.position, from);
        Vec3 axis = camera.up;
        camera.turnToward(axis, camera.position + Vec3(0, 1, 0));
        axis = camera.forward;
        camera.turnToward(axis, at + Vec3(0, 0, -5));
        axis = camera.right;
        camera.turnToward(axis, camera.position + Vec3(1, 0, 0));
    }
    // Stays last to override the position set above; the axes keep their turn.
    if (menuActive == 1 && currentScreen == SCREEN_LEVEL_COMPLETE) camera.position.set(0, 0, 0);
}
