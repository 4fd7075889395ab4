// A player for the tests: each frame it reads the hero's cell and the dot
// grid, plans the shortest way over walkable cells to the nearest dot and
// holds the arrow key of the way's first step (and nothing else).
//
//   PlayThroughDriver driver;
//   while (world.dotsLeft > 0 && frames++ < limit) {
//       driver.steer();
//       ... one play frame ...
//   }
//   driver.releaseKeys();
#pragma once

#include <deque>

#include "platform/os/keys.h"
#include "world/objects/hero.h"
#include "world/world.h"

class PlayThroughDriver {
  public:
    // Holds the key toward the nearest dot; false (and no key held) when no
    // dot can be reached from the hero's cell.
    bool steer() {
        releaseKeys();
        const Hero& hero = theHero();
        int key = firstStepTowardNearestDot(hero.row, hero.column);
        if (key == 0) return false;
        os::injectKeyState(key, true);
        return true;
    }

    void releaseKeys() {
        for (int key : {os::VK_LEFT, os::VK_RIGHT, os::VK_UP, os::VK_DOWN})
            os::injectKeyState(key, false);
    }

    // The hero walks onto cells of code 0 only.
    static bool isWalkable(int row, int column) { return world.codeAt(row, column) == 0; }

  private:
    struct Step {
        int rowStep, columnStep, key;
    };
    static constexpr Step STEPS[4] = {
        {-1, 0, os::VK_LEFT}, {1, 0, os::VK_RIGHT}, {0, -1, os::VK_DOWN}, {0, 1, os::VK_UP}};

    // Breadth-first from the hero's cell; the key of the first step on the
    // way to the first dot reached. 0 when none is reachable, or when the
    // hero stands on a dot (it is eaten this frame).
    static int firstStepTowardNearestDot(int row, int column) {
        if (!world.isInGrid(row, column)) return 0;
        int firstKey[GRID_SIZE][GRID_SIZE] = {};
        bool seen[GRID_SIZE][GRID_SIZE] = {};
        std::deque<std::pair<int, int>> queue;
        seen[row][column] = true;
        queue.push_back({row, column});
        while (!queue.empty()) {
            auto [r, c] = queue.front();
            queue.pop_front();
            if (world.dotGrid[r][c] && !(r == row && c == column)) return firstKey[r][c];
            for (const Step& s : STEPS) {
                int nr = r + s.rowStep, nc = c + s.columnStep;
                if (!isWalkable(nr, nc) || seen[nr][nc]) continue;
                seen[nr][nc] = true;
                firstKey[nr][nc] = (r == row && c == column) ? s.key : firstKey[r][c];
                queue.push_back({nr, nc});
            }
        }
        return 0;
    }
};
