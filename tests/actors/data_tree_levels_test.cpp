// Every level of the generated data tree: its monsters, the boss and the
// rolling bombs load their models and move. Skipped while the tree has no
// levels.
#include <map>

#include "actor_test.h"
#include "base/helpers.h"
#include "world/level_format.h"

namespace {

class DataTreeLevelsTest : public ActorTest {};

} // namespace

TEST_F(DataTreeLevelsTest, ActorsOfEveryLevelLoadAndMove) {
    int levels = 0;
    std::map<int32_t, int> seen; // monsters by kind; the boss as -1
    for (int n = 1; n <= 32; ++n) {
        if (!loadTreeLevel(n)) continue;
        SCOPED_TRACE(n);
        ++levels;
        ASSERT_EQ(world.heroes.size(), 1u);
        std::map<const Monster*, Vec3> start;
        for (Monster* m : world.monsters) {
            EXPECT_FALSE(m->models.empty());
            seen[m->isBoss ? -1 : m->kind] += 1;
            start[m] = m->frame.position;
        }
        frames(150);
        for (Monster* m : world.monsters) {
            // A monster boxed in by walls may stand; all others walk or roll.
            bool canWalk = false;
            for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                canWalk |= world.codeAt(m->row + dr, m->column + dc) == 0;
            if (canWalk && m->isActive()) {
                EXPECT_GT(groundDistance(m->frame.position, start[m]), 1.0f)
                    << "kind " << m->kind << " at " << m->row << "," << m->column;
            }
        }
        world.freeLevel();
    }
    if (levels == 0) GTEST_SKIP() << "no levels in the data tree yet";
    // The whole tree has every kind, the boss and the rolling bombs.
    if (levels == 32) {
        for (int32_t kind : {-1, 0, 1, 2, 3, 4, 5, 6, ROLLING_BOMB_KIND})
            EXPECT_GT(seen[kind], 0) << kind;
    }
}
