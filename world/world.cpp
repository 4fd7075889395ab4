#include "world/world.h"

World world;

World::World() = default;

// At process exit the objects still listed are not destroyed: the device
// they would release is gone by then.
World::~World() {
    wallModels.abandon();
    levelObjects.abandon();
    bigBlocks.abandon();
    blockModels.abandon();
    transparentWalls.abandon();
    heroes.abandon();
    monsters.abandon();
    monsterEffects.abandon();
    bullets.abandon();
    effects.abandon();
    particles.abandon();
    bonuses.abandon();
    tallyModels.abandon();
    dotBillboard.abandon();
    for (auto& mesh : animatedModels)
        (void)mesh.release();
}
