// The meshes parse with the game's .x reader and face outward once turned
// the way the mesh loader turns them; blocks and walls stand on the floor.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gpu/xfile_parser.h"
#include "tests/gamedata/game_files.h"

namespace {

struct P {
    float x, y, z;
};

P sub(P a, P b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P cross(P a, P b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(P a, P b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The mesh as the game holds it: y and z of every position exchanged and
// the first two corners of every triangle swapped.
struct GameMesh {
    std::vector<P> positions, normals;
    std::vector<uint32_t> indices;
};

GameMesh asTheGameLoadsIt(const gpu::XMesh& m) {
    GameMesh g;
    for (const gpu::XVertex& v : m.vertices) {
        g.positions.push_back({v.x, v.z, v.y});
        g.normals.push_back({v.nx, v.nz, v.ny});
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
        g.indices.insert(g.indices.end(), {m.indices[t + 1], m.indices[t], m.indices[t + 2]});
    return g;
}

bool parse(const std::string& relative, gpu::XMesh& mesh) {
    std::vector<uint8_t> bytes = readGameFile(relative);
    std::string error;
    bool ok = gpu::parseXFile(bytes.data(), bytes.size(), mesh, error);
    EXPECT_TRUE(ok) << relative << ": " << error;
    return ok;
}

std::vector<std::string> allMeshes() {
    std::vector<std::string> files = gameFiles("xfiles", ".x");
    files.push_back("mx/xfiles/vortex1.x");
    return files;
}

} // namespace

TEST(Meshes, TrianglesFaceOutwardOnceTheLoaderHasTurnedThem) {
    for (const std::string& file : allMeshes()) {
        SCOPED_TRACE(file);
        gpu::XMesh parsed;
        if (!parse(file, parsed)) continue;
        GameMesh g = asTheGameLoadsIt(parsed);
        // Each triangle turns the way the normals written for it point; a
        // closed shape then encloses a positive volume.
        int against = 0;
        double volume = 0;
        for (size_t t = 0; t < g.indices.size(); t += 3) {
            P a = g.positions[g.indices[t]], b = g.positions[g.indices[t + 1]],
              c = g.positions[g.indices[t + 2]];
            P n = cross(sub(b, a), sub(c, a));
            P written = g.normals[g.indices[t]];
            if (dot(n, written) <= 0) ++against;
            volume += dot(a, cross(b, c)) / 6;
        }
        EXPECT_EQ(against, 0);
        // The flip-book disc and the levels' floors and invisible walls are open.
        bool open = file.find("vortex1") != std::string::npos || file.rfind("xfiles/level", 0) == 0;
        if (!open) {
            EXPECT_GT(volume, 0);
        }
    }
}

TEST(Meshes, AFloorShapeFacesUpAndBlocksStandOnTheFloor) {
    struct Case {
        const char* file;
        float minY, maxY; // the loaded mesh's height range
    } cases[] = {{"xfiles/Block1_1.x", 0, 9.5f},
                 {"xfiles/wall1_1.x", 0, 12.5f},
                 {"xfiles/box1_expl.x", 0, 8.5f},
                 {"xfiles/thorns_base1_1.x", 0, 0.5f},
                 {"xfiles/teleporter1_1.x", 0, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        gpu::XMesh parsed;
        if (!parse(c.file, parsed)) continue;
        GameMesh g = asTheGameLoadsIt(parsed);
        float lo = 1e9f, hi = -1e9f;
        for (const P& p : g.positions)
            lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        EXPECT_NEAR(lo, c.minY, 0.01f);
        EXPECT_LE(hi, c.maxY);
    }
}
