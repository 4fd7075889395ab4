// The base of the level-object tests: the actor fixture (data tree, device,
// clean world, fixed dt) with small grids whose marked cells carry object
// codes, made by the world's own factory, and a play frame that updates the
// level objects too.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/actors/actor_test.h"
#include "world/objects/cannons.h"
#include "world/objects/cycle_traps.h"
#include "world/objects/electric_barrier.h"
#include "world/objects/moving_traps.h"
#include "world/objects/teleporter_box_and_shadow.h"

class LevelObjectTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        if (IsSkipped()) return;
        // The shared timers the level objects read, as the level load arms them.
        gameTimers[SPARK_TIMER].set(0.1f, 10000);
        gameTimers[BONUS_SPAWN_TIMER].set(2.0f, 10000);
    }

    // The grid of buildTestLevel; each mark in `codes` gets its code, then
    // the factory runs, the dots are laid, the cell layers rebuilt and the
    // lightning balls' ends found, in the loader's order.
    TestLevel build(const std::vector<std::string>& lines, const std::map<char, int>& codes) {
        TestLevel level = buildTestLevel(lines);
        for (const TestMark& m : level.marks) {
            auto found = codes.find(m.symbol);
            if (found != codes.end()) world.cellCodes[m.row][m.column] = found->second;
        }
        world.createLevelObjects();
        world.initDots();
        world.countDots();
        world.rebuildCellGrids();
        world.findLightningBallEnds();
        return level;
    }

    // One play frame: the shared timers, the hero, the level objects, then
    // the transient lists.
    void step(float dt = DT) {
        for (Timer& t : gameTimers)
            t.tick(dt);
        for (Hero* h : world.heroes)
            h->update(dt);
        for (size_t i = 0; i < world.levelObjects.size(); ++i)
            world.levelObjects.object(i)->update(dt);
        updateAndSweep(world.bullets, dt);
        updateAndSweep(world.effects, dt);
        updateAndSweep(world.particles, dt);
    }
    void steps(int count, float dt = DT) {
        for (int i = 0; i < count; ++i)
            step(dt);
    }

    // The first level object of class T.
    template <class T> static T* first() {
        for (LevelObject* object : world.levelObjects)
            if (auto* found = dynamic_cast<T*>(object)) return found;
        return nullptr;
    }
    template <class T> static std::vector<T*> all() {
        std::vector<T*> found;
        for (LevelObject* object : world.levelObjects)
            if (auto* t = dynamic_cast<T*>(object)) found.push_back(t);
        return found;
    }

    // The hero on the ground at this point, unprotected.
    void putHero(const Vec3& at) {
        hero().frame.position = {at.x, 0, at.z};
        hero().timers[Hero::RESPAWN_TIMER].set(0, 0);
        hero().shieldTime = 0;
        float ro, co;
        world.worldToCell(hero().frame.position, hero().row, hero().column, ro, co);
    }
    void putHeroOnCell(int row, int column, Vec3 offset = {}) {
        putHero(world.cellToWorld(row, column) + offset);
    }

    // A hero bullet at the point, flying along `toward`.
    static Bullet& heroBullet(const Vec3& at, const Vec3& toward) {
        Bullet& bullet = *world.bullets.emplace();
        bullet.show();
        bullet.create(HERO_BULLET);
        bullet.frame.position = at;
        bullet.frame.forward = toward;
        return bullet;
    }

    // The cycle timer of a trap at remaining time r.
    static void setPhase(LevelObject& trap, float r) { trap.timers.front().remaining = r; }
};
