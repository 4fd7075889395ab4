#include "levels.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "level_geometry.h"
#include "level_maps.h"
#include "materials.h"
#include "world/level_format.h"

namespace {

namespace lf = level_format;

// The look of a stretch of eight levels.
struct Theme {
    const char* wall;       // inner walls
    const char* accentWall; // now and then among the inner walls
    const char* borderWall; // the outer ring
    const char* blocks;     // block family, "Block3_" and the like
    const char* bigBlock;
    const char* floor;
    const char* ground;
};

const Theme kThemes[4] = {
    {"wall1_1.x", "wall2_1.x", "wall3_1.x", "Block1_", "bigblock2_1.x", "floor_stone.jpg",
     "ground_stone.jpg"},
    {"wall2_1.x", "wall1_1.x", "wall3_1.x", "Block5_", "bigblock3_1.x", "floor_sand.jpg",
     "ground_sand.jpg"},
    {"wall3_1.x", "wall1_1.x", "wall1_1.x", "Block4_", "bigblock1_1.x", "floor_plate.jpg",
     "ground_plate.jpg"},
    {"wall4_1.x", "wall1_1.x", "wall3_1.x", "Block3_", "bigblock4_1.x", "floor_moss.jpg",
     "ground_moss.jpg"},
};

// A whole number from a cell, the same on every run, for choosing among looks.
uint32_t cellHash(int level, int row, int column) {
    uint32_t h = static_cast<uint32_t>(level * 7919 + row * 131 + column * 977);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Big blocks in the looks of the walls (the metal one comes with the meshes):
// 20 x 16 x 20, the walls' side texture on the sides and their top on top.
void writeBigBlocks(DataTree& tree) {
    const struct {
        const char* name;
        const char* side;
        const char* top;
    } looks[] = {{"bigblock2_1.x", "wall_stone.jpg", "wall_stone_top.jpg"},
                 {"bigblock3_1.x", "wall_brick.jpg", "wall_brick_top.jpg"},
                 {"bigblock4_1.x", "wall_hedge.jpg", "wall_hedge_top.jpg"}};
    for (const auto& look : looks) {
        Geometry g;
        Material side, top;
        side.texture = look.side;
        top.texture = look.top;
        g.addMaterial(side);
        g.addMaterial(top);
        g.material = 0;
        addBox(g, Xf::translate({0, 8, 0}) * Xf::scale({20, 16, 20}), UvRect{0, 0, 2, 1.6f},
               UvRect{0, 0, 1, 1});
        for (Triangle& t : g.triangles)
            if (g.vertices[t.a].normal.y > 0.5f) t.material = 1;
        tree.writeMesh("xfiles/" + std::string(look.name), g);
    }
}

const Theme& themeOf(int level) {
    return kThemes[((level - 1) / 8) % 4];
}

void writeSurfaces(DataTree& tree) {
    tree.writeImage("xfiles/floor_stone.jpg", [] {
        Image img = bricks(128, 128, 2, 2, hex(0x8a9098), hex(0x4a4e58), false, 601);
        grime(img, 0.12f, 4, 602);
        return img;
    }());
    tree.writeImage("xfiles/floor_sand.jpg", [] {
        Image img = bricks(128, 128, 4, 4, hex(0xc8a878), hex(0x7a6448), true, 611);
        grime(img, 0.1f, 4, 612);
        return img;
    }());
    tree.writeImage("xfiles/floor_plate.jpg", [] {
        Image img = metal(128, 128, hex(0x7a8290), 2, 621);
        bevel(img, 4, 0.3f);
        return img;
    }());
    tree.writeImage("xfiles/floor_moss.jpg", [] {
        Image img = rock(128, 128, hex(0x9aba78), hex(0x56763a), 631);
        return img;
    }());
    tree.writeImage("xfiles/ground_stone.jpg", rock(128, 128, hex(0x505868), hex(0x262a34), 641));
    tree.writeImage("xfiles/ground_sand.jpg", rock(128, 128, hex(0x8a7050), hex(0x4a3828), 642));
    tree.writeImage("xfiles/ground_plate.jpg", rock(128, 128, hex(0x50565e), hex(0x24282e), 643));
    tree.writeImage("xfiles/ground_moss.jpg", rock(128, 128, hex(0x3a6a30), hex(0x183018), 644));
    // The invisible wall, seen only on request: a faint lattice.
    Image glass(64, 64, hex(0x80c0ff, 0));
    for (int i = 0; i < 64; ++i)
        for (int k : {0, 1, 62, 63}) {
            glass.at(i, k) = hex(0x80c0ff, 0.8f);
            glass.at(k, i) = hex(0x80c0ff, 0.8f);
        }
    tree.writeImage("xfiles/invisible_wall.tga", glass);
}

// A file name of the level format as a path in the tree ("cfg//level1.lev"
// is written as "cfg/level1.lev").
std::string treePath(const char* pattern, int level) {
    std::string name = lf::levelFileName(pattern, level);
    for (size_t at; (at = name.find("//")) != std::string::npos;)
        name.erase(at, 1);
    return name;
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One record of a placement list: upright and unturned.
std::string placementLine(const std::string& name, V3 at, bool flipBook, float height = 1) {
    lf::Placement p;
    p.name = name;
    p.position = {at.x, at.y, at.z};
    p.right = {1, 0, 0};
    p.forward = {0, 0, 1};
    p.up = {0, 1, 0};
    p.scale = {1, height, 1};
    float f[lf::PLACEMENT_NUMBERS];
    lf::placementToNumbers(p, flipBook, f);
    std::string line = name;
    for (float v : f) {
        line += ' ';
        line += number(v);
    }
    line += ' ';
    return line + lf::PLACEMENT_END_WORD + "\n";
}

std::string gridText(const LevelGrid& grid) {
    std::string text = std::to_string(grid.rows) + " " + std::to_string(grid.columns) + "\n";
    for (int column = grid.columns - 1; column >= 0; --column) {
        for (int row = 0; row < grid.rows; ++row) {
            if (row) text += ' ';
            text += std::to_string(grid.code(row, column));
        }
        text += "\n";
    }
    return text;
}

// The big blocks stand on 2 x 2 squares of 'W', each found from its corner
// of least row and greatest column (the first in reading order).
std::vector<V3> bigBlockPlaces(const LevelMap& map, const LevelGrid& grid) {
    std::vector<V3> places;
    std::vector<bool> taken(grid.symbols.size(), false);
    auto isFree = [&](int r, int c) {
        return r < grid.rows && c >= 0 && grid.symbol(r, c) == BIG_BLOCK_SYMBOL &&
               !taken[r * grid.columns + c];
    };
    for (int column = grid.columns - 1; column >= 0; --column)
        for (int row = 0; row < grid.rows; ++row) {
            if (!isFree(row, column)) continue;
            if (!isFree(row + 1, column) || !isFree(row, column - 1) ||
                !isFree(row + 1, column - 1))
                throw std::runtime_error("level " + std::to_string(map.number) +
                                         " map: a W that is not part of a 2 x 2 square");
            for (int r : {row, row + 1})
                for (int c : {column, column - 1})
                    taken[r * grid.columns + c] = true;
            places.push_back(
                (cellCentre(grid, row, column) + cellCentre(grid, row + 1, column - 1)) * 0.5f);
        }
    return places;
}

void writeLevel(DataTree& tree, const LevelMap& map) {
    const int n = map.number;
    const Theme& theme = themeOf(n);
    LevelGrid grid = gridOf(map);
    tree.writeText(treePath(lf::GRID_FILE, n), gridText(grid));

    std::string walls, blocks, flipBooks;
    for (int column = grid.columns - 1; column >= 0; --column)
        for (int row = 0; row < grid.rows; ++row) {
            char s = grid.symbol(row, column);
            V3 at = cellCentre(grid, row, column);
            if (s == WALL_SYMBOL) {
                bool border =
                    row == 0 || column == 0 || row == grid.rows - 1 || column == grid.columns - 1;
                bool accent = !border && cellHash(n, row, column) % 9 == 0;
                walls += placementLine(border   ? theme.borderWall
                                       : accent ? theme.accentWall
                                                : theme.wall,
                                       at, false);
            } else if (s == BLOCK_SYMBOL) {
                // Stones among the theme's blocks, chosen by the cell.
                int pick = (row * 7 + column * 3) % 7;
                std::string name = pick == 0 ? "stone1_" : theme.blocks;
                blocks += placementLine(name + std::to_string(pick % 5 + 1) + ".x", at, false);
            } else if (s == HERO_SYMBOL) {
                flipBooks += placementLine("vortex1", at, true); // the start pad
            }
        }
    std::string bigBlocks;
    // Big blocks of a few heights, so that the masses between the corridors
    // do not read as one flat slab.
    const float heights[4] = {1, 1.25f, 0.85f, 1.1f};
    for (V3 at : bigBlockPlaces(map, grid))
        bigBlocks += placementLine(theme.bigBlock, at, false,
                                   heights[cellHash(n, int(at.x), int(at.z)) % 4]);

    tree.writeText(treePath(lf::WALLS_FILE, n), walls);
    if (!blocks.empty()) tree.writeText(treePath(lf::BLOCKS_FILE, n), blocks);
    if (!bigBlocks.empty()) tree.writeText(treePath(lf::BIG_BLOCKS_FILE, n), bigBlocks);
    tree.writeText(treePath(lf::FLIP_BOOKS_FILE, n), flipBooks);

    LevelScenery scenery = buildScenery(grid, theme.floor, theme.ground, "invisible_wall.tga");
    tree.writeMesh("xfiles/" + lf::levelFileName(lf::LEVEL_MESH, n), scenery.floor);
    tree.writeMesh("xfiles/" + lf::levelFileName(lf::LIGHT_MAP_MESH, n), scenery.lightMapMesh);
    tree.writeImage("textures/" + lf::levelFileName(lf::LIGHT_MAP, n), scenery.lightMap);
    tree.writeMesh("xfiles/" + lf::levelFileName(lf::INVISIBLE_WALL, n), scenery.invisibleWall);
}

// The tuning table by entry, for play at 30 units per second for the hero.
std::vector<float> tuningValues() {
    namespace t = lf::tuning;
    std::vector<float> v(lf::TUNING_ENTRIES, 0);
    auto byDifficulty = [&](int first, float d1, float d2, float d3, float d4) {
        v[first] = d1, v[first + 1] = d2, v[first + 2] = d3, v[first + 3] = d4;
    };
    // Monster speeds by model: the first kinds are slow, kind 5 is the quickest;
    // at the hardest difficulty every kind stays below the hero's 30.
    const float speeds[6] = {12, 15, 17, 19, 21, 16};
    for (int i = 0; i < 6; ++i)
        v[t::MONSTER_SPEED + i] = speeds[i];
    v[t::MONSTER_SPEED_FACTOR] = 1.1f, v[t::MONSTER_SPEED_FACTOR + 1] = 1.2f;
    v[t::MONSTER_SPEED_FACTOR + 2] = 1.35f;
    v[t::SHOT_PERIOD] = 1.5f;
    // A shot is taken with chance 2 / rarity on each half-second tick; the
    // kinds that never shoot keep a value all the same.
    const float rarity[6] = {8, 10, 7, 10, 5, 6};
    for (int i = 0; i < 6; ++i)
        v[t::SHOT_RARITY + i] = rarity[i];
    v[t::SHOT_RARITY_DROP] = 1, v[t::SHOT_RARITY_DROP + 1] = 2, v[t::SHOT_RARITY_DROP + 2] = 3;
    byDifficulty(t::CANNON_FIRE_CHANCE, 8, 6, 5, 4);
    byDifficulty(t::BARRIER_PERIOD, 5, 4.5f, 4, 3.5f);
    v[t::THORNS_55_PERIOD] = 3;
    byDifficulty(t::THORNS_54_PERIOD, 5, 4.5f, 4, 3.5f);
    byDifficulty(t::PROPELLER_PERIOD, 4, 3.6f, 3.2f, 2.8f);
    byDifficulty(t::DOORS_PERIOD, 4, 3.6f, 3.2f, 2.8f);
    byDifficulty(t::LIGHTNING_BALL_SPEED, 12, 14, 16, 18);
    byDifficulty(t::ELECTRIC_TRAP_SPEED, 10, 12, 14, 16);
    byDifficulty(t::ELECTRIC_TRAP_PERIOD, 4, 3.6f, 3.2f, 2.8f);
    return v;
}

// Pairs in file order; pairs 28..35 carry the entries that the game stores
// crosswise.
std::string tuningText() {
    std::vector<float> v = tuningValues();
    std::string text;
    for (int pair = 0; pair < lf::TUNING_ENTRIES; ++pair) {
        int entry = lf::tuningEntryOfPair(pair);
        text += std::string(lf::TUNING_LABELS[entry]) + " " + number(v[entry]) + "\n";
    }
    return text;
}

// Soft lights darken the wall and block meshes with distance and slant when
// a level loads: light 0 shades the big blocks, light 1 walls and blocks.
std::string softLightText() {
    const lf::SoftLightRecord lights[] = {
        {0, 300, 0, 0.30f, 0.30f, 0.26f, 900},
        {-60, 250, 80, 0.22f, 0.24f, 0.30f, 800},
        {200, 150, -200, 0.18f, 0.16f, 0.12f, 700},
    };
    std::string text;
    for (const auto& l : lights) {
        text += std::string(lf::SOFT_LIGHT_WORD);
        for (float f : {l.x, l.y, l.z, l.red, l.green, l.blue, l.range}) {
            text += ' ';
            text += number(f);
        }
        text += "\n";
    }
    return text;
}

} // namespace

void writeLevels(DataTree& tree) {
    writeSurfaces(tree);
    writeBigBlocks(tree);
    for (const LevelMap& map : levelMaps())
        writeLevel(tree, map);
    tree.writeText(treePath(lf::TUNING_FILE, 0), tuningText());
    tree.writeText(lf::SOFT_LIGHTS_FILE, softLightText());
}
