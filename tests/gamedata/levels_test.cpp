// The 32 levels of the tree: every file the level loader opens is there, the
// grids keep the rules of the cell codes, every dot can be reached and eaten
// in time, the design brings in one thing at a time, and the shared tuning
// table and soft lights read as meant.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "platform/gpu/xfile_parser.h"
#include "tests/gamedata/game_files.h"
#include "world/level_format.h"

namespace {

namespace lf = level_format;

// Levels are numbered from 1 up to and including this one, so the loops below start at 1. It also
// marks the level that must hold code 90.
constexpr int LEVEL_COUNT = 32;

// Collapses each run of slashes after the pattern is filled in. One slash goes per round and the
// search starts again, so "a///b" becomes "a//b" and then "a/b".
std::string treeName(const char* pattern, int level) {
    std::string name = lf::levelFileName(pattern, level);
    for (size_t at; (at = name.find("//")) != std::string::npos;)
        name.erase(at, 1);
    return name;
}

// A level grid as the file holds it.
struct Grid {
    int rows = 0, columns = 0;
    // With 3 columns, cell (2, 1) is codes[7]. at() checks no bounds, so code that walks off a
    // cell has to ask inside() first.
    std::vector<int> codes; // row x columns + column
    int& at(int r, int c) { return codes[r * columns + c]; }
    int at(int r, int c) const { return codes[r * columns + c]; }
    bool inside(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < columns; }
};

// Gives back a grid with empty codes when the two size tokens are absent, the size is not a valid
// one, or the token count differs from 2 + rows x columns. By then rows and columns may already be
// set, so empty codes are the sign of failure, not a zero size.
Grid readGrid(int level) {
    std::vector<std::string> tokens = words(readGameText(treeName(lf::GRID_FILE, level)));
    Grid g;
    if (tokens.size() < 2) return g;
    g.rows = std::stoi(tokens[0]);
    g.columns = std::stoi(tokens[1]);
    if (!lf::isValidGridSize(g.rows, g.columns) ||
        tokens.size() != 2 + static_cast<size_t>(g.rows * g.columns))
        return g;
    g.codes.resize(g.rows * g.columns);
    for (int i = 0; i < g.rows * g.columns; ++i) {
        int r, c;
        // The file does not list its cells in the order codes stores them, so each token's place
        // comes from the level format's own rule. The two size tokens come first, which is why
        // cell token 0 is tokens[2].
        lf::gridCellOfToken(i, g.rows, g.columns, r, c);
        g.at(r, c) = std::stoi(tokens[2 + i]);
    }
    return g;
}

bool isTeleporter(int code) {
    return code >= 11 && code <= 20;
}
// Pairs each odd code with the even one after it: 11 with 12, 13 with 14, up to 19 with 20. Only
// meaningful for codes that pass isTeleporter; from those it never leaves the range 11 to 20.
int partnerCode(int code) {
    return code % 2 ? code + 1 : code - 1;
}

// The grid once the level is loaded, with the cells that get dots: objects
// that free their cell do so before the dots are laid (doors and sliding
// thorns stand open most of their cycle), propellers wall in their two
// posts; after the dots, teleporters, the hero's and the monsters' cells
// become free floor.
struct Loaded {
    Grid grid;
    std::set<std::pair<int, int>> dots;
    // Stays (-1, -1) when no cell holds a hero code.
    std::pair<int, int> hero{-1, -1};
};

// Works in three passes whose order decides the result. The first turns objects into free floor or
// wall, the second puts a dot on every cell that is 0 at that moment, and the third frees the
// hero's and monsters' cells. If the third ran before the second, those cells would get dots too.
Loaded load(const Grid& file) {
    Loaded l{file, {}, {}};
    Grid& g = l.grid;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            int& code = g.at(r, c);
            if (code == 5 || code == 6 || (code >= 31 && code <= 34) ||
                (code >= 51 && code <= 55) || (code >= 65 && code <= 70))
                code = 0;
            if (code >= 61 && code <= 64) {
                bool alongRows = code == 61 || code == 63;
                code = 1;
                // Codes 61 and 63 have their far post five rows further on, 62 and 64 five columns
                // back: a 61 at (3, 4) makes walls of (3, 4) and (8, 4). The far cell may come
                // earlier or later in this scan; either way it ends as 1, because a cell already
                // cleared is overwritten and a 1 met later matches no case here.
                int fr = alongRows ? r + 5 : r, fc = alongRows ? c : c - 5;
                if (g.inside(fr, fc)) g.at(fr, fc) = 1;
            }
        }
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
            if (g.at(r, c) == 0) l.dots.insert({r, c});
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            int& code = g.at(r, c);
            // The hero's cell must be noted before the last line of this loop clears its code to
            // 0.
            if (code >= 96 && code <= 99) l.hero = {r, c};
            if (isTeleporter(code)) continue; // stays marked for the walk; it is free floor
            // Steps only enter cells holding 0 or a teleporter, so a monster's start left marked
            // would block the walk like a wall.
            if ((code >= 80 && code <= 90) || (code >= 96 && code <= 99)) code = 0;
        }
    return l;
}

// Walking the grid as the hero does: into free cells only; stepping onto a
// teleporter lands on its partner.
class Walker {
  public:
    explicit Walker(const Grid& g) : g_(g) {
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c)
                if (isTeleporter(g.at(r, c))) teleporters_[g.at(r, c)] = {r, c};
    }
    // The cells one step away, in the order of the hero's keys: left, right,
    // down, up. With `teleport` unset a teleporter is plain floor.
    std::vector<std::pair<int, int>> steps(std::pair<int, int> from, bool teleport = true) const {
        std::vector<std::pair<int, int>> out;
        const int d[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& s : d) {
            int r = from.first + s[0], c = from.second + s[1];
            if (!g_.inside(r, c)) continue;
            int code = g_.at(r, c);
            if (isTeleporter(code) && !teleport) {
                out.push_back({r, c});
            } else if (isTeleporter(code)) {
                auto p = teleporters_.find(partnerCode(code));
                if (p != teleporters_.end()) out.push_back(p->second);
            } else if (code == 0) {
                out.push_back({r, c});
            }
        }
        return out;
    }
    // Shortest walks from `from`: the cell each reached cell was entered from.
    std::map<std::pair<int, int>, std::pair<int, int>> paths(std::pair<int, int> from) const {
        std::map<std::pair<int, int>, std::pair<int, int>> came{{from, from}};
        std::deque<std::pair<int, int>> queue{from};
        while (!queue.empty()) {
            auto cell = queue.front();
            queue.pop_front();
            for (auto next : steps(cell))
                if (came.emplace(next, cell).second) queue.push_back(next);
        }
        return came;
    }

  private:
    const Grid& g_;
    std::map<int, std::pair<int, int>> teleporters_;
};

// Steps of a greedy walk from the hero's start that always heads for the
// nearest dot left by grid steps (the first met breadth first, neighbours in
// the order of the hero's keys), over floor only: teleporters are walked as
// floor. -1 when a dot cannot be reached.
int greedyWalk(const Loaded& l) {
    Walker walker(l.grid);
    std::set<std::pair<int, int>> left = l.dots;
    auto at = l.hero;
    left.erase(at);
    int walked = 0;
    while (!left.empty()) {
        // Breadth first from where the tour stands: the first dot met is the nearest.
        std::map<std::pair<int, int>, std::pair<int, int>> came{{at, at}};
        std::deque<std::pair<int, int>> queue{at};
        std::pair<int, int> goal{-1, -1};
        while (!queue.empty() && goal.first < 0) {
            auto cell = queue.front();
            queue.pop_front();
            for (auto next : walker.steps(cell, false))
                if (came.emplace(next, cell).second) {
                    if (left.count(next)) {
                        goal = next;
                        break;
                    }
                    queue.push_back(next);
                }
        }
        if (goal.first < 0) return -1;
        for (auto c = goal; c != at; c = came.at(c)) {
            left.erase(c);
            ++walked;
        }
        at = goal;
    }
    return walked;
}

// The kinds of thing a level can bring in, by cell code; "" for plain cells.
std::string thingOf(int code) {
    // Codes that share a name count as one thing, so a level may bring in 57 and 60 together,
    // while 56 and 57 are two things.
    if (code == 2) return "blocks";
    if (code == 4) return "explosive boxes";
    if (code == 5) return "rolling bombs";
    if (code == 6) return "fast rolling bombs";
    if (isTeleporter(code)) return "teleporters";
    if (code == 31 || code == 32) return "electric barriers";
    if (code == 33 || code == 34) return "lightning balls";
    if (code == 51) return "electric traps";
    if (code == 52 || code == 53) return "moving electric traps";
    if (code == 54) return "floor thorns";
    if (code == 55) return "quick floor thorns";
    if (code == 56) return "turning cannons";
    if (code >= 57 && code <= 60) return "cannons";
    if (code >= 61 && code <= 64) return "propellers";
    if (code == 65 || code == 66) return "doors";
    if (code == 67 || code == 68) return "sliding thorns";
    if (code == 69 || code == 70) return "quick sliding thorns";
    if (code == 71) return "turning glue cannons";
    if (code >= 72 && code <= 75) return "glue cannons";
    // Each monster kind is a thing of its own: code 83 gives "monster kind 3".
    if (code >= 80 && code <= 89) return "monster kind " + std::to_string(code - 80);
    if (code == 90) return "boss";
    return "";
}

struct Record {
    std::string name;
    // The numbers after the name, in file order. The cell checks use f[0] as x and f[2] as z.
    float f[lf::PLACEMENT_NUMBERS] = {};
};

std::vector<Record> readPlacements(const std::string& file) {
    std::vector<std::string> tokens = words(readGameText(file));
    EXPECT_EQ(tokens.size() % 17, 0u) << file;
    std::vector<Record> out;
    // Takes whole records of 17 tokens only: 40 tokens give two records, and the check above
    // reports the 6 left over. An empty file passes and gives no records.
    for (size_t at = 0; at + 17 <= tokens.size(); at += 17) {
        Record r;
        r.name = tokens[at];
        for (int i = 0; i < lf::PLACEMENT_NUMBERS; ++i)
            r.f[i] = std::stof(tokens[at + 1 + i]);
        out.push_back(r);
    }
    return out;
}

// The cell of a world position, as the game finds it.
std::pair<int, int> cellOf(const Grid& g, float x, float z) {
    const float s = 10;
    auto one = [&](float p, int count) {
        // Shifts the position so that the centre of cell 0 falls on 0 and each further centre on a
        // multiple of 10. With 20 cells the shift is 95, so the centre of cell 0 lies at -95.
        float e = p + (count / 2) * s - s / 2;
        int q = static_cast<int>(e / s);
        // Rounds to the nearest centre, a tie going to the lower cell. With 20 cells, position 3
        // gives e = 98 and q = 9 with 8 left over, so cell 10; position 0 leaves exactly 5 and
        // stays in cell 9.
        return e - q * s > s / 2 ? q + 1 : q;
    };
    // Rows run along x and columns along z.
    return {one(x, g.rows), one(z, g.columns)};
}

} // namespace

TEST(Levels, EveryFileTheLoaderOpensIsThere) {
    for (const char* shared : {lf::TUNING_FILE, lf::SOFT_LIGHTS_FILE})
        EXPECT_TRUE(gameFileExists(treeName(shared, 0))) << shared;
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        for (const char* required : {lf::GRID_FILE, lf::WALLS_FILE})
            EXPECT_TRUE(gameFileExists(treeName(required, n))) << required;
        for (const char* mesh : {lf::LEVEL_MESH, lf::LIGHT_MAP_MESH, lf::INVISIBLE_WALL})
            EXPECT_TRUE(gameFileExists("xfiles/" + treeName(mesh, n))) << mesh;
        EXPECT_TRUE(gameFileExists("textures/" + treeName(lf::LIGHT_MAP, n)));
        // Every model a placement list names.
        for (const char* list : {lf::WALLS_FILE, lf::BLOCKS_FILE, lf::BIG_BLOCKS_FILE})
            for (const Record& r : readPlacements(treeName(list, n)))
                EXPECT_TRUE(gameFileExists("xfiles/" + r.name)) << r.name;
        // A flip book needs its mesh, its info file and a texture list, whose every word names an
        // image that must exist as well.
        for (const Record& r : readPlacements(treeName(lf::FLIP_BOOKS_FILE, n))) {
            EXPECT_TRUE(gameFileExists("mx/xfiles/" + r.name + ".x")) << r.name;
            EXPECT_TRUE(gameFileExists("mx/" + r.name + "_info.mx")) << r.name;
            for (const std::string& image : words(readGameText("mx/" + r.name + "_tex.mx")))
                EXPECT_TRUE(gameFileExists("mx/textures/" + image)) << image;
        }
        // The models of the hero and of whatever the grid sets loose.
        EXPECT_TRUE(gameFileExists("model/vop1.mdl"));
        Grid g = readGrid(n);
        for (int code : g.codes) {
            if (code >= 80 && code <= 86) {
                // Codes 80 and 81 share monster1.mdl, since the number is held at 1 or more; 86
                // uses monster6.mdl.
                EXPECT_TRUE(gameFileExists("model/monster" +
                                           std::to_string(std::max(1, code - 80)) + ".mdl"));
            }
            if (code == 90) {
                EXPECT_TRUE(gameFileExists("model/bomba1.mdl"));
            }
            if (code == 5 || code == 6) {
                EXPECT_TRUE(gameFileExists("model/monbomb.mdl"));
            }
        }
    }
}

TEST(Levels, StaticModelsStandOnTheCellsTheGridGivesThem) {
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Grid g = readGrid(n);
        ASSERT_FALSE(g.codes.empty());
        // Checks that every record of a list stands inside the grid on a cell with the given code,
        // and returns the distinct cells they cover. inside() has to come first in that test
        // because at() does no checking.
        auto cellsOf = [&](const char* list, int code) {
            std::set<std::pair<int, int>> cells;
            for (const Record& r : readPlacements(treeName(list, n))) {
                auto cell = cellOf(g, r.f[0], r.f[2]);
                EXPECT_TRUE(g.inside(cell.first, cell.second) &&
                            g.at(cell.first, cell.second) == code)
                    << r.name << " at " << r.f[0] << ", " << r.f[2];
                cells.insert(cell);
            }
            return cells;
        };
        size_t walls = cellsOf(lf::WALLS_FILE, 1).size();
        // The set drops repeated cells, so the two counts agree only if no two walls share a cell.
        EXPECT_EQ(walls, readPlacements(treeName(lf::WALLS_FILE, n)).size()) << "one wall a cell";
        std::set<std::pair<int, int>> blocks = cellsOf(lf::BLOCKS_FILE, 2);
        // These cells are known to hold code 2, so equal counts mean that every 2 in the grid has
        // its block model.
        EXPECT_EQ(blocks.size(),
                  static_cast<size_t>(std::count(g.codes.begin(), g.codes.end(), 2)));
        // Big blocks stand on wall cells, code 1. Only the checks inside cellsOf matter here; the
        // cells it returns are not needed.
        cellsOf(lf::BIG_BLOCKS_FILE, 1);
    }
}

TEST(Levels, GridsKeepTheRulesOfTheCellCodes) {
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Grid g = readGrid(n);
        ASSERT_FALSE(g.codes.empty()) << "size or token count";
        int heroes = 0;
        std::map<int, int> teleporters;
        for (int code : g.codes) {
            heroes += code >= 96 && code <= 99;
            if (isTeleporter(code)) ++teleporters[code];
            EXPECT_FALSE(code >= 87 && code <= 89) << "monster kinds above 6 have no tuning";
            EXPECT_EQ(code == 90, n == LEVEL_COUNT && code == 90)
                << "the boss lives on the last level";
        }
        EXPECT_EQ(heroes, 1);
        EXPECT_EQ(std::count(g.codes.begin(), g.codes.end(), 90), n == LEVEL_COUNT ? 1 : 0);
        for (auto [code, count] : teleporters) {
            EXPECT_EQ(count, 1) << "teleporter " << code;
            EXPECT_EQ(teleporters.count(partnerCode(code)), 1u) << "partner of " << code;
        }

        Loaded l = load(g);
        for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.columns; ++c) {
                int code = g.at(r, c);
                // A barrier's run is walked toward higher rows (31) or columns (32).
                if (code == 31 && (r == 0 || g.at(r - 1, c) != 31)) {
                    int end = r;
                    while (end < g.rows && g.at(end, c) == 31)
                        ++end;
                    EXPECT_LT(end, g.rows) << "barrier run at " << r << ", " << c;
                }
                if (code == 32 && (c == 0 || g.at(r, c - 1) != 32)) {
                    int end = c;
                    while (end < g.columns && g.at(r, end) == 32)
                        ++end;
                    EXPECT_LT(end, g.columns) << "barrier run at " << r << ", " << c;
                }
                // A lightning ball finds a blocking cell inside the grid both ways.
                if (code == 33 || code == 34) {
                    int dr = code == 33, dc = code == 34;
                    for (int sign : {1, -1}) {
                        int rr = r, cc = c;
                        while (l.grid.inside(rr, cc) &&
                               (l.grid.at(rr, cc) == 0 || l.grid.at(rr, cc) == 3))
                            rr += sign * dr, cc += sign * dc;
                        EXPECT_TRUE(l.grid.inside(rr, cc)) << "ball track at " << r << ", " << c;
                    }
                }
                if (code == 61 || code == 63) {
                    EXPECT_LT(r + 5, g.rows) << "propeller";
                }
                if (code == 62 || code == 64) {
                    EXPECT_GE(c - 5, 0) << "propeller";
                }
            }
    }
}

TEST(Levels, EveryDotCanBeReachedAndEatenWellWithinTheHardestClock) {
    // Difficulty 4 gives 300 s; the hero walks 30 units a second, 10 a cell.
    const int allowedCells = static_cast<int>(0.6 * 300 * 30 / 10);
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Loaded l = load(readGrid(n));
        ASSERT_NE(l.hero.first, -1);
        EXPECT_GT(l.dots.size(), 20u);
        auto reached = Walker(l.grid).paths(l.hero);
        for (const auto& dot : l.dots)
            EXPECT_TRUE(reached.count(dot)) << "dot at " << dot.first << ", " << dot.second;
        int walked = greedyWalk(l);
        EXPECT_GE(walked, 0);
        EXPECT_LE(walked, allowedCells) << walked / 3.0 << " s of walking";
    }
}

TEST(Levels, TheDesignBringsInOneThingAtATimeAndUsesEveryKind) {
    // Grows from level to level, so the levels have to be read in order from 1.
    std::set<std::string> seen;
    std::set<int> codes;
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::set<std::string> here, fresh;
        for (int code : readGrid(n).codes) {
            codes.insert(code);
            std::string thing = thingOf(code);
            if (thing.empty()) continue;
            here.insert(thing);
            // seen is extended only after the whole grid is read, so a thing that fills many cells
            // of its first level still counts as new, and the set holds it once.
            if (!seen.count(thing)) fresh.insert(thing);
        }
        if (n == 1) {
            EXPECT_EQ(here, std::set<std::string>{"monster kind 0"})
                << "walking, eating, one slow kind";
        } else {
            // A level may also bring in nothing new. The message is built only when the check
            // fails, and then fresh has at least two entries, so reading its first one is fine.
            EXPECT_LE(fresh.size(), 1u) << *fresh.begin() << " and more";
        }
        seen.insert(here.begin(), here.end());
    }
    std::vector<int> every = {2, 4, 5, 6, 90};
    // Adds the unbroken ranges 11 to 20, 31 to 34, 51 to 75 and 80 to 86 to the single codes
    // above.
    for (int first : {11, 31, 51, 80})
        for (int c = first; c <= (first == 11 ? 20 : first == 31 ? 34 : first == 51 ? 75 : 86); ++c)
            every.push_back(c);
    for (int code : every)
        EXPECT_TRUE(codes.count(code)) << "no level uses code " << code;
}

TEST(Levels, FloorFacesFindTheirLightMapCoordinates) {
    for (int n : {1, 18, 30}) {
        SCOPED_TRACE("level " + std::to_string(n));
        gpu::XMesh floor, lightMap;
        std::string error;
        std::vector<uint8_t> a = readGameFile("xfiles/" + treeName(lf::LEVEL_MESH, n));
        std::vector<uint8_t> b = readGameFile("xfiles/" + treeName(lf::LIGHT_MAP_MESH, n));
        ASSERT_TRUE(gpu::parseXFile(a.data(), a.size(), floor, error)) << error;
        ASSERT_TRUE(gpu::parseXFile(b.data(), b.size(), lightMap, error)) << error;
        ASSERT_EQ(floor.indices.size(), lightMap.indices.size());
        // The game matches faces whose three corners are equal in order.
        auto corner = [](const gpu::XMesh& m, size_t i) {
            // Goes through the index list, so the two meshes may share or order their vertices
            // differently and still match face by face.
            const gpu::XVertex& v = m.vertices[m.indices[i]];
            return std::make_tuple(v.x, v.y, v.z);
        };
        // The nine coordinates are compared exactly, with no tolerance. A triangle listed from
        // another of its corners is a different key and does not match.
        std::set<std::tuple<float, float, float, float, float, float, float, float, float>> faces;
        for (size_t i = 0; i < lightMap.indices.size(); i += 3) {
            auto [x0, y0, z0] = corner(lightMap, i);
            auto [x1, y1, z1] = corner(lightMap, i + 1);
            auto [x2, y2, z2] = corner(lightMap, i + 2);
            faces.insert({x0, y0, z0, x1, y1, z1, x2, y2, z2});
            for (int k = 0; k < 3; ++k) {
                const gpu::XVertex& v = lightMap.vertices[lightMap.indices[i + k]];
                EXPECT_TRUE(v.u >= 0 && v.u <= 1 && v.v >= 0 && v.v <= 1);
            }
        }
        int unmatched = 0;
        for (size_t i = 0; i < floor.indices.size(); i += 3) {
            auto [x0, y0, z0] = corner(floor, i);
            auto [x1, y1, z1] = corner(floor, i + 1);
            auto [x2, y2, z2] = corner(floor, i + 2);
            unmatched += !faces.count({x0, y0, z0, x1, y1, z1, x2, y2, z2});
        }
        EXPECT_EQ(unmatched, 0);
        EXPECT_LT(floor.vertices.size(), 65536u) << "16-bit indices";
    }
}

TEST(Levels, TheTuningTableReadsAsMeantAndTheSoftLightsAreThere) {
    std::vector<std::string> tokens = words(readGameText(treeName(lf::TUNING_FILE, 0)));
    // Each entry takes two tokens, a label and then its value: pair 3 is tokens[6] and tokens[7].
    ASSERT_EQ(tokens.size(), 2u * lf::TUNING_ENTRIES);
    float entry[lf::TUNING_ENTRIES] = {};
    for (int pair = 0; pair < lf::TUNING_ENTRIES; ++pair) {
        // Pairs do not have to stand in entry order, so the place in the file is turned into an
        // entry first, and the label must be the one that belongs to that entry.
        int e = lf::tuningEntryOfPair(pair);
        EXPECT_EQ(tokens[2 * pair], lf::TUNING_LABELS[e]) << "pair " << pair;
        entry[e] = std::stof(tokens[2 * pair + 1]);
    }
    // Every value the game reads is usable as it stands, so none falls back.
    for (int e = 0; e < lf::TUNING_ENTRIES; ++e)
        if (lf::tuningMinimum(e) > 0) {
            EXPECT_GE(entry[e], lf::tuningMinimum(e)) << "entry " << e;
        }
    // The monsters stay slower than the hero (30 units a second) at every
    // difficulty, and the traps run quicker on harder ones.
    for (int k = 0; k < 6; ++k)
        EXPECT_LT(
            entry[lf::tuning::MONSTER_SPEED + k] * entry[lf::tuning::MONSTER_SPEED_FACTOR + 2], 30);
    // A shorter period means a quicker trap, so each table's first entry must be greater than the
    // one three places on; equal values fail.
    for (int first : {lf::tuning::BARRIER_PERIOD, lf::tuning::THORNS_54_PERIOD,
                      lf::tuning::PROPELLER_PERIOD, lf::tuning::DOORS_PERIOD})
        EXPECT_GT(entry[first], entry[first + 3]) << "entry " << first;
    EXPECT_LT(entry[lf::tuning::THORNS_55_PERIOD], entry[lf::tuning::THORNS_54_PERIOD])
        << "code 55 thorns are the quick ones";

    std::vector<std::string> lights = words(readGameText(lf::SOFT_LIGHTS_FILE));
    // A light takes 8 tokens. An empty file would pass this check, but the next one asks for at
    // least two lights.
    EXPECT_EQ(lights.size() % 8, 0u);
    EXPECT_GE(lights.size() / 8, 2u) << "walls and blocks take light 1";
}
