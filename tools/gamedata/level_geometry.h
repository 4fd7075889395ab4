// The static scenery of a level built from its grid: the floor mesh, the
// same faces with light-map coordinates, the light map with the walls'
// shadows, and the invisible wall that keeps the camera over the maze.
#pragma once

#include "geometry.h"
#include "level_maps.h"

// Cells of ground drawn around the grid, so that the camera sees no void
// beyond the outer walls.
constexpr int GROUND_MARGIN = 9;
// Light-map pixels per cell.
constexpr int LIGHT_MAP_CELL_PIXELS = 8;

// The centre of a cell on the floor, as the game places it: the grid is
// centred on the origin with integer halves of its size.
V3 cellCentre(const LevelGrid& grid, int row, int column);

struct LevelScenery {
    Geometry floor;        // material 0 the maze floor, material 1 the ground around it
    Geometry lightMapMesh; // the floor's faces, corner for corner, with light-map coordinates
    Image lightMap;        // top view: the top of the image is the last column
    Geometry invisibleWall;
};

// `floorTexture` and `groundTexture` are file names beside the mesh.
LevelScenery buildScenery(const LevelGrid& grid, const std::string& floorTexture,
                          const std::string& groundTexture,
                          const std::string& invisibleWallTexture);
