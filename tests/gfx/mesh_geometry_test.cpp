// Mesh arithmetic on plain arrays: loading's axis change and normals,
// bounds, world-space copies, segment hits, soft lights and face matching.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/mesh_geometry.h"

namespace {

// Checks the mesh arithmetic on arrays small enough to work out by hand, without a device. Tests
// build their vertices with vertexAt, where a normal left out is zero, pass them to one function
// and compare the result with worked numbers. They go from the steps of loading, through bounds,
// world-space copies and segment hits, to soft lights and the matching and grouping of faces. The
// soft-light tests build on each other: first the shading of one vertex, then the baking of a
// whole mesh with it.
MeshVertex vertexAt(float x, float y, float z, Vec3 normal = {}, float u = 0, float v = 0) {
    return {Vec3(x, y, z), normal, u, v};
}

// The red channel of a packed colour.
int redOf(D3DCOLOR c) {
    // A D3DCOLOR is laid out as 0xAARRGGBB, so red is in bits 16 to 23.
    return static_cast<int>((c >> 16) & 0xff);
}

} // namespace

TEST(MeshGeometry, AlphaTestedTexturesEndInTheLetterA) {
    struct Case {
        const char* name;
        // Only the last letter counts, in either case. The empty name has no last letter and gets
        // mode 0.
        int32_t mode;
    } cases[] = {{"wall.tga", 1}, {"WALL.TGA", 1}, {"stone.jpg", 0}, {"glass.bmp", 0}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(alphaModeForTexture(c.name), c.mode) << c.name;
}

TEST(MeshGeometry, AxisChangeSwapsYZAndTheFirstTwoIndices) {
    MeshVertex vertices[] = {vertexAt(1, 2, 3), vertexAt(4, 5, 6), vertexAt(7, 8, 9)};
    uint16_t indices[] = {0, 1, 2};
    // Exchanging y and z mirrors the mesh, which reverses the winding of its triangles. Exchanging
    // two indices of each triangle reverses it again, so outsides stay outsides.
    swapMeshAxes(vertices, 3, indices, 1);
    EXPECT_EQ(vertices[0].position, Vec3(1, 3, 2));
    EXPECT_EQ(vertices[2].position, Vec3(7, 9, 8));
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 0);
    EXPECT_EQ(indices[2], 2);
}

TEST(MeshGeometry, VerticesAtOnePositionShareTheAverageNormal) {
    // Vertices 0, 2 and 3 share a position. The -0.0f is equal to 0 as a float but differs in its
    // bits, so positions have to be compared by value.
    MeshVertex vertices[] = {vertexAt(1, 0, 0, {1, 0, 0}), vertexAt(0, 0, 0, {0, 1, 0}),
                             vertexAt(1, 0, 0, {0, 0, 1}), vertexAt(1, 0, -0.0f, {0, 1, 0})};
    smoothNormals(vertices, 4);
    // The normals add up to (1, 1, 1), and a third of that is kept as it is. Renormalising would
    // give about 0.577 per axis.
    const float third = 1.0f / 3.0f;
    for (int i : {0, 2, 3}) {
        EXPECT_FLOAT_EQ(vertices[i].normal.x, third);
        EXPECT_FLOAT_EQ(vertices[i].normal.y, third);
        EXPECT_FLOAT_EQ(vertices[i].normal.z, third);
    }
    EXPECT_EQ(vertices[1].normal, Vec3(0, 1, 0)) << "a vertex alone keeps its normal";
}

TEST(MeshGeometry, ExtentIsScaledAndTheRadiusUsesTruncatedExtremes) {
    MeshVertex vertices[] = {vertexAt(-4.7f, 1, 0.5f), vertexAt(3.2f, -2, 2.9f)};
    // The y scale of 2 turns -2..1 into -4..2. The bounds keep their fractions, but the radius
    // drops them: -4.7 counts as 4 and 2.9 as 2, so it is sqrt(16 + 16 + 4) = 6.
    MeshExtent e = measureExtent(vertices, 2, Vec3(1, 2, 1), Vec3());
    EXPECT_FLOAT_EQ(e.min.x, -4.7f);
    EXPECT_FLOAT_EQ(e.max.x, 3.2f);
    EXPECT_FLOAT_EQ(e.min.y, -4.0f);
    EXPECT_FLOAT_EQ(e.max.y, 2.0f);
    // Per axis 4, 4 and 2.
    EXPECT_FLOAT_EQ(e.radius, 6.0f);
}

TEST(MeshGeometry, WorldSpaceCopyIsScaledTurnedAndMoved) {
    ObjectFrame frame;
    frame.rotate(Vec3(0, 1, 0), 1.5707964f); // forward now -x
    frame.position.set(10, 0, 0);
    MeshVertex vertices[] = {vertexAt(0, 0, 1, {0, 0, 1}, 0.25f, 0.75f)};
    std::vector<MeshVertex> world;
    // The order is scale, turn, move: (0, 0, 1) becomes (0, 0, 2), then (-2, 0, 0), then (8, 0,
    // 0). Moving before turning would swing the offset of 10 round as well.
    toWorldSpace(vertices, 1, Vec3(2, 2, 2), frame, world);
    ASSERT_EQ(world.size(), 1u);
    // The angle is only the nearest float to a quarter turn, so the positions are compared with a
    // tolerance.
    EXPECT_NEAR(world[0].position.x, 8, 1e-5);
    EXPECT_NEAR(world[0].position.y, 0, 1e-5);
    EXPECT_NEAR(world[0].position.z, 0, 1e-5);
    EXPECT_EQ(world[0].normal, Vec3(0, 0, 1)) << "normals are copied as loaded";
    EXPECT_FLOAT_EQ(world[0].u, 0.25f);
}

namespace {

// Two walls facing the z axis, at z = 5 and z = 10, spanning -1..1 in x and y.
struct TwoWalls {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    TwoWalls() {
        for (float z : {5.0f, 10.0f}) {
            // Indices count from the start of the shared vertex array: the first wall starts at 0,
            // the second at 4, with triangles (4, 5, 6) and (4, 6, 7).
            uint16_t base = static_cast<uint16_t>(vertices.size());
            vertices.push_back(vertexAt(-1, -1, z));
            vertices.push_back(vertexAt(1, -1, z));
            vertices.push_back(vertexAt(1, 1, z));
            vertices.push_back(vertexAt(-1, 1, z));
            for (int k : {0, 1, 2, 0, 2, 3})
                indices.push_back(static_cast<uint16_t>(base + k));
        }
    }
    size_t faces() const { return indices.size() / 3; }
};

} // namespace

TEST(MeshGeometry, SegmentHitIsTheCrossingNearestToTheReference) {
    TwoWalls walls;
    Vec3 hit(7, 7, 7);
    // The first argument is the reference point, the last two vectors are the segment. It crosses
    // both walls, and from z = 0 the distances are 5 and 10. As x and y differ, it misses the
    // diagonal that the two triangles of a wall share.
    ASSERT_TRUE(nearestSegmentHit(Vec3(0.3f, 0.2f, 0), walls.vertices.data(), walls.indices.data(),
                                  walls.faces(), Vec3(0.3f, 0.2f, 0), Vec3(0.3f, 0.2f, 20), hit));
    EXPECT_NEAR(hit.z, 5, 1e-4);
    EXPECT_NEAR(hit.x, 0.3f, 1e-4);
    // The same segment seen from z = 30: the walls are now 25 and 20 away, so the far one wins.
    ASSERT_TRUE(nearestSegmentHit(Vec3(0, 0, 30), walls.vertices.data(), walls.indices.data(),
                                  walls.faces(), Vec3(0.3f, 0.2f, 0), Vec3(0.3f, 0.2f, 20), hit));
    EXPECT_NEAR(hit.z, 10, 1e-4) << "nearest to the reference, not to the start";

    // On a miss the function returns false and leaves the output as it was; the odd start value
    // makes a stray write visible.
    Vec3 untouched(7, 7, 7);
    EXPECT_FALSE(nearestSegmentHit(Vec3(), walls.vertices.data(), walls.indices.data(),
                                   walls.faces(), Vec3(3, 0, 0), Vec3(3, 0, 20), untouched));
    EXPECT_EQ(untouched, Vec3(7, 7, 7));
    EXPECT_FALSE(nearestSegmentHit(Vec3(), walls.vertices.data(), walls.indices.data(),
                                   walls.faces(), Vec3(0, 0, 0), Vec3(0, 0, 4), untouched))
        << "a segment that ends short of the wall";
}

TEST(SoftLight, ShadingByDistanceAndAngle) {
    // The position comes first, then the colour 100, 50, 80, and the range of 10 last. The colour
    // is taken away from the vertex: at f = 0.25 red loses 25 and green 12.5. Outside the limits
    // of range and angle nothing is taken away.
    SoftLight light(0, 0, 0, 100, 50, 80, 255, 10);
    struct Case {
        Vec3 vertex, normal;
        float red, green; // expected
    } cases[] = {
        {{0, 0, 0}, {0, 1, 0}, 255, 255},       // at the light
        {{0, -5, 0}, {0, 1, 0}, 230, 242.5f},   // facing it at half range: f = 0.25
        {{0, -10, 0}, {1, 0, 0}, 255, 255},     // edge-on: a = pi/2 is above 1.57
        {{0, -10.01f, 0}, {0, 1, 0}, 255, 255}, // just beyond the range
        {{0, -5, 0}, {0, -1, 0}, 255, 255},     // facing away
    };
    for (const Case& c : cases) {
        // shadeVertex changes the array in place, so each case starts from white again.
        float rgb[3] = {255, 255, 255};
        light.shadeVertex(c.vertex, rgb, c.normal);
        EXPECT_NEAR(rgb[0], c.red, 0.01) << c.vertex.y << " " << c.normal.x;
        EXPECT_NEAR(rgb[1], c.green, 0.01) << c.vertex.y << " " << c.normal.x;
    }

    // Just inside the grazing limit at the range: the full colour, floored at 200.
    SoftLight strong(0, 0, 0, 200, 20, 0, 255, 10);
    // The normal is tilted by 1.5699, just under the limit of 1.57, and the vertex lies at the
    // full range, so f is almost 1. Red would drop to 255 - 200 = 55 and is held at 200; green
    // drops to 235.
    Vec3 grazing(std::sin(1.5699f), std::cos(1.5699f), 0);
    float rgb[3] = {255, 255, 255};
    strong.shadeVertex(Vec3(0, -10, 0), rgb, grazing);
    EXPECT_FLOAT_EQ(rgb[0], 200);
    EXPECT_NEAR(rgb[1], 235, 0.05);
    EXPECT_FLOAT_EQ(rgb[2], 255);

    // With a range of 0 and the vertex at the light, distance over range would be 0 / 0. The
    // colour has to come back unchanged.
    SoftLight noReach(0, 0, 0, 100, 100, 100, 255, 0);
    float kept[3] = {255, 255, 255};
    noReach.shadeVertex(Vec3(), kept, Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(kept[0], 255);
}

TEST(SoftLight, BakeUsesTheAveragedNormalAtEachPosition) {
    // A floor quad at y = 0 under a light above its first corner, and a
    // vertex that belongs to no triangle.
    std::vector<MeshVertex> mesh = {vertexAt(0, 0, 0, {}, 0.5f, 0.25f), vertexAt(4, 0, 0),
                                    vertexAt(4, 0, 4), vertexAt(0, 0, 4), vertexAt(9, 9, 9)};
    // Both triangles are wound so that their computed normals point up, toward the light. The
    // vertices themselves come with zero normals, so the shading rests on the computed ones.
    std::vector<uint16_t> indices = {0, 3, 2, 0, 2, 1};
    // Raised by 1 in world space: the baked positions stay in mesh space.
    std::vector<MeshVertex> world = mesh;
    for (MeshVertex& v : world)
        v.position.y += 1;
    // The light is 2 above the raised corner 0 but 3 above the unraised one, so the expected 235 =
    // 255 - 0.2 * 100 shows that distances are taken in world space.
    SoftLight light(0, 3, 0, 100, 100, 100, 255, 5);
    std::vector<ColouredVertex> baked;
    bakeVertexColours(mesh.data(), world, indices.data(), 2, light, baked);
    ASSERT_EQ(baked.size(), 5u);
    EXPECT_EQ(baked[0].y, 0.0f);
    EXPECT_FLOAT_EQ(baked[0].u, 0.5f);
    EXPECT_EQ(baked[0].colour >> 24, 0xFFu);
    // Corner 0 straight below at distance 2: f = 0.2.
    EXPECT_EQ(redOf(baked[0].colour), 235);
    // Corner 1 is sqrt(16 + 4), about 4.47, from the light and just inside the range of 5; corner
    // 2 is sqrt(16 + 4 + 16) = 6 away.
    EXPECT_LT(redOf(baked[1].colour), 255);
    EXPECT_EQ(redOf(baked[2].colour), 255) << "beyond the range";
    EXPECT_EQ(redOf(baked[4].colour), 255) << "no triangle, no normal";
}

TEST(MeshGeometry, LightMapCoordinatesComeFromFacesWithTheSameCorners) {
    Vec3 a(0, 0, 0), b(1, 0, 0), c(0, 0, 1), d(1, 0, 1);
    // Three positions make a face. Level face b d c meets source face c b d, the same triangle
    // started at another corner, and that does not count as a match.
    std::vector<Vec3> level = {a, b, c, b, d, c, a, c, d};
    std::vector<Vec3> source = {a, b, c, c, b, d, a, b, c};
    // One pair per source corner, written as face number and corner number, so each result shows
    // where it came from.
    std::vector<TexCoord> coords = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2},
                                    {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    std::vector<TexCoord> out;
    matchFaceCoordinates(level, source, coords, out);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], (TexCoord{3, 1})) << "the later match wins";
    EXPECT_EQ(out[2], (TexCoord{3, 3}));
    EXPECT_EQ(out[3], (TexCoord{0, 0})) << "same corners in another order do not match";
    EXPECT_EQ(out[8], (TexCoord{0, 0})) << "no match";
}

TEST(MeshGeometry, FacesGroupByTheirAttributeRange) {
    // The second and third numbers are the first face and the face count: faces 0 and 1, none,
    // then faces 2 to 4. Face 5 is in no range and falls to range 0.
    std::vector<D3DXATTRIBUTERANGE> ranges = {{0, 0, 2, 0, 0}, {1, 2, 0, 0, 0}, {2, 2, 3, 0, 0}};
    std::vector<uint32_t> subset;
    std::vector<std::vector<uint32_t>> visible;
    groupFacesByRange(ranges, 6, subset, visible);
    EXPECT_EQ(subset, (std::vector<uint32_t>{0, 0, 2, 2, 2, 0})) << "a face outside every range";
    EXPECT_EQ(visible[0], (std::vector<uint32_t>{0, 1, 5}));
    // A range without faces still has its own empty list, so list numbers and range numbers stay
    // in step.
    EXPECT_TRUE(visible[1].empty());
    EXPECT_EQ(visible[2], (std::vector<uint32_t>{2, 3, 4}));
}
