#include "level_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kCell = 10;

// Height of what stands on a cell, for the shadows: walls 12, big blocks 16,
// blocks 9, cannons and boxes 8.
float standingHeight(char symbol) {
    if (symbol == WALL_SYMBOL) return 12;
    if (symbol == BIG_BLOCK_SYMBOL) return 16;
    if (symbol == BLOCK_SYMBOL) return 9;
    if (std::strchr("XGRLUDJ}{AV", symbol)) return 8;
    return 0;
}

bool hasFloor(char symbol) {
    return symbol != WALL_SYMBOL && symbol != BIG_BLOCK_SYMBOL;
}

// The world rectangle of the grid and its ground margin.
struct Extent {
    float x0, x1, z0, z1;
};

Extent gridExtent(const LevelGrid& grid) {
    float x0 = -kCell * (grid.rows / 2), z0 = -kCell * (grid.columns / 2);
    return {x0, x0 + kCell * grid.rows, z0, z0 + kCell * grid.columns};
}

Extent sceneryExtent(const LevelGrid& grid) {
    Extent e = gridExtent(grid);
    float m = kCell * GROUND_MARGIN;
    return {e.x0 - m, e.x1 + m, e.z0 - m, e.z1 + m};
}

// One upward quad of the floor, into both meshes: the same corners, the
// cell's own texture in one and the light-map place in the other.
void addFloorQuad(LevelScenery& s, const Extent& all, float x0, float z0, float x1, float z1,
                  int material) {
    const V3 up(0, 1, 0);
    const V3 corners[4] = {{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    int own[4], mapped[4];
    for (int i = 0; i < 4; ++i) {
        const V3& p = corners[i];
        own[i] = s.floor.addVertex(p, up, us[i], vs[i]);
        mapped[i] = s.lightMapMesh.addVertex(p, up, (p.x - all.x0) / (all.x1 - all.x0),
                                             (all.z1 - p.z) / (all.z1 - all.z0));
    }
    s.floor.material = s.lightMapMesh.material = material;
    s.floor.addTriangle(own[0], own[1], own[2], up);
    s.floor.addTriangle(own[0], own[2], own[3], up);
    s.lightMapMesh.addTriangle(mapped[0], mapped[1], mapped[2], up);
    s.lightMapMesh.addTriangle(mapped[0], mapped[2], mapped[3], up);
}

// Brightness of the floor at a world point: shadows cast away from the
// scene's main light and darkening in the corners beside walls.
class Shading {
  public:
    explicit Shading(const LevelGrid& grid) : grid_(grid), extent_(gridExtent(grid)) {}

    float brightness(float x, float z) const {
        float shadow = 0;
        // Toward the light (the scene light shines along (-0.3, -1, 0.45)),
        // over two slightly different directions for a soft edge.
        const float spread[2][2] = {{0.28f, -0.42f}, {0.33f, -0.48f}};
        for (const auto& d : spread)
            for (float h = 0.75f; h <= 16; h += 0.75f)
                if (heightAt(x + d[0] * h, z + d[1] * h) >= h) {
                    shadow += 0.5f;
                    break;
                }
        float nearest = 99;
        int row, column;
        cellAt(x, z, row, column);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                int r = row + dr, c = column + dc;
                if (!inside(r, c) || standingHeight(grid_.symbol(r, c)) == 0) continue;
                float cx0 = extent_.x0 + kCell * r, cz0 = extent_.z0 + kCell * c;
                float dx = std::max({cx0 - x, 0.0f, x - cx0 - kCell});
                float dz = std::max({cz0 - z, 0.0f, z - cz0 - kCell});
                nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
            }
        float corner = 0.3f * (1 - smoothstep(0, 4, nearest));
        return std::max(0.3f, 1 - 0.42f * shadow - corner);
    }

  private:
    bool inside(int r, int c) const {
        return r >= 0 && r < grid_.rows && c >= 0 && c < grid_.columns;
    }
    void cellAt(float x, float z, int& row, int& column) const {
        row = static_cast<int>(std::floor((x - extent_.x0) / kCell));
        column = static_cast<int>(std::floor((z - extent_.z0) / kCell));
    }
    float heightAt(float x, float z) const {
        int r, c;
        cellAt(x, z, r, c);
        return inside(r, c) ? standingHeight(grid_.symbol(r, c)) : 0;
    }

    const LevelGrid& grid_;
    Extent extent_;
};

Image paintLightMap(const LevelGrid& grid) {
    Extent all = sceneryExtent(grid), inner = gridExtent(grid);
    int cellsWide = grid.rows + 2 * GROUND_MARGIN, cellsHigh = grid.columns + 2 * GROUND_MARGIN;
    Image img(cellsWide * LIGHT_MAP_CELL_PIXELS, cellsHigh * LIGHT_MAP_CELL_PIXELS);
    Shading shading(grid);
    const float px = kCell / LIGHT_MAP_CELL_PIXELS;
    const Rgba warm = hex(0xfff4e4);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            float wx = all.x0 + (x + 0.5f) * px, wz = all.z1 - (y + 0.5f) * px;
            float b;
            if (wx < inner.x0 || wx >= inner.x1 || wz < inner.z0 || wz >= inner.z1) {
                // The ground fades away from the maze.
                float out = std::max({inner.x0 - wx, wx - inner.x1, inner.z0 - wz, wz - inner.z1});
                b = 0.62f - 0.3f * clamp01(out / (kCell * GROUND_MARGIN));
            } else if (!hasFloor(grid.symbol(static_cast<int>((wx - inner.x0) / kCell),
                                             static_cast<int>((wz - inner.z0) / kCell)))) {
                b = 0.15f; // under a wall: never seen
            } else {
                b = shading.brightness(wx, wz);
            }
            img.at(x, y) = {warm.r * b, warm.g * b, warm.b * b, 1};
        }
    return img;
}

} // namespace

V3 cellCentre(const LevelGrid& grid, int row, int column) {
    return {kCell / 2 + row * kCell - kCell * (grid.rows / 2), 0,
            kCell / 2 + column * kCell - kCell * (grid.columns / 2)};
}

LevelScenery buildScenery(const LevelGrid& grid, const std::string& floorTexture,
                          const std::string& groundTexture,
                          const std::string& invisibleWallTexture) {
    LevelScenery s;
    for (Geometry* g : {&s.floor, &s.lightMapMesh}) {
        Material floor, ground;
        floor.texture = floorTexture;
        ground.texture = groundTexture;
        g->addMaterial(floor);
        g->addMaterial(ground);
    }
    Extent all = sceneryExtent(grid), inner = gridExtent(grid);
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            if (!hasFloor(grid.symbol(row, column))) continue;
            float x0 = inner.x0 + kCell * row, z0 = inner.z0 + kCell * column;
            addFloorQuad(s, all, x0, z0, x0 + kCell, z0 + kCell, 0);
        }
    // The ground around the grid, in cells of the same size.
    int cellsWide = grid.rows + 2 * GROUND_MARGIN, cellsHigh = grid.columns + 2 * GROUND_MARGIN;
    for (int i = 0; i < cellsWide; ++i)
        for (int j = 0; j < cellsHigh; ++j) {
            int row = i - GROUND_MARGIN, column = j - GROUND_MARGIN;
            if (row >= 0 && row < grid.rows && column >= 0 && column < grid.columns) continue;
            float x0 = all.x0 + kCell * i, z0 = all.z0 + kCell * j;
            addFloorQuad(s, all, x0, z0, x0 + kCell, z0 + kCell, 1);
        }
    s.lightMap = paintLightMap(grid);

    // The camera hangs behind the hero toward -z and looks ahead; this wall
    // along the grid's near edge stops it there. Both sides face out, so it
    // shows from either side when drawn.
    Material glass;
    glass.texture = invisibleWallTexture;
    s.invisibleWall.addMaterial(glass);
    const float top = 400;
    V3 a(all.x0, 0, inner.z0), b(all.x1, 0, inner.z0), c(all.x1, top, inner.z0),
        d(all.x0, top, inner.z0);
    UvRect uv{0, 0, (all.x1 - all.x0) / 40, top / 40};
    addQuad(s.invisibleWall, Xf(), d, c, b, a, uv);
    addQuad(s.invisibleWall, Xf(), c, d, a, b, uv);
    return s;
}
