// The layout of a level's text files, shared by the game's readers and the
// data-tree generator: file names, the grid's token order, the placement
// and soft-light records, the tuning table's entries and the cell codes.
// Header only, standard library only, so the generator can use it as is.
#pragma once

#include <cstdio>
#include <string>

// The largest number of rows and of columns of a level grid.
constexpr int GRID_SIZE = 60;

namespace level_format {

// ---- File names (printf patterns taking the level number) -----------------

constexpr const char* GRID_FILE = "cfg//level%d.lev";
constexpr const char* WALLS_FILE = "cfg//level%d_1.sta";
constexpr const char* BLOCKS_FILE = "cfg//level%d_2.sta";
constexpr const char* BIG_BLOCKS_FILE = "cfg//level%d_bigblocks_1.sta";
constexpr const char* FLIP_BOOKS_FILE = "cfg//level%d_mx.sta";
constexpr const char* SOFT_LIGHTS_FILE = "cfg/softlight1.lgt"; // every level
constexpr const char* TUNING_FILE = "cfg//speed.cfg";          // every level
constexpr const char* LEVEL_MESH = "level%d_1.x";              // folder "xfiles"
constexpr const char* LIGHT_MAP = "shadow%d.bmp";              // folder "textures"
constexpr const char* LIGHT_MAP_MESH = "level%d_shadow.x";     // folder "xfiles"
constexpr const char* INVISIBLE_WALL = "level%d_transperentWall.x";
// Where the invisible wall is looked for; the resolver finds it as "xfiles".
constexpr const char* INVISIBLE_WALL_FOLDER = "XFILES";

inline std::string levelFileName(const char* pattern, int level) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, level);
    return name;
}

// ---- Level grid ----------------------------------------------------------
// Tokens: rows, columns, then rows x columns codes, column by column from the
// last column down to column 0, each column's codes in row order 0..rows-1.

// The cell of the code at position `index` (0-based) of the code tokens.
inline void gridCellOfToken(int index, int rows, int columns, int& row, int& column) {
    column = columns - 1 - index / rows;
    row = index % rows;
}

inline bool isValidGridSize(int rows, int columns) {
    return rows >= 1 && rows <= GRID_SIZE && columns >= 1 && columns <= GRID_SIZE;
}

// ---- Cell codes ----------------------------------------------------------

namespace code {
constexpr int FREE = 0;    // gets a dot
constexpr int WALL = 1;    // static wall models
constexpr int BLOCK = 2;   // static block models
constexpr int WALKWAY = 3; // walkable, no dot
constexpr int BOX = 4;     // explosive box
constexpr int BOMB_A = 5;  // rolling bombs: 5, 6
constexpr int BOMB_B = 6;
constexpr int TELEPORTER_FIRST = 11; // odd c and c + 1 pair up
constexpr int TELEPORTER_LAST = 20;
constexpr int BARRIER_DOWN_COLUMN = 31; // a run of 31s down a column
constexpr int BARRIER_ALONG_ROW = 32;   // a run of 32s along a row
constexpr int LIGHTNING_BALL_A = 33;
constexpr int LIGHTNING_BALL_B = 34;
constexpr int ELECTRIC_TRAP_FIRST = 51; // 51..53
constexpr int ELECTRIC_TRAP_LAST = 53;
constexpr int THORNS_A = 54;
constexpr int THORNS_B = 55;
constexpr int GUN_FIRST = 56; // 56..60
constexpr int GUN_LAST = 60;
constexpr int PROPELLER_FIRST = 61; // 61, 63 along the rows; 62, 64 along the columns
constexpr int PROPELLER_LAST = 64;
constexpr int DOORS_A = 65;
constexpr int DOORS_B = 66;
constexpr int SLIDING_THORNS_FIRST = 67; // 67..70
constexpr int SLIDING_THORNS_LAST = 70;
constexpr int GLUE_GUN_FIRST = 71; // 71..75
constexpr int GLUE_GUN_LAST = 75;
constexpr int MONSTER_FIRST = 80; // kind = code - 80
constexpr int MONSTER_LAST = 89;
constexpr int BOSS = 90;
constexpr int HERO_FACING_NEG_X = 96; // hero start: turned by 3 pi/2
constexpr int HERO_FACING_NEG_Z = 97; // turned by pi
constexpr int HERO_FACING_POS_X = 98; // turned by pi/2
constexpr int HERO_FACING_POS_Z = 99; // not turned

constexpr bool isHeroStart(int c) {
    return c >= HERO_FACING_NEG_X && c <= HERO_FACING_POS_Z;
}
} // namespace code

// ---- Placement records ("_1", "_2", "_bigblocks_1", "_mx" files) ------------
// 17 tokens: name, 15 numbers f1..f15, one ignored word. Axes are stored with
// y and z swapped; the scale is swapped too except in flip-book files.

constexpr int PLACEMENT_NUMBERS = 15;
// The farthest a placed model may stand from the origin on any axis, in
// world units (the largest grid is 60 cells across); readers take a farther
// coordinate as this.
constexpr float PLACEMENT_POSITION_LIMIT = 100000.0f;

struct Triple {
    float x = 0, y = 0, z = 0;
};

struct Placement {
    std::string name;
    Triple position, right, forward, up, scale{1, 1, 1};
};

// f[0..14] are the file's f1..f15.
inline Placement placementFromNumbers(const std::string& name, const float f[PLACEMENT_NUMBERS],
                                      bool flipBook) {
    Placement p;
    p.name = name;
    p.position = {f[0], f[1], f[2]};
    p.right = {f[3], f[5], f[4]};
    p.forward = {f[6], f[8], f[7]};
    p.up = {f[9], f[11], f[10]};
    p.scale = flipBook ? Triple{f[12], f[13], f[14]} : Triple{f[12], f[14], f[13]};
    return p;
}

inline void placementToNumbers(const Placement& p, bool flipBook, float f[PLACEMENT_NUMBERS]) {
    const float values[PLACEMENT_NUMBERS] = {p.position.x,
                                             p.position.y,
                                             p.position.z,
                                             p.right.x,
                                             p.right.z,
                                             p.right.y,
                                             p.forward.x,
                                             p.forward.z,
                                             p.forward.y,
                                             p.up.x,
                                             p.up.z,
                                             p.up.y,
                                             p.scale.x,
                                             flipBook ? p.scale.y : p.scale.z,
                                             flipBook ? p.scale.z : p.scale.y};
    for (int i = 0; i < PLACEMENT_NUMBERS; ++i)
        f[i] = values[i];
}

// The word written as the 17th token; readers ignore it.
constexpr const char* PLACEMENT_END_WORD = "-";

// ---- Soft-light records ("cfg/softlight1.lgt") -----------------------------
// 8 tokens: an ignored word, x y z, r g b (0..1 each), range.

constexpr int SOFT_LIGHT_NUMBERS = 7;

struct SoftLightRecord {
    float x = 0, y = 0, z = 0;
    float red = 0, green = 0, blue = 0; // 0..1; the game stores x 255
    float range = 0;
};

constexpr const char* SOFT_LIGHT_WORD = "light";

// ---- Tuning table ("cfg//speed.cfg") -----------------------------------------
// 56 pairs "label value". Pair p lands in entry tuningEntryOfPair(p): pairs
// 28..31 and 32..35 trade places; all others keep their index.

constexpr int TUNING_ENTRIES = 56;

constexpr int tuningEntryOfPair(int pair) {
    if (pair >= 28 && pair <= 31) return pair + 4;
    if (pair >= 32 && pair <= 35) return pair - 4;
    return pair;
}
// The swap is its own inverse.
constexpr int tuningPairOfEntry(int entry) {
    return tuningEntryOfPair(entry);
}

// Entry indices. "By difficulty" entries are four in a row, for difficulty
// 1..4 (any other difficulty takes the first).
namespace tuning {
constexpr int MONSTER_SPEED = 0;         // 0..5: by model "monster1.mdl".."monster6.mdl"
constexpr int MONSTER_SPEED_FACTOR = 6;  // 6..8: factor at difficulty 2, 3, 4
constexpr int SHOT_PERIOD = 9;           // seconds between shots (monsters, cannons)
constexpr int SHOT_RARITY = 10;          // 10..15: kinds 0 and 1 take 10, kind k>=2 takes 9 + k
constexpr int SHOT_RARITY_DROP = 16;     // 16..18: subtracted at difficulty 2, 3, 4
constexpr int UNUSED_19 = 19;            // not read
constexpr int CANNON_FIRE_CHANCE = 20;   // 20..23 by difficulty
constexpr int BARRIER_PERIOD = 24;       // 24..27 by difficulty
constexpr int UNUSED_28 = 28;            // 28..30 not read
constexpr int THORNS_55_PERIOD = 31;     // every difficulty
constexpr int THORNS_54_PERIOD = 32;     // 32..35 by difficulty
constexpr int PROPELLER_PERIOD = 36;     // 36..39 by difficulty
constexpr int DOORS_PERIOD = 40;         // 40..43 by difficulty; sliding thorns 67..70 too
constexpr int LIGHTNING_BALL_SPEED = 44; // 44..47 by difficulty
constexpr int ELECTRIC_TRAP_SPEED = 48;  // 48..51 by difficulty
constexpr int ELECTRIC_TRAP_PERIOD = 52; // 52..55 by difficulty
} // namespace tuning

// The label written before each entry's value, by entry index.
constexpr const char* TUNING_LABELS[TUNING_ENTRIES] = {"monster1Speed",
                                                       "monster2Speed",
                                                       "monster3Speed",
                                                       "monster4Speed",
                                                       "monster5Speed",
                                                       "monster6Speed",
                                                       "speedFactorLevel2",
                                                       "speedFactorLevel3",
                                                       "speedFactorLevel4",
                                                       "shotPeriod",
                                                       "shotRarityKind1",
                                                       "shotRarityKind2",
                                                       "shotRarityKind3",
                                                       "shotRarityKind4",
                                                       "shotRarityKind5",
                                                       "shotRarityKind6",
                                                       "rarityDropLevel2",
                                                       "rarityDropLevel3",
                                                       "rarityDropLevel4",
                                                       "unused19",
                                                       "gunFireChance1",
                                                       "gunFireChance2",
                                                       "gunFireChance3",
                                                       "gunFireChance4",
                                                       "barrierPeriod1",
                                                       "barrierPeriod2",
                                                       "barrierPeriod3",
                                                       "barrierPeriod4",
                                                       "unused28",
                                                       "unused29",
                                                       "unused30",
                                                       "thornsSlowPeriod",
                                                       "thornsPeriod1",
                                                       "thornsPeriod2",
                                                       "thornsPeriod3",
                                                       "thornsPeriod4",
                                                       "propellerPeriod1",
                                                       "propellerPeriod2",
                                                       "propellerPeriod3",
                                                       "propellerPeriod4",
                                                       "doorsPeriod1",
                                                       "doorsPeriod2",
                                                       "doorsPeriod3",
                                                       "doorsPeriod4",
                                                       "lightningBallSpeed1",
                                                       "lightningBallSpeed2",
                                                       "lightningBallSpeed3",
                                                       "lightningBallSpeed4",
                                                       "electricTrapSpeed1",
                                                       "electricTrapSpeed2",
                                                       "electricTrapSpeed3",
                                                       "electricTrapSpeed4",
                                                       "electricTrapPeriod1",
                                                       "electricTrapPeriod2",
                                                       "electricTrapPeriod3",
                                                       "electricTrapPeriod4"};

// The bounds the game keeps a tuning entry in. `minimum` is the least value
// for an entry that it divides by, takes a remainder of or times with: any
// value below it, positive ones too (a speed of 0.5 becomes 1), is raised to
// it, and so is the 0 of an entry the file does not hold (or of no file);
// 0 means the entry has no minimum. A value above `maximum` is taken as it,
// and entries without a minimum are kept above minus it as well.
struct TuningBounds {
    int first, end; // the entries first..end-1
    float minimum, maximum;
};

// Speeds 1..1000 units/s, speed factors 0.1..10, periods 0.1..3600 s,
// rarities and fire chances from 1; everything else up to 1000000.
constexpr TuningBounds TUNING_BOUNDS[] = {
    {tuning::MONSTER_SPEED, tuning::MONSTER_SPEED_FACTOR, 1.0f, 1000.0f},
    {tuning::MONSTER_SPEED_FACTOR, tuning::SHOT_PERIOD, 0.1f, 10.0f},
    {tuning::SHOT_PERIOD, tuning::SHOT_RARITY, 0.1f, 3600.0f},
    {tuning::SHOT_RARITY, tuning::SHOT_RARITY_DROP, 1.0f, 1000000.0f},
    {tuning::CANNON_FIRE_CHANCE, tuning::BARRIER_PERIOD, 1.0f, 1000000.0f},
    {tuning::BARRIER_PERIOD, tuning::UNUSED_28, 0.1f, 3600.0f},
    {tuning::THORNS_55_PERIOD, tuning::LIGHTNING_BALL_SPEED, 0.1f, 3600.0f},
    {tuning::LIGHTNING_BALL_SPEED, tuning::ELECTRIC_TRAP_PERIOD, 1.0f, 1000.0f},
    {tuning::ELECTRIC_TRAP_PERIOD, TUNING_ENTRIES, 0.1f, 3600.0f},
};

constexpr TuningBounds tuningBounds(int entry) {
    for (const TuningBounds& bounds : TUNING_BOUNDS)
        if (entry >= bounds.first && entry < bounds.end) return bounds;
    return {entry, entry + 1, 0.0f, 1000000.0f};
}

constexpr float tuningMinimum(int entry) {
    return tuningBounds(entry).minimum;
}

constexpr float tuningMaximum(int entry) {
    return tuningBounds(entry).maximum;
}

} // namespace level_format
