#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "gfx/texture_cache.h"
#include "platform/gpu/d3dx8.h"
#include "tests/gfx/model_device.h"
#include "tests/support/model_builder.h"
#include "tests/support/shared_fixtures.h"

namespace {

constexpr float QUARTER_TURN = 1.5707964f;

using ModelDraw = ModelDeviceTest;

Model attached(const mdl::Spec& s) {
    Model m;
    EXPECT_TRUE(mdl::attach(m, mdl::build(s)));
    m.setUp(0, 0, 0);
    m.enabled = 1;
    return m;
}

void drawFrame(Model& m) {
    ModelDeviceTest::device->BeginScene();
    m.drawIfEnabled(ModelDeviceTest::device);
    ModelDeviceTest::device->EndScene();
}

// A rectangle 50 long along the model's x (its forward), from 10 to 60, and
// 40 wide along its y, seen from 100 above with a field of view of a right
// angle: 0.32 pixels a unit.
mdl::Spec forwardRectangle() {
    mdl::Spec s = mdl::simpleSpec();
    s.bodyParts[0].models[0] = mdl::rectangle(10, 60, -20, 20);
    return s;
}

const Vec3 kAbove(0, 100, 0), kBelow(0, -100, 0), kOrigin(0, 0, 0), kNorth(0, 0, 1);

TEST_F(ModelDraw, RectangleLiesAlongThePlacementsForwardAxis) {
    Model m = attached(forwardRectangle());
    ASSERT_TRUE(m.vertexBuffer);
    look(kAbove, kOrigin, kNorth, QUARTER_TURN * 1.0f);
    drawFrame(m);
    // World z 10..60 is screen rows 13..28, world x -20..20 columns 26..38;
    // the top faces the light: grey 230 on the missing (white) skin.
    EXPECT_COLOUR(pixel(32, 20), 0xffe6e6e6u);
    EXPECT_COLOUR(pixel(32, 40), BACKGROUND);
    EXPECT_COLOUR(pixel(12, 20), BACKGROUND);
    int covered = coveredPixels();
    EXPECT_GT(covered, 170);
    EXPECT_LT(covered, 240);

    // Facing +x, with right (0, 0, -1): the rectangle swings to the right half.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND, 1.0f, 0);
    m.placement.forward.set(1, 0, 0);
    m.placement.right.set(0, 0, -1);
    drawFrame(m);
    EXPECT_COLOUR(pixel(44, 32), 0xffe6e6e6u);
    EXPECT_COLOUR(pixel(32, 20), BACKGROUND);
}

TEST_F(ModelDraw, OnlyTheOuterFaceIsDrawn) {
    Model m = attached(forwardRectangle());
    look(kBelow, kOrigin, kNorth, QUARTER_TURN);
    drawFrame(m);
    EXPECT_EQ(coveredPixels(), 0);
}

TEST_F(ModelDraw, UndersideIsInShade) {
    // The same rectangle wound to face -z, with its normal down.
    mdl::Spec s = forwardRectangle();
    mdl::SubModel& part = s.bodyParts[0].models[0];
    part.normals = {{0, 0, -1}};
    auto& v = part.meshes[0].strips[0].vertices;
    std::swap(v[1], v[2]);
    Model m = attached(s);
    look(kBelow, kOrigin, kNorth, QUARTER_TURN);
    drawFrame(m);
    EXPECT_COLOUR(pixel(32, 20), 0xff505050u);
}

TEST_F(ModelDraw, WorldTransformIsResetAfterDrawing) {
    Model m = attached(forwardRectangle());
    m.placement.position.set(1, 2, 3);
    drawFrame(m);
    D3DMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._41, 0.0f);
    EXPECT_EQ(world._11, 1.0f);
    EXPECT_EQ(currentTexture, nullptr); // the missing skin is bound as none
}

TEST_F(ModelDraw, ModelWithoutBodyPartsKeepsItsWorldTransform) {
    mdl::Spec s = mdl::simpleSpec();
    s.bodyParts.clear();
    Model m = attached(s);
    m.placement.position.set(1, 2, 3);
    m.scale.set(2, 2, 2);
    look(kAbove, kOrigin, kNorth, QUARTER_TURN);
    drawFrame(m);
    D3DMATRIX world;
    device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_FLOAT_EQ(world._41, 1);
    EXPECT_FLOAT_EQ(world._42, 2);
    EXPECT_FLOAT_EQ(world._43, 3);
    // Row 0 is the scaled, turned right axis: the placement's forward.
    EXPECT_NEAR(world._13, 2, 1e-3f);
    EXPECT_EQ(coveredPixels(), 0);
}

TEST_F(ModelDraw, DisabledModelIsNotDrawn) {
    Model m = attached(forwardRectangle());
    m.enabled = 0;
    look(kAbove, kOrigin, kNorth, QUARTER_TURN);
    drawFrame(m);
    EXPECT_EQ(coveredPixels(), 0);
}

// The model files of a folder, without the texture and sequence-group files
// that belong to another model there.
std::vector<std::string> mainModelFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.substr(name.size() - 4) == ".mdl") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    auto belongsToAnother = [&](const std::string& name) {
        std::string stem = name.substr(0, name.size() - 4);
        auto exists = [&](const std::string& base) {
            return std::find(names.begin(), names.end(), base + ".mdl") != names.end();
        };
        if (stem.size() > 1 && stem.back() == 'T' && exists(stem.substr(0, stem.size() - 1)))
            return true;
        return stem.size() > 2 && std::isdigit(stem[stem.size() - 1]) &&
               std::isdigit(stem[stem.size() - 2]) && exists(stem.substr(0, stem.size() - 2));
    };
    std::erase_if(names, belongsToAnother);
    return names;
}

bool finite(const ModelVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) &&
           std::isfinite(v.v);
}

// Poses every body part on the processor; every vertex must be finite and
// every body part must fit the vertex buffer. `box` becomes the world-space box of
// the vertices (models are z-up, x-forward; the draw turns them y-up, z-forward).
void checkBodyParts(Model& m, const std::string& what, BoundingBox& box) {
    box.min.set(1e30f, 1e30f, 1e30f);
    box.max.set(-1e30f, -1e30f, -1e30f);
    m.computeBoneMatrices();
    m.prepareLighting();
    std::vector<ModelVertex> out(3 * m.vertexBufferTriangles());
    for (size_t j = 0; j < m.tables->bodyParts.size(); ++j) {
        m.selectBodyPartMesh(static_cast<int>(j));
        m.poseBodyPart();
        int t = 0;
        for (size_t mesh = 0; mesh < m.bodyPartModel->meshes.size(); ++mesh)
            t += m.writeMeshTriangles(static_cast<int>(mesh), out.data() + 3 * t);
        ASSERT_LE(t, m.vertexBufferTriangles()) << what;
        for (int i = 0; i < 3 * t; ++i) {
            ASSERT_TRUE(finite(out[i])) << what << " vertex " << i;
            ASSERT_EQ(out[i].colour >> 24, 0xffu) << what;
            Vec3 world(out[i].y, out[i].z, out[i].x);
            box.min.set(std::min(box.min.x, world.x), std::min(box.min.y, world.y),
                        std::min(box.min.z, world.z));
            box.max.set(std::max(box.max.x, world.x), std::max(box.max.y, world.y),
                        std::max(box.max.z, world.z));
        }
    }
}

// Every strip vertex names a vertex and a normal of its model.
void checkIndices(const ModelTables& t, const std::string& what) {
    for (const ModelBodyPart& part : t.bodyParts)
        for (const BodyPartModel& model : part.models)
            for (const ModelMesh& mesh : model.meshes)
                for (const ModelCommandVertex& v : mesh.commandVertices) {
                    EXPECT_LT(size_t(v.vertex), model.vertices.size()) << what;
                    EXPECT_LT(size_t(v.normal), model.normals.size()) << what;
                }
}

// Covered pixels more than a pixel outside the rectangle that the box's corners project to.
int coveredOutside(const BoundingBox& box) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int c = 0; c < 8; ++c) {
        Vec3 corner(c & 1 ? box.max.x : box.min.x, c & 2 ? box.max.y : box.min.y,
                    c & 4 ? box.max.z : box.min.z);
        float x, y;
        ModelDeviceTest::project(corner, x, y);
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    std::vector<uint32_t> pixels = ModelDeviceTest::backBuffer();
    int outside = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        float x = float(i % ModelDeviceTest::SCREEN_SIZE) + 0.5f,
              y = float(i / ModelDeviceTest::SCREEN_SIZE) + 0.5f;
        bool inside = x > x0 - 1 && x < x1 + 1 && y > y0 - 1 && y < y1 + 1;
        outside += !inside && !closeColour(pixels[i], ModelDeviceTest::BACKGROUND, 3);
    }
    return outside;
}

// Every model of the folder poses and draws every sequence over a few frames.
void checkModelFolder(const std::filesystem::path& folder) {
    using T = ModelDeviceTest;
    IDirect3DDevice8* device = T::device;
    std::vector<std::string> names = mainModelFiles(folder);
    ASSERT_FALSE(names.empty()) << folder;
    modelFolder = folder.string();
    for (const std::string& name : names) {
        Model m(name, 0, 0, 0);
        ASSERT_TRUE(m.tables) << name;
        ASSERT_TRUE(m.vertexBuffer) << name;
        checkIndices(*m.tables, name);
        for (size_t s = 0; s < m.tables->sequences.size(); ++s) {
            std::string what = name + " " + m.tables->sequences[s].label;
            m.selectSequence(static_cast<int>(s));
            for (int frame = 0; frame < 4; ++frame) {
                m.animate(0.07f);
                m.update(0.07f);
                BoundingBox box;
                checkBodyParts(m, what, box);
                if (::testing::Test::HasFatalFailure()) return;

                // Seen along the box's thinnest axis at three times its size (so
                // that a flat model shows its face), from one side or the other
                // as its faces are wound, it covers part of the picture, and
                // nothing outside the picture of its box.
                Vec3 centre = (box.min + box.max) * 0.5f;
                Vec3 extent = box.max - box.min;
                float size = std::max(1.0f, extent.length());
                Vec3 axis(0, 0, 1), up(0, 1, 0);
                if (extent.x <= extent.y && extent.x <= extent.z)
                    axis = Vec3(1, 0, 0);
                else if (extent.y <= extent.z)
                    axis = Vec3(0, 1, 0), up = Vec3(0, 0, 1);
                int covered = 0;
                for (float side : {1.0f, -1.0f}) {
                    T::look(centre + axis * (side * 3 * size), centre, up, 0.8f);
                    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, T::BACKGROUND, 1,
                                  0);
                    drawFrame(m);
                    covered += T::coveredPixels();
                    EXPECT_EQ(coveredOutside(box), 0) << what;
                }
                EXPECT_GT(covered, 0) << what;

                // The last body part drawn is still in the vertex buffer.
                BYTE* data = nullptr;
                ASSERT_EQ(m.vertexBuffer->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
                const auto* v = reinterpret_cast<const ModelVertex*>(data);
                int drawn = 0;
                for (size_t i = 0; i < m.bodyPartModel->meshes.size(); ++i)
                    drawn += m.bodyPartModel->meshes[i].triangleCount;
                for (int i = 0; i < 3 * drawn; ++i)
                    EXPECT_TRUE(finite(v[i])) << what;
                m.vertexBuffer->Unlock();
            }
        }
    }
}

TEST_F(ModelDraw, CorpusModelsPoseAndDrawEverySequence) {
    const char* corpus = std::getenv("MDL_CORPUS");
    if (!corpus) REQUIRE_SHARED_FIXTURE("mdl");
    checkModelFolder(corpus ? corpus : sharedFixture("mdl"));
}

TEST_F(ModelDraw, AFlatModelIsSeenAlongItsThinnestAxis) {
    // A square in the model's x-y plane lies flat in the drawing's x-z
    // plane: seen from the front it covers no pixel.
    mdl::Spec s = mdl::simpleSpec();
    s.textures[0].name = "flat.tga";
    writeFile(folder() / "flat.mdl", mdl::build(s).file);
    writeFile(folder() / "flat.tga", solidTga(255, 0, 0));
    checkModelFolder(folder());
}

} // namespace
