#include "level_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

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

// Adds upward quads to both meshes: the same corners, each quad's own
// texture in the floor and the light-map place in the other, whose corners
// are shared between neighbouring quads (their coordinates only depend on
// the position).
class FloorBuilder {
  public:
    FloorBuilder(LevelScenery& s, const Extent& all) : s_(s), all_(all) {}

    // `uv` is the part of the texture the quad shows, top left first.
    void quad(float x0, float z0, float x1, float z1, int material,
              const UvRect& uv = UvRect{0, 0, 1, 1}) {
        const V3 up(0, 1, 0);
        const V3 corners[4] = {{x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}};
        const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
        int own[4], mapped[4];
        for (int i = 0; i < 4; ++i) {
            own[i] = s_.floor.addVertex(corners[i], up, us[i], vs[i]);
            mapped[i] = shared(corners[i]);
        }
        s_.floor.material = s_.lightMapMesh.material = material;
        s_.floor.addTriangle(own[0], own[1], own[2], up);
        s_.floor.addTriangle(own[0], own[2], own[3], up);
        s_.lightMapMesh.addTriangle(mapped[0], mapped[1], mapped[2], up);
        s_.lightMapMesh.addTriangle(mapped[0], mapped[2], mapped[3], up);
    }

  private:
    int shared(const V3& p) {
        auto key = std::make_pair(p.x, p.z);
        auto it = corners_.find(key);
        if (it != corners_.end()) return it->second;
        int index = s_.lightMapMesh.addVertex(p, V3(0, 1, 0), (p.x - all_.x0) / (all_.x1 - all_.x0),
                                              (all_.z1 - p.z) / (all_.z1 - all_.z0));
        corners_.emplace(key, index);
        return index;
    }

    LevelScenery& s_;
    Extent all_;
    std::map<std::pair<float, float>, int> corners_;
};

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
        float corner = 0.18f * (1 - smoothstep(0, 4, nearest));
        return std::max(0.45f, 1 - 0.32f * shadow - corner);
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
    FloorBuilder floor(s, all);
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column) {
            if (!hasFloor(grid.symbol(row, column))) continue;
            float x0 = inner.x0 + kCell * row, z0 = inner.z0 + kCell * column;
            floor.quad(x0, z0, x0 + kCell, z0 + kCell, 0);
        }
    // The ground around the grid, in squares of three cells where they
    // clear the grid, in single cells showing their part of the square's
    // texture where they do not.
    int cellsWide = grid.rows + 2 * GROUND_MARGIN, cellsHigh = grid.columns + 2 * GROUND_MARGIN;
    auto inGrid = [&](int i, int j) {
        int row = i - GROUND_MARGIN, column = j - GROUND_MARGIN;
        return row >= 0 && row < grid.rows && column >= 0 && column < grid.columns;
    };
    for (int i = 0; i < cellsWide; i += 3)
        for (int j = 0; j < cellsHigh; j += 3) {
            int w = std::min(3, cellsWide - i), h = std::min(3, cellsHigh - j);
            bool clear = true;
            for (int a = 0; a < w; ++a)
                for (int b = 0; b < h; ++b)
                    clear = clear && !inGrid(i + a, j + b);
            if (clear && w == 3 && h == 3) {
                floor.quad(all.x0 + kCell * i, all.z0 + kCell * j, all.x0 + kCell * (i + 3),
                           all.z0 + kCell * (j + 3), 1);
                continue;
            }
            for (int a = 0; a < w; ++a)
                for (int b = 0; b < h; ++b)
                    if (!inGrid(i + a, j + b))
                        floor.quad(
                            all.x0 + kCell * (i + a), all.z0 + kCell * (j + b),
                            all.x0 + kCell * (i + a + 1), all.z0 + kCell * (j + b + 1), 1,
                            UvRect{a / 3.0f, (2 - b) / 3.0f, (a + 1) / 3.0f, (3 - b) / 3.0f});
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
