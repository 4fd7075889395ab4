// Small hand-made levels for the tests, drawn as text: line i is row i (world
// x), character j is column j (world z).
//
//   '#' wall (1)   '.' free floor (0)   '_' walkway without a dot (3)
//   'B' block (2)  'H' hero start       '0'..'9' a monster of that kind
//   'b' rolling bomb (5)                'X' the boss
//
// Markers stand on free floor without a dot, as after loading. buildTestLevel lays the grid and the
// dots and makes the hero; the monsters are made by the caller, so that a test decides which of
// them take part (their cells are in TestLevel::marks).
#pragma once

#include <string>
#include <vector>

#include "world/objects/boss_and_rolling_bomb.h"
#include "world/objects/hero.h"
#include "world/objects/monsters.h"
#include "world/world.h"

struct TestMark {
    char symbol;
    int row, column;
};

struct TestLevel {
    std::vector<TestMark> marks;

    // The first mark of that symbol; row -1 when none.
    TestMark find(char symbol) const {
        for (const TestMark& m : marks)
            if (m.symbol == symbol) return m;
        return {symbol, -1, -1};
    }
};

// Lays the grid (rows x columns from the text, 10-unit cells), with dots on
// every free cell, and makes the hero on 'H' (at the origin without one).
inline TestLevel buildTestLevel(const std::vector<std::string>& lines) {
    TestLevel level;
    world.rows = int32_t(lines.size());
    world.columns = lines.empty() ? 0 : int32_t(lines.front().size());
    world.cellSize = 10;
    for (int r = 0; r < world.rows; ++r) {
        for (int c = 0; c < world.columns; ++c) {
            char ch = lines[r][c];
            int code = 0;
            if (ch == '#')
                code = 1;
            else if (ch == 'B')
                code = 2;
            else if (ch == '_')
                code = 3;
            else if (ch != '.') {
                level.marks.push_back({ch, r, c});
                code = 99; // no dot here
            }
            world.cellCodes[r][c] = code;
        }
    }
    world.initDots();
    world.countDots();
    for (const TestMark& m : level.marks)
        world.cellCodes[m.row][m.column] = 0;

    Hero& hero = *world.heroes.emplace();
    hero.show();
    TestMark start = level.find('H');
    if (start.row >= 0) hero.frame.position = world.cellToWorld(start.row, start.column);
    hero.addModel("vop1.mdl");
    return level;
}

// A regular monster of `kind` on the cell, made as the loader makes it.
inline Monster& placeMonster(int kind, int row, int column) {
    Monster& m = *world.monsters.emplace();
    m.show();
    m.frame.position = world.cellToWorld(row, column);
    m.create(kind);
    m.listIndex = int32_t(world.monsters.size() - 1);
    return m;
}

inline Bomber& placeBoss(int row, int column) {
    Bomber& boss = *world.monsters.emplace<Bomber>();
    boss.show();
    boss.frame.position = world.cellToWorld(row, column);
    boss.addModel("bomba1.mdl");
    boss.listIndex = int32_t(world.monsters.size() - 1);
    return boss;
}

inline MonsterBomb& placeBomb(int code, int row, int column) {
    MonsterBomb& bomb = *world.monsters.emplace<MonsterBomb>();
    bomb.show();
    bomb.createOnCell("monbomb.mdl", code, row, column);
    return bomb;
}

// Every mark that is a monster, the boss or a bomb, made in text order.
inline void placeMarkedMonsters(const TestLevel& level) {
    for (const TestMark& m : level.marks) {
        if (m.symbol >= '0' && m.symbol <= '9') placeMonster(m.symbol - '0', m.row, m.column);
        if (m.symbol == 'X') placeBoss(m.row, m.column);
        if (m.symbol == 'b') placeBomb(5, m.row, m.column);
    }
}
