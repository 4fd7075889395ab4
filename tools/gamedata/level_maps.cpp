/*
 * Keeps the hand-drawn level maps as text, with a table that gives each map character its cell
 * code, and turns a drawing into a checked grid. Data flows one way: levelMaps splits the drawings
 * into lines once and keeps them, gridOf takes one split map, checks its size, widths and
 * characters and turns it to the game's axes, and LevelGrid::code then translates a stored
 * character into its number. Splitting does no checking, so a mistake in a drawing shows only when
 * gridOf is called for that level. The legend is the one table behind both the check and the
 * translation, which is why a grid made by gridOf can be translated without a further test. Both
 * tables are constant, so nothing here changes after it has been built.
 */
#include "level_maps.h"

#include <stdexcept>

#include "world/level_format.h"

namespace {

namespace code = level_format::code;

// Map characters. Directions are those of the map: right is +x (the next
// row), up is +z (the next column).
const std::vector<CellKind> kLegend = {
    {'.', code::FREE, "floor with a dot"},
    {',', code::WALKWAY, "floor without a dot (the hero does not walk on it)"},
    {'#', code::WALL, "wall"},
    {'W', code::WALL, "wall under a big block (2 x 2 squares)"},
    {'B', code::BLOCK, "block the hero can shoot away"},
    {'X', code::BOX, "explosive box"},
    {'o', 5, "rolling bomb"},
    {'O', 6, "fast rolling bomb"},
    {'1', 11, "teleporter, goes to 2"},
    {'2', 12, "teleporter, goes to 1"},
    {'3', 13, "teleporter, goes to 4"},
    {'4', 14, "teleporter, goes to 3"},
    {'5', 15, "teleporter, goes to 6"},
    {'6', 16, "teleporter, goes to 5"},
    {'7', 17, "teleporter, goes to 8"},
    {'8', 18, "teleporter, goes to 7"},
    {'9', 19, "teleporter, goes to 0"},
    {'0', 20, "teleporter, goes to 9"},
    {'-', 31, "electric barrier, a run left to right"},
    {'|', 32, "electric barrier, a run top to bottom"},
    {'=', 33, "lightning ball running left and right"},
    {':', 34, "lightning ball running up and down"},
    {'*', 51, "electric trap standing still"},
    {'>', 52, "electric trap moving left and right"},
    {'^', 53, "electric trap moving up and down"},
    {'t', 54, "floor thorns"},
    {'T', 55, "quick floor thorns"},
    {'G', 56, "turning cannon"},
    {'R', 57, "cannon firing right"},
    {'L', 58, "cannon firing left"},
    {'U', 59, "cannon firing up"},
    {'D', 60, "cannon firing down"},
    {'P', 61, "propeller: this post and four blade cells to its right, then a '+'"},
    {'Q', 62, "propeller: this post and four blade cells below it, then a '+'"},
    {'p', 63, "propeller as P, turning the other way"},
    {'q', 64, "propeller as Q, turning the other way"},
    {'+', code::WALL, "the far post of a propeller"},
    {'S', 65, "doors across an up-down corridor"},
    {'s', 66, "doors across a left-right corridor"},
    {'K', 67, "sliding thorns across an up-down corridor"},
    {'k', 68, "sliding thorns across a left-right corridor"},
    {'Y', 69, "quick sliding thorns across an up-down corridor"},
    {'y', 70, "quick sliding thorns across a left-right corridor"},
    {'J', 71, "turning glue cannon"},
    {'}', 72, "glue cannon firing right"},
    {'{', 73, "glue cannon firing left"},
    {'A', 74, "glue cannon firing up"},
    {'V', 75, "glue cannon firing down"},
    {'a', 80, "monster of kind 0: slow"},
    {'b', 81, "monster of kind 1: shoots"},
    {'c', 82, "monster of kind 2: takes two hits"},
    {'d', 83, "monster of kind 3: shoots, takes two hits"},
    {'e', 84, "monster of kind 4: takes three hits"},
    {'f', 85, "monster of kind 5: quick, shoots"},
    {'g', 86, "monster of kind 6: shoots glue, takes five hits"},
    {'Z', code::BOSS, "the boss"},
    {'@', code::HERO_FACING_POS_Z, "hero start, facing up"},
};

// The maps. Each level adds at most one new thing to those before it.
struct MapSource {
    // The level's number, which is also what fault prints, so it must match the drawing beside it
    // or an error will point at the wrong map. The table runs from 1 to 32 without gaps and in
    // order, so level n stands at index n - 1. Nothing in this code enforces that, so keep the
    // order when adding or moving a map.
    int number;
    // Text for people: linesOf and gridOf take no notice of it, so rewording it cannot change a
    // grid. It points to a string literal, which lives as long as the program.
    const char* title;
    // The drawing as a raw string, with the top line of the picture first. It opens with a line
    // break straight after the bracket and closes with one before the final bracket, so that the
    // lines stand under each other in the source; linesOf drops the empty piece this makes. Every
    // other character counts as a cell, so indenting a map or leaving a trailing blank makes
    // gridOf reject it. The closing bracket and the double quote are not map characters, so no
    // valid drawing can end the raw string early.
    const char* text;
};

// clang-format off
const MapSource kMaps[] = {
    {1, "First steps: walking, eating and a slow monster", R"(
###############
#@....#...#...#
#.###.#a###.#.#
#...#.#.....#.#
###.#####.###.#
#.............#
#.#####.###.#.#
#.#.a.#.....#.#
#.#.#.#######.#
#.............#
###############
)"},
    {2, "Teleporters", R"(
#################
#@#...#2#.......#
#.#.#.#.#.#.###.#
#...#...#a....#1#
#.#####.#.###.###
#.#.a.....#.....#
#.###.#.#######.#
#.#...#.........#
#.###.#.#######.#
#...#.#.....#...#
#.###.#####.#.#.#
#.....#.......#.#
#################
)"},
    {3, "Blocks to shoot through", R"(
###################
#@#...............#
#.#BB####.###.#B#B#
#.......#...#.....#
###.###.###.#######
#.#.#.#.#.#.#.....#
#.#.#.#.#a#.#.###.#
#.a.#.#.......B.#.#
###.#.#.#B#####.#.#
#...#.#B..#.....#.#
#.#.#.###.#.#####.#
#...#....a........#
###################
)"},
    {4, "Tough monsters that take two hits", R"(
###################
#@....#....B......#
#.#.#.#.#.#######.#
#.#.#.#.#.#.......#
#.#.#####.###.###.#
#...#.#.#.....#c..#
#.###.#c#.#.B######
#...#.....#.......#
###.#####.#.#####.#
#B..#...#.#....a..#
###.#.#.#.B.#.#####
#.#.#.#...#.#.#...#
#.#.#.#.#.#.#.###.#
#.....#.....#.....#
###################
)"},
    {5, "Floor thorns", R"(
#####################
#@......#.#.......#t#
#.###.#t#.#.#####.#.#
#...#...#.#.#.......#
###.#####.#.#.#######
#t....#.........#...#
###.#B###.###.#.#.#B#
#.c...#.....#.....#.#
#.###.#.###.###.#.#.#
#.......#.#.B...#.#a#
###.#####.#.#.#####.#
#2#...#..t#.B.#.....#
#.###.#.#.#.#.#.#####
#.......#.#1#...c...#
#####################
)"},
    {6, "Monsters that shoot", R"(
#####################
#@..#...#1#...#.....#
###.#.###.#.#.#.#####
#.......#...#...#...#
#.#.###.#.###.###.#.#
#...#...#.....#...#.#
#.###.#.#.#####.#.#.#
#.#...#.....#b#.#.#.#
#.###.#####.#.#.#.#.#
#.#...#...#.......#.#
#.#.###.###.#.#.###.#
#.......#.t.#.#.#.b.#
###.#a###b###.###.###
#...#.#2#.#.#...#...#
#.#.#.#.#.#.###.###.#
#...#...#.t.....#...#
#####################
)"},
    {7, "Explosive boxes", R"(
#######################
#@#..B#.#.....#...#..B#
#.#.#.#.#.#.#####.#.###
#.#.....#.#..X....#b..#
#.#####.#.#.###.#.#.###
#.............#.#....X#
#######B###.#.#.#.#.###
#.#............b#.#...#
#.###.#.#X#.###.#.#.#.#
#...t.#...#...#.#.#.#.#
#.#.###.#.#.###B###.#.#
#.#.#...#.#...#.....#.#
#.#.#.#######.#.#######
#.#.#.#......t#.#...#.#
#.###.#.#.###.#.X.#.#.#
#.....#a#.....#...#.b.#
#######################
)"},
    {8, "Cannons", R"(
#######################D#
#@........#...#......1#.#
###.#####.#.#######.###.#
#.......X...#.#.#.#.#.#.#
#.#####.#.###.#.#.#.#.#.#
#.#2..........#...b...#.#
#######.#####.###.#####.#
#.....#.......#...#.....#
#.#.#######.###.#.#.###.#
#.#.#...X.......#.....#.#
#.#.#a###.#.#.#.#.###a#.#
#.#.#.#...#...#.#...#.#.#
#.#.#.#.#######.#.###.###
#.#.#.....#...#b#...#...#
#.#####.###.#.###.#.#.#.#
#.......#...#.....#.....#
#########################
)"},
    {9, "Electric barriers", R"(
#########################
#@......#...#.......#...#
#D#.###.#.#####.#.#.###.#
#.#.#.#.#.....#.......#.#
#.#.#.#######.###.###|#.#
#.#.#.#.#.#.#.....#.#...#
#.#.#.#.#.#.###.###.###.#
#...#.........#.#....b-.#
#.###.#.#.#####.#.###.###
#..a..#.#.......#.#.#...#
#.#####.#.###.###.#.#####
#.#...#.X...#..b..#...#.#
#.#.#.#####.#.#.#.###.#.#
#...#.#...#.#.#.#.......#
#####a###.###.#.#.#.#.#.#
#.......#.....#.#.#.#.#.#
#.#####.###.#.#.#.#.#|#.#
#.....#...b...X...#.#.#.#
#########################
)"},
    {10, "Shooting runners", R"(
###########################
#@....#.#2....#..3#.#.....#
#.#####.###.###.###.#.###.#
#...#.......c.#....b#...#.#
###.###.#####.#.#####.#.#.#
#.#.#.#.....#.........#.#.#
#.#.#.#####.#.#########.#.#
#.......#........d..#...#.#
#.#.###.#.#.###.###.#.###.#
#.....#...#.#.....#.....#.#
#####.#####.#.###.#######.#
#..d#t......#.#...........#
#.###.#####.###.###########
#.........#.#..t.d..#1....#
#######.###.###.#######.#.#
#...-.......#...#...-...#.#
###.#.###.###.###.#######.#
#...#.....#4..........#...#
###########################
)"},
    {11, "Electric traps", R"(
#############################
#@#...........#.--..#.......#
#.#.#####d###.#d#####.#####.#
#...#...#.....#...#.#.....#.#
#.###.#.###.#####.#.#*#.#.#.#
#...#.#.#...#.#.#.#*..#.#...#
#.#.#.#.#.###.#.#.###.#.#.###
#.#...d.#...#.....#.#..X#...#
#.#####.###.#.#.###.#######.#
#.#.....#t#.#.#.#.*.#...X...#
#.#####.#.#.#.#.#.#####.#.###
#.#.....................#...#
#.#####.###.#########.#.###.#
#.#c....#...#.....#...#.....#
#|#.#####.#.#.#.#.#.#.#.###.#
#|#.#.#.#*#.#.#.#.#.#.#...#.#
#|###.#.###.#d#.#.#.#####.###
#...t...........#.#.#.......#
#############################
)"},
    {12, "Doors", R"(
#############################
#@..#####.......#######...#.#
#D#.#.###.#.###.#######.#.#d#
#...#.###...#...........#...#
#.###.###.###.#######.#######
#.#.........#.......#.......#
#.#.#######.#.#########.###.#
#.#................s..#...#.#
#.#.#.#######.#######.###.#.#
#...#...........#.#.#.#4..#.#
###########.#####a#.#.#####.#
#2....#.............#.#.....#
#####.#.###.#.#.###.###.#####
#.....#...s.#.#.#.s.#......a#
#.###.#.#.#.#.#########.###.#
#.#.-.#.#.#..........d#...#1#
#.#.###.#####.#####.#.#.#.###
#.....#.#...#...#...#.#.#...#
###.#.#.#.###.#####.#.#.#####
#...#......c#3#.....#.d..-..#
#############################
)"},
    {13, "Heavy monsters that take three hits", R"(
###############################
#@....#...#.#.#...#.#.#.....#.#
#####.#.#.#.#.#.###.#.#e#####.#
#.......#.......#.....#.......#
#.#####.#####.#.#.#####.#######
#.#.b.#.....#...#.#.....#.....#
###.#######.###.#.#.#X###.###.#
#...#............d#.....#.#t..#
#.#.#######.#.#S#.#.#####.#.WW#
#.#.....#..a#.#.#.#.........WW#
#.##WW#.#.#####.###.#######.###
#...WW#.............#.....#...#
#WWWW##############.#X###.#b#.#
#WWWW....t....#.........#...#.#
#WWWWWWWW.###.###.#.#########.#
#WWWWWWWW...#...#...#.#...#.#.#
#WWWWWW##.#.###.###.#.#.#.#.WW#
#WWWWWW...#....e#...#.#.#...WW#
#WWWWWW.###.###.#.###S#.#.WWWW#
#WWWWWW...#.............#.WWWW#
###############################
)"},
    {14, "Turning cannons", R"(
#################################
#@......#1..............WWWW#####
#.###.#.#####.#####.#.#.WWWW#####
#...#..e#####.#...#.#...WW#######
###.#.#.#####.#.#.#.#|#.WWWW#####
#...#.#....e#S#.G.#.#|#.##WW#####
#.###.###.###.#.#.#.#.#.#######.#
#.#.-.......#.#...#.#.......#.#.#
#.#.###.###.#.#.###.#########.#.#
#a#...#.#e..............#.......#
#.###.###.#######.#####.#.#.##WW#
#...#.#.........#.#.#...#.#..4WW#
#.#.#####.#.#.###.#.#####.##WWWW#
#.#.#...#...#.#.......#.....WWWW#
###.#.#.#.#####.###.#.#.#.#.WWWW#
#...#.#.#..3#...#...#.#.#.#.WWWW#
#.###.#.#.#####.#####.###.WWWWWW#
#.#b..#...#.........#.....WWWWWW#
#######.###.G##.#.#######.WWWWWW#
#...s...#2..#...#...a.....WWWWWW#
#################################
)"},
    {15, "Lightning balls", R"(
###################################
#@#.....B...............=.WWWWWWWW#
#.#.###.#########.#.####WWWWWWWWWW#
#...#c........#...#.....WWWWWWWWWW#
###.###.#.###t#.###.WW#.WWWWWWWWWW#
#.....#.#.#.....#...WW#.WWWWWWWWWW#
#.#######.#####.#.#####.WWWWWWWWWW#
#...#.....#.#b..#...#..eWWWWWWWWWW#
#####.#####.#.#:#.#####.##WWWWWWWW#
#.....#...#.#....e..#...#...WWWWWW#
#.#B#.#.#.#.###.#.###.#####.WWWWWW#
#*..#.#.#...#...#.....#.....WWWWWW#
#.#.#######.#.#.#######.#.##WWWWWW#
#.#.#.....#...#.......#.#t......L##
###.#####.#.###.###.#.#.#####.WWWW#
#...#.....#.#...#...#.....#.e.WWWW#
#.#U###.#.#.B.#.#.#######.#.WWWWWW#
#.WW#..*#...#.#.#...B...#...WWWWWW#
##WW###.#####.#.###.#.###.WWWWWWWW#
#####.......c.#.....#e..=.WWWWWWWW#
###################################
)"},
    {16, "Moving electric traps", R"(
#####################################
#@..........>.....................WW#
#.WW#.WWWWWWWWWW#.WWWWWW#.WWWWWWWWWW#
#.WW#.WWWWWWWWWW#.WWWWWW#.WWWWWWWWWW#
#.###.WW#########.####WW#.########WW#
#....aWW#..b.......b..WW#.........WW#
#.WWWWWW#.WW#.WW#.WW#.WW#.WWWWWW#.WW#
#.WWWWWW#.WW#.WW#:WW#.WW#.WWWWWW#.WW#
#.#######.WW#.WW#.###.WW#:WW#####.WW#
#.........WW#aWW#.....WW#.WW#.....WW#
#WWWW.WW#.WW#.WWWWWWWWWW#.WW#.WW#.WW#
#WWWW.WW#.WW#.WWWWWWWWWW#bWW#XWW#.WW#
#####.WW#.WW#.########WW#.###.WW#.WW#
#.....WW#.WW#..t......WW#.....WW#.WW#
#.WWWWWWWWWW#.WWWWWW#.WWWWWW#.WWWWWW#
#^WWWWWWWWWW#.WWWWWW#.WWWWWW#.WWWWWW#
#.WW######WW#.WW#####.WW#####.####WW#
#.WW#...>.WW#.WW#.....WW#.........WW#
#.WW#.WW#.WW#.WWWWWW#.WW#.WWWWWWWWWW#
#.WW#.WW#.WW#.WWWWWW#.WW#.WWWWWWWWWW#
#.###.WW#.WW#.#######.###.########WW#
#.....WW#.WW#e......t.e......-..-.###
#####################################
)"},
    {17, "Quick shooters", R"(
#######################################
#@WW#.........d...WW#.................#
#.WWWWWWWWWWWWWWG.WWWWWWWWWWWWWW#.WW#.#
#.WWWWWWWWWWWWWW#.WWWWWWWWWWWWWW#.WW#.#
#.WW##WW#########.WW##########WW#.###.#
#.....WW#..........e....d.B...WW#.....#
#.WW#.WWWWWW#.WW#.WWWWWW#.WW#.WWWWWW#.#
#.WW#:WWWWWW#.WW#.WWWWWW#.WW#.WWWWWW#.#
#.###.####WW#.WW#.WW#####.###.#######.#
#.........WW#.WW#.WW#..........=......#
#.WW#.WWWWWW#.WW#.WWWWWWWWWWWWWWWWWWWW#
#.WW#.WWWWWW#.WW#.WWWWWWWWWWWWWWWWWWWW#
#.WW#.WW#####.WW#c#####################
#.WW#.WW#.....WW#.....B...............#
#.WW#.WW#.WW#.WWWWWW#.WWWWWWWWWWWWWW#.#
#.WW#fWW#.WW#.WWWWWW#.WWWWWWWWWWWWWW#.#
#.WW#.WW#.WW#.####WW#.####WW#########.#
#.WW#.WW#.WW#.....WW#.....WW#.........#
#.WW#.WWWWWW#.WWWWWWWWWW#.WW#.WW#.WW#.#
#.WW#.WWWWWW#.WWWWWWWWWW#.WW#.WW#.WW#.#
#fWW#.#######.###########.###.WW#.###.#
#.WW#...........X.......b.....WW#.....#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#######################################
)"},
    {18, "Propellers", R"(
#########################################
#@........WW#.........WW#............4WW#
#.WWWWWW#.WWWWWWWWWW#.WW#.WWWWWWWWWWWWWW#
#.WWWWWW#.WWWWWWWWWW#SWW#.WWWWWWWWWWWWWW#
#.####WW#fWW##WW#####.WW#.########WW##WW#
#.....WW#.WW#.WW#.................WW#1WW#
#WWWW.WW#.WW#.WWWWWW#.WWWWWWWWWW#.WW#.WW#
#WWWW.WW#.WW#.WWWWWW#tWWWWWWWWWW#.WW#.WW#
#####.###.WW#.####WW#.###########.Q##.WW#
#.d........a......WW#.f.........f.....WW#
#.WWWWWW#.WWWWWW#.WW#.WWWWWW#.#....WW#WW#
#.WWWWWW#SWWWWWW#.WW#.WWWWWW#.#....WWWW##
#.WWWWWW#.####WW#.###.####WW#.#....##WW##
#.WWWWWW#.....WW#...a...f.WW#...c.+...WW#
#.WWWWWWWWWWWWWWWWWWWWWW#.WW#.WW#.WW#.WW#
#.WWWWWWWWWWWWWWWWWWWWWW#.WW#.WW#.WW#.WW#
#.WW##############WW#####.WW#.WW#.WW#.WW#
#.WW#2............WW#.....WW#.WW#.WW#.WW#
#.WWWWWWWWWWWWWW#.WW#.WW#.WW#.WW#.WW#.WW#
#.WWWWWWWWWWWWWW#.WW#.WW#.WW#.WW#.WW#.WW#
#.WWWWWW#########.###.WW#.WW#.WW#.###.WW#
#.WWWWWW#...*.........WW#.WW#.WW#.....WW#
#.WWWWWWWWWW#.WW#.WW#.WW#.WWWWWWWWWW#.WW#
#.WWWWWWWWWW#.WW#.WW#.WW#.WWWWWWWWWW#.WW#
#.WWWWWW#####.WW#.WW#.WW#t###########.WW#
#3WWWWWW#.*...WW#.WW#.WW#.............###
#########################################
)"},
    {19, "Rolling bombs", R"(
###########################################
#@............WW#.........................#
#WWWWWWWWWW#G.WW#.WWWWWWWWWWWWWWWWWW#.WWWW#
#WWWWWWWWWWWW.WW#.WWWWWWWWWWWWWWWWWW#.WWWW#
###########WW.WW#.###################.WWWW#
#...................................f.WWWW#
#.WWWWWW#.WW#.WW#oWWWWWWWWWWWWWW#.WWWWWWWW#
#.WWWWWW#.WW#.WW#.WWWWWWWWWWWWWW#.WWWWWWWW#
#c####WW#.WW#.WW#.############WW#.WWWWWWWW#
#.....WW#.WW#bWW#.............WW#.WWWWWWWW#
#.WW#.WW#.WW#.WW#.WWWWWW#.WW#.WW#.WWWWWWWW#
#.WW#.WW#.WW#.WW#.WWWWWW#.WW#.WW#.WWWWWWWW#
#.WW#.WW#.WW#.###.####WW#.###.WW#.####WWWW#
#.WW#.WW#dWW#..=......WW#.....WW#t....WWWW#
#.WW#.WWWWWWWWWW#.WW#.WWWWWWWWWWWWWW#.WWWW#
#.WW#.WWWWWWWWWW#.WW#oWWWWWWWWWWWWWW#.WWWW#
#.###.########WW#.WW#.####WW##WW#####.#####
#........f....WW#.WW#.....WW#.WW#.d.......#
#WWWWWWWWWWWW.WW#.WW#.WW#SWW#.WW#.WWWWWWWW#
#WWWWWWWWWWWW.WW#.WW#.WW#.WW#.WW#.WWWWWWWW#
#############.###.WW#.###.###.WW#.#########
#..........=...s..WW#.........WW#..f......#
#.WW#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.#
#tWW#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.#
#.WW#.####################WWWWWWWWWW#####.#
#.WW#..................f..WWWWWWWWWW#.....#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
###########################################
)"},
    {20, "Sliding thorns", R"(
#############################################
#@WW#.............WW#.....t..2WWWWWWWWWWWWWW#
#.WW#.WWWWWWWWWW#.WW#.WWWWWWWWWWWWWWWWWWWWWW#
#.WW#.WWWWWWWWWW#.WW#.WWWWWWWWWWWWWWWWWWWWWW#
#.WW#.WW#########.WW#.########WWWWWWWWWWWWWW#
#.....WW#.........f..............5WWWWWWWWWW#
#.WW#.WWWWWW#.WW#.WWWWWWWWWW#.WWWWWWWWWWWWWW#
#.WW#.WWWWWW#.WW#.WWWWWWWWWW#.WWWWWWWWWWWWWW#
#.WW#.WW##WW#.WW#.WW##WW##WW#.####WWWWWWWWWW#
#oWW#.WW#6WW#.WW#.WW#.WW#.WW#.......k....4WW#
#.WW#.WW#.WWWWWW#^WW#.WW#.WWWWWWWWWWWWWWWWWW#
#.WW#.WW#.WWWWWW#.WW#.WW#.WWWWWWWWWWWWWWWWWW#
#.WW#.###.####WW#.###.###.WW##############WW#
#.WW#.........WW#.........WW#..k..........WW#
#.WW#.WWWWWW#.WWWWWWWWWW#.WW#.WWWWWW#.WW#:WW#
#.WW#.WWWWWW#.WWWWWWWWWW#.WW#.WWWWWW#.WW#.WW#
#.WW#.####WW#.WW#########.###.WW#####.###.WW#
#.WW#.....WW#.WW#..........k..WW#.....f...WW#
#.WWWWWW#.WW#.WW#.WWWWWW#.WWWWWW#.WWWWWWWWWW#
#.WWWWWW#.WW#dWW#.WWWWWW#.WWWWWW#.WWWWWWWWWW#
#.#######.WW#.###.WW#####.####WW#.WWWWWWWWWW#
#.........WW#.....WW#.......f.WW#.WWWWWWWWWW#
#WWWWWWWW.WWWWWW#.WW#.WW#.WWWWWW#.WWWWWWWWWW#
#WWWWWWWW.WWWWWW#.WW#:WW#.WWWWWW#.WWWWWWWWWW#
######WW#.WW#####.WW#.###.WWWWWW#fWWWWWWWWWW#
#.t.a.WW#.WW#3....WW#.....WWWWWW#.WWWWWWWWWW#
#.WW#.WW#.WWWWWW#.WWWWWWWWWWWWWW#.WWWWWWWWWW#
#.WW#.WW#.WWWWWW#.WWWWWWWWWWWWWW#.WWWWWWWWWW#
#.WW#.###.#######.###############.WWWWWWWWWW#
#1WW#...............d..........>.cWWWWWWWW###
#############################################
)"},
    {21, "Glue cannons", R"(
###############################################
#@....WW#.............WW##WW#.........WWWWWWWW#
#WWWW.WW#.WW#.WWWWWW#.WW##WW#.WW#.WW#.WWWWWWWW#
#WWWW.WW#.WW#.WWWWWW#.WW##WW#.WW#.WW#.WWWWWWWW#
##WW#.WW#.WW#.WW#####cWW##WW#.WW#.WW#.WWWWWWWW#
#1WW#.WW#.WW#3WW#####...##WW#5WW#.WW#.....WWWW#
#.WW#.WW#eWWWWWWWWWW#.WWWWWWWWWW#.WWWWWW#.WWWW#
#.WW#.WW#.WWWWWWWWWW#.WWWWWWWWWW#.WWWWWW#.WWWW#
#.WW#.WW#.WW#########.####WW#####.#######.WWWW#
#.WW#.WW#.WW#.............................WWWW#
#.WW#.WW#.WW#.WWWWWW#.WWWWWWWWWWWWWWWWWW#AWWWW#
#eWW#KWW#.WW#.WWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWW#
#.###.WW#.WW#.#####WW.####WW######WWWWWWWWWWWW#
#.....WW#.WW#.....{WW....2WW#.....WWWWWWWWWWWW#
#.WWWWWW#fWWWWWW#.WW#.WWWWWWWWWW#.WWWWWWWWWWWW#
#.WWWWWW#.WWWWWW#.WW#.WWWWWWWWWW#.WWWWWWWWWWWW#
#.####WW#.####WW#.###.########WW#.WWWWWWWWWWWW#
#..*..WW#.*...WW#.X......d....WW#.WWWWWWWWWWWW#
#WWWW.WW#.WW#.WW#.WWWWWWWWWW#.WW#.WWWWWWWWWWWW#
#WWWW.WW#.WW#.WW#.WWWWWWWWWW#.WW#.WWWWWWWWWWWW#
#####.WW#.WW#.###.########WW#.###.WWWWWWWWWWWW#
#.........WW#.............WW#...a.WWWWWWWWWWWW#
#.WW#.WWWWWW#.WWWWWW#.WW#cWWWWWWWWWWWWWWWWWWWW#
#.WW#.WWWWWW#.WWWWWW#.WW#.WWWWWWWWWWWWWWWWWWWW#
#.###.####WW#.####WW#.WW#.####WWWWWWWWWWWWWWWW#
#..B.....BWW#....6WW#.WW#....4WWWWWWWWWWWWWWWW#
#.WWWWWW#.WW#.WWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWW#
#.WWWWWW#.WW#.WWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWW#
#.#######.WW#.#######f#########WWWWWWWW#WWWWWW#
#....f....WW#.............k...{WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW########
###############################################
)"},
    {22, "Glue monsters", R"(
#################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.........WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WW#####.WW#
#WWWWWWWWWWWW@WWWWWWWWWWWWWWWWWW#.....WW#.....WW#
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWW#.WW#.WWWWWW#.WW#
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWW#gWW#.WWWWWW#.WW#
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWW#.WW#.WW##WW#.WW#
#WWWW6WWWWWW#.........WW#.........WW#.WW#3WW#1WW#
#WWWW.WWWWWWWWWW#.WW#.WWWWWW#.WWWWWWWWWW#.WWWWWW#
#WWWW.WWWWWWWWWW#.WW#.WWWWWW#.WWWWWWWWWW#.WWWWWW#
#WWWW.WWWWWW##WW#.###.WW#D###.WW##WW#####.####WW#
#WWWW..=......WW#.......g.....WW#5WW#.........WW#
#WWWWWWWWWWWW.WW#.WW#UWW#.WWWWWW#.WW#.WWWWWWWWWW#
#WWWWWWWWWWWW.WW#.WWWWWW#.WWWWWW#.WW#.WWWWWWWWWW#
#WWWWWWWW####.WW#.WWWW###.#######.###.########WW#
#WWWWWWWW.....WW#.WW#......................=..WW#
#WWWWWWWWWWWW.WWWWWW#.WW#.WW#.WWWWWWWWWW#.WWWWWW#
#WWWWWWWWWWWW.WWWWWW#.WW#.WW#.WWWWWWWWWW#.WWWWWW#
#WWWWWWWWWWWW.WW#####.WW#eWW#.###########.WWWWWW#
#WWWWWWWWWWWW.WW#.....WW#.WW#.....g.......WWWWWW#
#WWWWWWWWWWWW.WWWWWWWWWW#.WW#.WWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWW.WWWWWWWWWW#.WW#.WWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWW.###########.WW#.############WW##WW#
#WWWWWWWWWWWW.............WW#.............WW#.WW#
#WWWWWWWWWWWWWWWW.WW#.WW#.WWWWWW#.WW#.WWWWWW#.WW#
#WWWWWWWWWWWWWWWW.WW#.WW#.WWWWWW#.WW#.WWWWWW#SWW#
#WWWWWWWWWWWW####.WW#.WW#.WW#####.WW#.#######.WW#
#WWWWWWWWWWWW..c..WW#4WW#gWW#.....WW#....e....WW#
#WWWWWWWWWWWW.WW#oWWWWWW#.WW#.WW#.WWWWWW#.WW#SWW#
#WWWWWWWWWWWW.WW#.WWWWWW#.WW#.WW#.WWWWWW#.WW#.WW#
#WWWWWWWWWWWW.###.#######.WW#.WW#.WW#####.###.WW#
#####WWWWWWWW........g....WW#.WW#2WW#..g......###
#################################################
)"},
    {23, "Quick thorns", R"(
###################################################
#WWWWWWWWWWWWWWWW@............d...WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW#WW#.WW######WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WW#.WW#.....WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WW#.WWWWWW#.WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WW#.WWWWWW#.WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWW#WW#.WW#.WW#####.WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWW....3WW#.WW#.WW#.........WWWWWW#.WWWW#
#WWWWWWWWWWWW.WWWWWW#.WW#.WW#.WWWWWW#.WWWWWW#.WWWW#
#WWWWWWWWWWWW.WWWWWW#.WW#gWW#.WWWWWW#.WWWWWW#.WWWW#
#WWWWWWWWWWWWe####WW#.###.WW#.####WW#.WWWWWW#.WWWW#
#WWWWWWWW...t.....WW#.....WW#..a.2WW#.....WW#.Tg..#
#WWWWWWWWWWWWWWWW.WW#.WWWWWW#.WWWWWW#.WW#|WW#.WWWW#
#WWWWWWWWWWWWWWWW.WW#.WWWWWW#.WWWWWW#.WW#|WW#.WWWW#
#WWWWWWWW#####WW#.WW#.#######.####WW#.WW#.WW#.WWWW#
#WWWW6........WW#.WW#......t......WW#5WW#.....WWWW#
#WWWWWWWWWWWW.WW#.WW#.GWWWWWW.WW#.WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWgWW#.WW#.#WWWWWW.WW#cWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWW.###.###.####WW#.###.####WWWWWWWWWWWW#
#WWWWWWWWWWWW............eWW#.........WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWW#TWWWWWWWWWWWW#
#WWWW#WW######WW#.################WW#.WWWWWWWWWWWW#
#WWWW1WW#.....WW#.................WW#.WWWWWWWWWWWW#
#WWWW.WW#.WW#.WW#.WW#.WW#.WW#.WWWWWW#.WWWWWWWWWWWW#
#WWWW.WW#.WW#.WW#.WW#.WW#.WW#.WWWWWW#.WWWWWWWWWWWW#
#WWWW.###.WW#.###.WW#.WW#.WW#.#######.########WWWW#
#WWWW...T.WW#.....WW#.WW#.WW#.T..............4WWWW#
#WWWW.WWWWWWWWWW#.WW#UWWWWWW#.WWWWWW#UWWWWWWWWWWWW#
#WWWW.WWWWWWWWWW#.WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW#
#WWWW.###########.##WW#######.WWWWWWWWWWWWWWWWWWWW#
#WWWW.....a...--..............WWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#WWWWWWWWWWWWWW#
#####WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW###WWWWWWWWWWWW#
###################################################
)"},
    {24, "Turning glue cannons", R"(
#####################################################
#@....4WWWW1..........a....................t........#
#.WWWW#WWWWWWWWWWWWWW.JWWWWWWWW.WWWW.WWWWWWWW#.WWWW.#
#.WWWWWWWW#WWWWWWWWWW.#WWWWWWWW.WWWW.WWWWWWWW#.WWWW.#
#.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWW.WWWWWWWW#.WWWW.#
#.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWW.WWWWWWWW#.WWWWg#
#.WWWWWWWWWWWWWW......WWWW5.....WWWWaWWWWb.....WWWW.#
#.WWWWWWWWWWWWWWWWWW#tWWWWWWWWWWWWWW#WWWW.WWWW#WWWWK#
#.WWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.#
#.WWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.#
#.####WWWW##WWWWWWWW#.WWWWWWWWWWWWWW#####.WWWWWWWW#.#
#..........fWWWWWWWW#.WWWWX.....WWWW.f....WWWWWWWW#.#
#WWWW#oWWWWWWWW#WWWW#.WWWW.WWWW.WWWW.WWWW#WWWWWWWWWW#
#WWWW#.WWWWWWWWWWWWWW.WWWW.WWWW.WWWW.WWWWWWWW#WWWWWW#
#WWWW#.WWWWWWWWWWWWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWWWW##
#WWWW#.WWWWWWWW######.WWWW.WWWW.WWWW.WWWW####WWWWWW##
#WWWW#..........................WWWW..........6WWWW##
#WWWWWWWWWWWWWWWWWWWWgWWWWWWWW#.WWWW.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWWWWWW#eWWWW.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWWWWWW#.WWWW.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWWWWWW#.WWWW.WWWWWWWWWW######
#WWWWWWWWWWWWWWWWWWWW......WWWW.WWWW................#
#WWWWWWWWWWWWWWWWWWWWWWWWJ.WWWW.WWWW.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWWdWWWWKWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#3WWWW...........WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW#WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW####WWWWWWWWWW#.WWWW######WWWW##
#WWWWWWWWWWWWWWWWWWWW.......c.................2WWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWW#................WWWWWWWWWW#
#WWWW################WWWW#################WWWWWWWWWW#
#####################################################
)"},
    {25, "Fast rolling bombs", R"(
#######################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW#####################WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW@..............e.....WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWW#...B..WWWW3WWWW.WWWW6WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWWWW##
#WWWW#################WWWWgWWWW.####.WWWW.###J.#####WW#
#WWWW#............t...WWWW.WWWW......WWWW.e.........WW#
#WWWWWWWWWW.WWWWWWWW#.WWWW.WWWW.WWWWWWWW#.WWWWWWWW#.WW#
#WWWWWWWWWW.WWWWWWWW#.WWWW.WWWWOWWWWWWWW#.WWWWWWWW#.WW#
#WWWWWWWWWW.WWWWWWWW#.WWWW.WWWW.WWWWWWWW#.WWWWWWWW#.WW#
#WWWWWWWWWW.WWWWWWWW#.WWWW.####.WWWWWWWW#.WWWWWWWW#.WW#
#WWWWWWWWWW5WWWW.WWWW*WWWW......*...................WW#
#WWWWWWWWWW#WWWW.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWWWW.WW#
#WWWWWWWWWWWWWW#.WWWWgWWWW.WWWW.WWWW.WWWWWWWWWWWWWW.WW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWWWWtWW#
##WWWW#WWWWWWWW#.WWWW.####.WWWW.WWWWOWWWWWWWWWWWWWW.WW#
#4WWWW1WWWWWWWW#.WWWW......WWWW.WWWW.WWWW..Bd.......WW#
#.WWWW.WWWWWWWW#.WWWWWWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWW#
#gWWWW.WWWWWWWW#.WWWWWWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWW#
#.WWWW.WWWWWWWW#.WWWWWWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWW#
#.WWWW.WWWWWWWW#.WWWWWWWWWW####.WWWW.WWWWgWWWWWWWWWWWW#
#.WWWW.g.........g..............WWWW.WWWW..s........WW#
#.WWWWWWWW#.WWWWWWWW#.WWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WW#
#.WWWWWWWW#.WWWWWWWW#.WWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WW#
#.WWWWWWWW#.WWWWWWWW#.WWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WW#
#.####WWWW#.WWWWWWWW#.WWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WW#
#................WWWW........s..WWWW.....f.....WWWW2WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#WWWWWWWWWWWWWW#WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#WWWWWWWWWWWWWW#WW##
#################WWWW##########WWWW###########WWWW#####
#######################################################
)"},
    {26, "Quick sliding thorns", R"(
#########################################################
#WWWWWWWWWWWWWWWWWWWW@.....WWWW6.............y.WWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW.####WWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW......WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW#WWWW.WWWW#WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW#####.WWWW#####.##########WWWWWWWW##
#WWWW#3.....WWWW.....f...c....................1WWWWWWWW##
#WWWWWWWWWW.WWWWWWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWgWWWWWWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWWWWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.####WWWWWWWWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW...........WWWW..b........{WWWWWWWW#WWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWWWW#WWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWWWWWWWWWWWW#WWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWW######WWWWWWWWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWW#..a....=...WWWW.WWWW...........WWWWWWWWWWWWWWWWWW##
#WWWW#.WWWWWWWW#.WWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWW#.WWWWWWWW#gWWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWW#.WWWWWWWW#.WWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWW#.WWWWWWWWG.WWWW.WWWWgWWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWW}...........WWWW.........k.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWW#.WWWW.WWWWXWWWW#WWWW#WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWW#.WWWW:WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWW#bWWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWW######WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.......y...WWWW.WWWW4f....WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWW.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWWKWWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.####.WWWWWWWW#.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW2WWWW......WWWW5WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW#WWWWWWWWWWWWWW.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWWWWWW#WWWWWWWWWW.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWY########WWWWWWWWWW#.####.WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.....g....................WWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
###########WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW############
#########################################################
)"},
    {27, "Gauntlet: the long halls", R"(
############################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW@.....WWWW9WWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWa#####WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW......WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWW#WWWWWWWWWWWWWW#WWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWWDWWWWWWWWWWWWWWDWWWW#####.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWW.WWWWWWWWWWWWWW...........WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWW.WWWWWWWWWWWWWW.WWWWWWWW#.WWWW.WWWW#WWWWWWWWWWWW#
#WWWWWWWWWW.WWWWWWWWWWWWWW.WWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWWWWWWWWWWWW.WWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW##########.WWWWWWWW#.WWWW.##########WWWWWW##
#WWWWWWWWWW.WWWW....k.....d.*.g.WWWWKWWWW...........WWWWWW##
#WWWWWWWWWW^WWWW.WWWW.WWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWWWWWW#.####.WWWW.WWWWWWWWWWWWWWWW##
#WWWW#0..........WWWW.WWWW.g..........b...WWWWWWWWWWWWWWWW##
#WWWWWWWWWWaWWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWKWWWW.WWWW.WWWW.WWWW.WWWWWWWWWW#####WWWWWWWWWWWW#
#WWWWWWWWWW......WWWW.WWWW.WWWW..b.....*...*.a.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WWWW.WWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWWfWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWW.WWWW^WWWWWWWW#.WWWW.#WWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW.WWWW.####WWWW#.WWWW.JWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWW#.WWWW................WWWW.........e.WWWWWW##
#WWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWW#WWWW.WWWWWWWW#.WWWWWW##
#WWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWWWW##
#WWWWWWWWWWWWWW#.WWWW.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWWWW##
#WWWWWWWWWWWWWW#.####.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWWWW##
#WWWWWWWWWWWWWW#..b...WWWWWWWWWWWWWWWWWW#......WWWW.WWWWWW##
#WWWWWWWWWWWWWW#.WWWW#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWUWWWWWW##
#WWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWW#WWWWWWWWWW.WWWW#WWWWWW##
#WWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWW#
#WWWW##WWWWWWWWJ.WWWWWWWWWWWWWWWWWWWWWWWWWWWW#^WWWWWWWWWWWW#
#WWWW#*WWWW......WWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWW#
#WWWW#.WWWW.WWWW#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWW#.WWWW.WWWWWWWW#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWW#.WWWW.WWWWWWWWWWWWWWWWWWWWWW#WWWWWWWWWWWWWWWWWWWWWWWW#
#WWWW#.WWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#WWWWWWWWWWWWWW#
#WWWW#......WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#WWWWWWWW#
############WWWW####WWWWWWWWWWWWWW##########WWWWWW##########
############################################################
)"},
    {28, "Gauntlet: the crossroads", R"(
############################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#######WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#@.....WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.>....WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#bWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#tWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#####.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.......c...WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW################WWWW#####.WWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWW1..>...........6WWWW....g...........WW#
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWW#*WWWW^WWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWWWWWW#.WWWW.WWWWWWWW#.WWWW.WWWWWWWW#.WW#
#WWWWWWWWWWWWWWWWWWWW3..g..WWWW..t...............t..WWWW.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWW.WW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWW.WW#
#WWWWWWWWWWWWWWWWWWWW#WWWW#WWWW.WWWWWWWWWWWWWWWWWWWWWWWW.WW#
#WWWWWWWWWWWWWW#V####VWWWW##WW#.WWWWWWWWWWWWWWWWWWWWWWWW.WW#
#WWWWWWWWWWWWWW#....g......{WW#............*...t...7WWWW4WW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWW.WWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWW.WWWW.WWWWgWWWW.WWWWWWWWWWWW#
#WWWWWWWWWWWWWW#.WWWW.WWWW................WWWW.........g.WW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWW#WWWWWWWW#.WW#J.WW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWWWWWW#WWWW#.WWWW.WW#
#WWWWWWWWWWWWWW#.WWWW.WWWW.WWWWWWWWWWWWWWWWWWWWWWWW.WWWW.WW#
#WWWW###########.####.WWWW.WWWWWWWWWWWWWW####WWWWWW.WWWW.WW#
#WWWW#................WWWW.b......c..........f.*....WWWW.WW#
#WWWW#.WWWWWWWW#.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWW#WWWW.WW#
#WWWW#.WWWWWWWW#.WWWWWWWWWWWWWWWWWW#.WWWWWWWW#.WWWWWW#WW.WW#
#WWWW#.WWWWWWWW#.#WWWWWWWWWWWWWWWWWW.WWWWWWWW#.WWWWWWWW#.WW#
#WWWW#.WWWWWWWW#.JWWWWWWWWWWWWWWWWWW.WWWWWWWW#.WWWW##WW#.WW#
######5#########..........8#########2#########.....*..f..###
############################################################
)"},
    {29, "Gauntlet: the far corners", R"(
############################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWW@WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW^WWWWWWWWWWWWWWWWWWWWWW#.......WWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWG.WWWW##WWWWWWWWWWWWWW##
#WWWWWWWWWWWW..........>.......---....WWWW#......*......WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#cWWWWWWWWWW#*WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#####G.#####.######WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.*.................WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWW######tWWWW#.############WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWW.....d.WWWW#....t.......eWWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWfWWWWWWWWWWWWWWWW#.WWWW#*WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWW#YWWWW#.WWWW#.WW##
#WWWWWWWWWWWWWWWWWWWWWWWWY######WWWW#######.WWWW#.#####.WW##
#WWWWWWWWWWWWWWWWWWWWWWWW.......WWWW#.....g.WWWW#....t..WW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#aWWWW#.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW|WWWW#.WWWW#.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW#WWWW#.WWWW#.#####.WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWW#gWWWW#..fs...WWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW#######WWWW#.WWWW#######.WWWWWWWWWWWWWWWWWWWW##
#WWWWWW..ss..b.....aWWWW#.WWWW#.......WWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.###########.#####.#####.##################WWWWWWWW##
#............y...-...........t..>g................WWWWWW####
############################################################
)"},
    {30, "Gauntlet: the great maze", R"(
############################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWW@......WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWW#..s...eWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWfWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWW.WWWW#gWWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWW#WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#tWWWW#.....=.WWWW#.......WWWW#.......WWWWWWWWWWWWWWWWWWWW##
#.WWWW#.WWWW#.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWW#.WWWW#.WWWWWWWWWW#.WWWW#^WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWW#.WWWW#.WWWWWWWWWW#bWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#cWWWW#.WWWW#.WWWWWWWWWW#.WWWW#.WWWW#aWWWWWWWWWWWWWWWWWWWW##
#.WWWW#.WWWW#.######WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWW#4WWWW#.......WWWW#.WWWW#:WWWW#....*..WWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#SWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWW#############.#####.WWWW#.WWWW#^######WWWWWWWWWWWWWW##
#.WWWW#1........*.....O...WWWW#.WWWW#............2WWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWWWWWWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#.WWWW########WWWW#.#####.#####.WWWW#.######WWWWWWWWWWWWWW##
#....*......t.WWWW#.......>.b...WWWW#..tb...WWWWWWWWWWWWWW##
#WWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWW#.WWWWWWWWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWWgWWWW#.WWWWWWWWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWW#.######WWWW#######.#####.############WWWWWWWW##
#WWWWWW.WWWW#....*..WWWW#................d...=...3WWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWWG.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWgWWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWW.G##########.#####.WWWW#.######WWWWWWWWWWWWWWWWWWWW##
#WWWWWW..............O..a.WWWW#.s....tWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#WWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#################################################WWWWWWWWWW#
############################################################
)"},
    {31, "Gauntlet: the last stretch", R"(
###########################################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#@WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#2WWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#gWWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWW##WWWWWWWWWW#.......sg....WWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWW##WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWW##WWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWW#fWWWWWWWWWW#.WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWW#.#WWWWWW#....WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW#
#.WWWWWWWWWW#.JWWWWWW#....WWWW########WWWWWWWWWWWWWWWWWWWW#
#.WWWW#.................tdWWWW#.c..y...t..=.WWWWWWWWWWWWWW#
#.WWWW#.WWWWWWWWWWJ.WW..t.WWWW#tWWWWWWWWWW#.WWWWWWWWWWWWWW#
#.WWWW#.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWW#.WWWWWWWWWWWWWW#
#.WWWW#.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWW#.WWWWWWWWWWWWWW#
#.WWWW#.WWWWWWWWWW#.WWWW#.WWWW#.WWWWWWWWWW#.WWWWWWWWWWWWWW#
#.WWWWG.WWWW#######SWWWW#.####G.#####qWWWW#.WWWWWWWWWWWWWW#
#.......WWWW#.......WWWW#.............WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWW.WWWWWWWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWWeWWWWWWWWWW#.WWWW#.WWWW#+WWWW#.WWWWWWWWWWWWWW#
#WWWWWW######.#WWWW#WWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWW######.{WWWWdWWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWW#YWWWW#.WWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWW#.WWWW#.WWWW#.WWWW#.WWWWWWWWWWWWWW#
#WWWWWW############.##WW#.WWWW#:WWWW#.#####.WWWWWWWWWWWWWW#
#WWWWWW1.......f..........WWWW#.WWWW#.....d.WWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWW#SWWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWW.WWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWdWWWWWWWWWW#.WWWW#.WWWWWWWWWWWWWWWWWWWW#
#WWWWWW############.###########.WWWW#.######WWWWWWWWWWWWWW#
#WWWWWW....y...............=....WWWW#..p....+WWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWWWWWWWW#.WWWW#AWWWWWWWWWW#.#WWWWWWWWWWWW##
#WWWWWW.WWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWW#
#WWWWWW.WWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWW#
#WWWWWWdWWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWWWW#.WWWWWWWWWWWWWW#
#WWWWWW.#################.####WW###########.WWWWWWWWWWWWWW#
#WWWWWW..........a..........................WWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWAWWWWWWWWWWWWWW#
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW################
###########################################################
)"},
    {32, "The boss", R"(
#########################################
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW##
#WWWWWWWWWW##@WW#.X...>.WW##WWWWWWWWWWWW#
#WWWWWWWWWWQ#.WW#.###.#^WW#DWWWWWWWWWWWW#
#WWWWWWWWWW...........f...c...WWWWWWWWWW#
#WWWWWWWWWW..P....+...........WWWWWWWWWW#
#WWWWWWWWWW...............Q...#1WWWWWWWW#
#WWWWWWWWWW....#.........#....#.WWWWWWWW#
#WWWWWWWWWW+................e.>.WWWWWWWW#
#WWWWWWWWWW...........X.b.....WWWWWWWWWW#
#WWWWWWWWWW.......f.Z.........WWWWWWWWWW#
#WWWWWWWWWW..a............+...WWWWWWWWWW#
#WWWWWWWW#R....T............b.WWWWWWWWWW#
#WWWWWWWWWW....#......d..#....WWWWWWWWWW#
#WWWW2..#WW...................WWWWWWWWWW#
#WWWWWW.###.....T...........T.WWWWWWWWWW#
#WWWWWW.X..............X......WWWWWWWWWW#
#WWWWWW.WW#G#.###.#.#.#####.#.WWWWWWWWWW#
#WWWWWW.WW#...y.#.#g........y.WWWWWWWWWW#
#WWWWWWYWW#.#.#.#.#T...WWS#g#.WWWWWWWWWW#
#WWWWWW.WW#.f.#.#......WW.#...WWWWWWWWWW#
#WWWWWW.#####G#.WW#....WWWWWWSWWWWWWWWWW#
#WWWWWW..s......WW#.e.#WWWWWW.WWWWWWWWWW#
#WWWWWWWWWW##.WWWWWWUWWWWWWWWWW#WWWWWWWW#
#####WWWWWW.k.WWWWWW#WWWWWWWWWW##########
#########################################
)"},
};
// clang-format on

std::vector<std::string> linesOf(const char* text) {
    // Splits on line breaks and keeps only the pieces that hold something. For example, a text
    // made of a line break, "ab", a line break, "cd" and a line break gives exactly two entries,
    // "ab" and "cd". Empty lines vanish wherever they stand, also between two lines of a drawing,
    // so they count neither towards the grid's columns nor towards the line numbers in gridOf's
    // messages. Blanks and tabs are kept as they are and left for gridOf to refuse.
    std::vector<std::string> lines;
    // Collects the characters of the current line across turns of the loop, so it must live
    // outside it.
    std::string line;
    // The text's terminating zero is the only end mark, so the pointer must lead to a real string
    // and may not be null. An empty string is fine: the loop does not run and the result is an
    // empty list.
    for (const char* p = text; *p; ++p) {
        // The line break only separates lines and is never stored. If it were, each line would be
        // one character wider than drawn, and gridOf would stop at a character the legend does not
        // know.
        if (*p != '\n') {
            // Characters are taken over unchecked here, since this function does not know which
            // level it is reading and so could not name it in an error.
            line += *p;
            // Skips the end-of-line steps below, which are meant for a line break alone.
            continue;
        }
        // The test for an empty line matters most at the very start: each drawing begins with a
        // line break, which would otherwise put an empty string in front. gridOf takes the width
        // from the first entry, so it would read a width of 0 and refuse the map, and there would
        // be one column too many as well.
        if (!line.empty()) lines.push_back(line);
        // Starts the next line afresh. Without this the second line of level 1 would carry the
        // first in front of it and come out 30 characters long instead of 15.
        line.clear();
    }
    // Catches a last line that ends with the text rather than with a line break. The drawings
    // above all end with a break, so for them nothing is left over at this point; the step keeps a
    // map whose closing bracket directly follows its last line from losing that line.
    if (!line.empty()) lines.push_back(line);
    // The entries keep the order of the drawing, top line first. gridOf relies on this when it
    // turns the position of a line into a column.
    return lines;
}

// The single way out for a faulty map: it always throws and never returns. The attribute tells the
// compiler so, and the checks in gridOf can call it as a plain statement and let the code after
// them count on the condition having been met.
[[noreturn]] void fault(int level, const std::string& what) {
    throw std::runtime_error("level " + std::to_string(level) + " map: " + what);
}

} // namespace

// Hands out the table itself and not a copy, so the entries stay in one place and the pointers
// from cellKindOf point into this same vector. It is filled during the start-up of this source
// file; code that runs in the start-up of another source file, such as the initialiser of a global
// there, has no promise that it is ready.
const std::vector<CellKind>& cellLegend() {
    return kLegend;
}

// Finds the legend entry of a map character, or gives null if there is none. The result points
// into the legend, so it stays valid while the program runs and must not be deleted. Upper and
// lower case are different characters: 'P' gives code 61 and 'p' gives 63. The way back is not
// unique, because '#', 'W' and '+' share the wall code, so a character cannot be recovered from
// its code.
const CellKind* cellKindOf(char symbol) {
    // A plain search from the top, so if a character were entered twice the first entry would win
    // and the second would never be found. A new symbol therefore has to be one that no other
    // entry uses. The table is short enough for this to do, even though gridOf searches once for
    // each cell and LevelGrid::code once more for each question.
    for (const CellKind& k : kLegend)
        if (k.symbol == symbol) return &k;
    // Reached for a blank, a tab or a letter without an entry, such as 'z', although 'Z' has one.
    // gridOf uses this null to detect a typing mistake in a map, so an unknown character must not
    // be given a default kind here.
    return nullptr;
}

// Gives all the maps as lists of lines, in the order of the table, so the entry at index 0 is
// level 1. The work is done at the first call and later calls return the same vector, so a
// reference or pointer to an entry stays good until the program ends. The drawings are only split,
// not examined: getting a map from here does not mean that gridOf will accept it.
const std::vector<LevelMap>& levelMaps() {
    // A static local is initialised when control first passes here, and the language makes other
    // threads wait until that is done. The lambda lets the vector be filled step by step and still
    // be const afterwards. Should the filling throw, for instance for want of memory, the variable
    // counts as not initialised and the next call starts again. Unlike cellLegend, this does not
    // depend on the legend having been built, because splitting needs no knowledge of the
    // characters.
    static const std::vector<LevelMap> maps = [] {
        // A local list that may still change; only the finished result becomes the shared
        // constant.
        std::vector<LevelMap> out;
        // Goes through the table in source order and neither sorts nor looks for repeated numbers.
        // The three values in braces are matched to LevelMap by position, so a change in the order
        // of its members has to be followed here.
        for (const MapSource& m : kMaps)
            out.push_back({m.number, m.title, linesOf(m.text)});
        // The local vector becomes the static one without its strings being copied, as it is
        // returned by name.
        return out;
    }();
    // Returned by reference, so repeated calls cost next to nothing. A caller that wants to alter
    // a map has to make its own copy.
    return maps;
}

// Gives the number the game's level format uses for the cell, worked out from the stored character
// at each call and not kept. In the grid of level 2, for instance, the teleporter drawn as '1'
// stands at row 15, column 9, and gives 11. A wall drawn as '#' and one drawn as 'W' give the same
// number, so code that has to tell a big block from a single wall must look at the symbol instead.
int LevelGrid::code(int row, int column) const {
    // The entry is used without a test for null. This rests on the rule that a grid holds only
    // characters of the legend, which gridOf ensures by checking each one before storing it. Code
    // that fills or changes the symbols by other means has to keep to the same rule.
    return cellKindOf(symbol(row, column))->code;
}

// Turns a drawing into a grid, or throws through fault at the first thing that does not fit. The
// picture is laid on its side: a character's place in its line becomes the row, and the line,
// counted from the bottom, becomes the column. In level 1, 15 characters wide and 11 lines high,
// the '@' is the second character of the second line and lands in row 1, column 9. Only size,
// width and characters are checked; whether neighbouring cells belong together, such as a 'P' with
// its four blade cells and its '+', is not examined.
LevelGrid gridOf(const LevelMap& map) {
    LevelGrid grid;
    // The number of rows is the width of the drawing, since a step to the right is a step to the
    // next row. The first line sets the width that the other lines are measured against. The test
    // for an empty list comes first because there would be no first line to read; such a map gets
    // the size 0 x 0, which is outside the range named in the message below.
    grid.rows = map.lines.empty() ? 0 : static_cast<int>(map.lines[0].size());
    // One column for each line of the drawing, so level 1 has 11. Because the count comes straight
    // from the list, the loop below can use it as its limit and never leave the list.
    grid.columns = static_cast<int>(map.lines.size());
    // This has to come before the cells are allocated and filled: it holds the memory and the
    // index calculation to small numbers, at most 60 x 60 = 3600 cells by the range in the
    // message. The rule itself is taken from the level format, so the maps are held to the same
    // limits as the format; the range in the message is only text and has to be altered by hand if
    // that rule changes.
    if (!level_format::isValidGridSize(grid.rows, grid.columns))
        fault(map.number, "size " + std::to_string(grid.rows) + " x " +
                              std::to_string(grid.columns) + " is not within 1..60");
    // One character for each cell, 15 x 11 = 165 for level 1. The cast makes the product a size_t,
    // the type that resize expects. The cells are filled by index and not in sequence, so they
    // must all exist before the loop starts.
    grid.symbols.resize(static_cast<size_t>(grid.rows) * grid.columns);
    // Walks the drawing from the top line down, which means from the last column to column 0.
    for (int line = 0; line < grid.columns; ++line) {
        // A reference, so the line is read in place; the map passed in is not changed.
        const std::string& text = map.lines[line];
        if (static_cast<int>(text.size()) != grid.rows)
            fault(map.number, "line " + std::to_string(line + 1) + " is not " +
                                  std::to_string(grid.rows) + " wide");
        int column = grid.columns - 1 - line;
        // The position in the line is the row as it stands, with no reversal, because right in the
        // drawing is already the direction of rising rows.
        for (int row = 0; row < grid.rows; ++row) {
            // The check comes before the character is stored, and this is what allows
            // LevelGrid::code to use the legend entry without testing it. The first unknown
            // character ends the whole conversion, so a map with several mistakes reports them one
            // at a time. The message starts from a std::string so that adding the character
            // appends it; adding a char to a bare literal would move a pointer instead.
            if (!cellKindOf(text[row]))
                fault(map.number, std::string("unknown character '") + text[row] + "' on line " +
                                      std::to_string(line + 1));
            // The cells of one row lie side by side, and the next row begins a full set of columns
            // later. The '@' of level 1, at row 1 and column 9, goes to 1 * 11 + 9 = 20, and the
            // monster 'a', at row 7 and column 8, goes to 7 * 11 + 8 = 85. Multiplying by the
            // number of rows instead would go unnoticed only in a square level. Whatever reads the
            // symbols has to use the same layout.
            grid.symbols[row * grid.columns + column] = text[row];
        }
    }
    // At this point each cell has been written exactly once, since each line has its own column
    // and each character in it its own row. The grid is returned by value and holds its own
    // characters, so the caller may change it without touching the shared maps. A map that fails a
    // check leaves by exception, so a half-filled grid never reaches the caller.
    return grid;
}
