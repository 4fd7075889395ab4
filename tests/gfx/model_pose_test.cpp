#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/files.h"
#include "tests/support/model_builder.h"

namespace {

constexpr float HALF_PI = 1.5707963f;

Model attached(const mdl::Spec& s) {
    Model m;
    EXPECT_TRUE(mdl::attach(m, mdl::build(s)));
    m.setUp(0, 0, 0);
    return m;
}

Vec3 translation(int bone) {
    const Matrix3x4& t = modelPoseScratch.boneTransforms[bone];
    return Vec3(t.m[0][3], t.m[1][3], t.m[2][3]);
}

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(ModelPose, ChildBoneFollowsItsParentAndController) {
    // Bone 0 turns a quarter about z at rest; bone 1 hangs 10 along its x and
    // turns another quarter through controller 0 (0..255 degrees).
    mdl::Spec s = mdl::simpleSpec();
    s.bones.resize(2);
    s.bones[0].value[5] = HALF_PI;
    s.bones[1].parent = 0;
    s.bones[1].value[0] = 10;
    s.bones[1].controller[5] = 0;
    s.controllers.push_back({0x20, 0, 255, 0});
    s.bodyParts[0].models[0].vertices = {{5, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    s.bodyParts[0].models[0].vertexBones = {1, 0, 0, 0};
    Model m = attached(s);
    m.setBoneController(0, 90);
    EXPECT_EQ(m.controllers[0], 90);

    m.computeBoneMatrices();
    expectNear(translation(1), Vec3(0, 10, 0), "bone 1 sits at the parent's turned x");
    m.prepareLighting();
    m.poseBodyPart();
    // Bone 1 has turned half a circle in all: its x points along -x.
    expectNear(modelPoseScratch.transformedVertices[0], Vec3(-5, 10, 0), "vertex on bone 1");
}

TEST(ModelPose, ControllersGoFromTheirStartAndWrappingOnesStepFromIt) {
    mdl::Spec s = mdl::simpleSpec();
    s.controllers = {{0x20, 10, 50, 0}, {0x20 | 0x8000, 30, 390, 1}, {0x1, 2, 8, 2}};
    Model m = attached(s);
    m.controllers[0] = 51;  // a fifth of the way: 18 degrees
    m.controllers[1] = 64;  // 64 steps of 1.40625 degrees past 30: 120
    m.controllers[2] = 255; // a position at its end
    m.computeBoneMatrices();
    ASSERT_EQ(m.boneAdjust.size(), 3u);
    const float degree = 3.14159265f / 180;
    EXPECT_NEAR(m.boneAdjust[0], 18 * degree, 1e-4f);
    EXPECT_NEAR(m.boneAdjust[1], 120 * degree, 1e-4f);
    EXPECT_NEAR(m.boneAdjust[2], 8, 1e-4f);
}

TEST(ModelPose, PositionRunsAcrossRunBoundaries) {
    // Position x: a run of values 10, 20 over three frames, then 40 over two,
    // scaled by the bone's 0.5 from its rest at 3.
    mdl::Spec s = mdl::simpleSpec();
    s.bones[0].value[0] = 3;
    s.bones[0].scale[0] = 0.5f;
    s.sequences[0].frameCount = 5;
    s.sequences[0].blends.assign(1, std::vector<mdl::BoneAnimation>(1));
    s.sequences[0].blends[0][0][0] = {{{10, 20}, 3}, {{40}, 2}};
    Model m = attached(s);
    const struct {
        float frame, x;
    } cases[] = {
        {0, 10}, {0.5f, 15},                   // between stored values
        {1, 20}, {1.5f, 20},                   // the last stored value is held
        {2, 20}, {2.5f, 30},                   // the run's last frame leads into the next run
        {3, 40}, {3.5f, 40}, {4, 40}, {9, 40}, // past the end: held at the last frame
    };
    for (const auto& c : cases) {
        m.frame = c.frame;
        m.computeBoneMatrices();
        EXPECT_FLOAT_EQ(translation(0).x, 3 + 0.5f * c.x) << "frame " << c.frame;
    }
}

TEST(ModelPose, RotationRunsAcrossRunBoundaries) {
    // Rotation z in thousandths of a radian: 0 for one frame, then 1000.
    mdl::Spec s = mdl::simpleSpec();
    s.bones[0].scale[5] = 0.001f;
    s.sequences[0].frameCount = 2;
    s.sequences[0].blends.assign(1, std::vector<mdl::BoneAnimation>(1));
    s.sequences[0].blends[0][0][5] = {{{0}, 1}, {{1000}, 1}};
    Model m = attached(s);
    for (float frame : {0.0f, 0.5f, 1.0f}) {
        m.frame = frame;
        m.computeBoneMatrices();
        EXPECT_NEAR(modelPoseScratch.boneTransforms[0].m[1][0], std::sin(frame), 1e-5f) << frame;
    }
}

TEST(ModelPose, MotionBoneLosesTheMarkedAxes) {
    mdl::Spec s = mdl::simpleSpec();
    s.bones[0].value[0] = 5;
    s.bones[0].value[1] = 6;
    s.bones[0].value[2] = 7;
    s.sequences[0].motionType = 0x1 | 0x4;
    Model m = attached(s);
    m.computeBoneMatrices();
    expectNear(translation(0), Vec3(0, 6, 0), "x and z zeroed");
}

TEST(ModelPose, BlendsMixByTheBlendingCodes) {
    // Position x of blend b is 100 x b.
    mdl::Spec s = mdl::simpleSpec();
    s.sequences[0].blends.resize(4, std::vector<mdl::BoneAnimation>(1));
    for (int b = 0; b < 4; ++b)
        s.sequences[0].blends[b][0][0] = {{{static_cast<int16_t>(100 * b)}, 1}};
    mdl::Spec two = s;
    two.sequences[0].blends.resize(2);
    Model pair = attached(two), four = attached(s);
    const struct {
        Model* model;
        uint8_t blend0, blend1;
        float x;
    } cases[] = {
        {&pair, 0, 0, 0},       {&pair, 255, 0, 100},
        {&pair, 51, 0, 20},     {&four, 0, 0, 0},
        {&four, 255, 0, 100},   {&four, 0, 255, 200},
        {&four, 255, 255, 300}, {&four, 51, 128, 20 + (220 - 20) * 128 / 255.0f},
    };
    for (const auto& c : cases) {
        c.model->blending[0] = c.blend0;
        c.model->blending[1] = c.blend1;
        c.model->computeBoneMatrices();
        EXPECT_NEAR(translation(0).x, c.x, 1e-3f) << int(c.blend0) << " " << int(c.blend1);
    }
}

TEST(ModelPose, ScratchFitsModelsBeyondTheUsualLimits) {
    // 200 bones in a chain, one unit apart, and a strip of 12000 vertices.
    mdl::Spec s = mdl::simpleSpec();
    s.bones.resize(200);
    for (int b = 1; b < 200; ++b) {
        s.bones[b].parent = b - 1;
        s.bones[b].value[0] = 1;
    }
    mdl::SubModel& part = s.bodyParts[0].models[0];
    part.vertexBones = {199, 199, 199, 199};
    mdl::Strip& strip = part.meshes[0].strips[0];
    strip.vertices.resize(12000);
    for (int k = 4; k < 12000; ++k)
        strip.vertices[k] = strip.vertices[k % 4];
    Model m = attached(s);
    EXPECT_EQ(m.vertexBufferTriangles(), 11998);

    m.computeBoneMatrices();
    m.prepareLighting();
    expectNear(translation(199), Vec3(199, 0, 0), "last bone");
    m.poseBodyPart();
    std::vector<ModelVertex> out(3 * m.vertexBufferTriangles());
    EXPECT_EQ(m.writeMeshTriangles(0, out.data()), 11998);
    EXPECT_FLOAT_EQ(out[0].x, 199 - 10); // vertex 2 of the square, on the last bone
}

TEST(ModelPose, EndlessBackwardsSequenceHoldsItsLastFrame) {
    // 2^31 - 1 frames played at -10 frames a second: the frame wraps to a
    // float that rounds past the last frame.
    mdl::Files files;
    ASSERT_TRUE(
        os::readFile(TOBRIK_FIXTURES_DIR "/model/endless_backwards_sequence.mdl", files.file));
    Model m;
    ASSERT_TRUE(mdl::attach(m, files));
    m.setUp(0, 0, 0);
    m.animate(0.1f);
    EXPECT_GT(m.frame, 2.0e9f);
    m.computeBoneMatrices();
    expectNear(translation(0), Vec3(0, 0, 0), "rest");
}

// The grey of the first vertex of a square with one normal, on a bone turned about x.
DWORD squareColour(float boneTurnX, Vec3 normal, int flags) {
    mdl::Spec s = mdl::simpleSpec();
    s.bones[0].value[3] = boneTurnX;
    s.textures[0].flags = flags;
    s.bodyParts[0].models[0].normals = {normal};
    Model m = attached(s);
    m.computeBoneMatrices();
    m.prepareLighting();
    m.poseBodyPart();
    ModelVertex out[6];
    m.writeMeshTriangles(0, out);
    return out[0].colour;
}

TEST(ModelPose, GreyOfTheOverheadLight) {
    const float PI = 3.1415927f;
    const struct {
        float turn;
        Vec3 normal;
        int flags;
        DWORD colour;
    } cases[] = {
        {0, {0, 0, -1}, 0, 0xff505050},       // along the light: 32 / 255, grey 80
        {0, {0, 0, 1}, 0, 0xffe6e6e6},        // facing it: 224 / 255, grey 230
        {0, {1, 0, 0}, 0, 0xffe6e6e6},        // side on
        {0, {0, 0, -1}, 1, 0xffc8c8c8},       // flat: 185.6 / 255, grey 200
        {PI, {0, 0, 1}, 0, 0xff505050},       // the bone turned over: its +z faces down
        {0, {0, 0.6f, -0.8f}, 0, 0xff6e6e6e}, // 224 - 192 x 0.8 = 70.4: grey 110
    };
    for (const auto& c : cases)
        EXPECT_EQ(squareColour(c.turn, c.normal, c.flags), c.colour)
            << c.normal.x << " " << c.normal.y << " " << c.normal.z << " flags " << c.flags;
}

TEST(ModelPose, VertexLightValues) {
    Model m = attached(mdl::simpleSpec());
    m.computeBoneMatrices();
    m.prepareLighting();
    EXPECT_FLOAT_EQ(m.vertexLight(0, 0, Vec3(0, 0, -1)), 32.0f / 255);
    EXPECT_FLOAT_EQ(m.vertexLight(0, 0, Vec3(0, 0, 1)), 224.0f / 255);
    EXPECT_FLOAT_EQ(m.vertexLight(0, 1, Vec3(0, 0, 1)), 185.6f / 255);
    // A normal longer than one is capped at full light: never below 0.
    EXPECT_FLOAT_EQ(m.vertexLight(0, 0, Vec3(0, 0, -3)), 32.0f / 255);
}

TEST(ModelPose, MeshTrianglesFlipYAndScaleTexels) {
    mdl::Spec s = mdl::simpleSpec();
    s.textures[0].width = 16;
    s.textures[0].height = 32;
    Model m = attached(s);
    m.computeBoneMatrices();
    m.prepareLighting();
    m.poseBodyPart();
    ModelVertex out[6];
    ASSERT_EQ(m.writeMeshTriangles(0, out), 2);
    // Strip (0, 2, 1, 3) starts with vertex 2: (-10, 10, 0), s = 0, t = 16.
    EXPECT_FLOAT_EQ(out[0].x, -10);
    EXPECT_FLOAT_EQ(out[0].y, -10);
    EXPECT_FLOAT_EQ(out[0].u, 0);
    EXPECT_FLOAT_EQ(out[0].v, 0.5f);
    // Vertex 1 is (10, -10, 0), s = 16, t = 0.
    EXPECT_FLOAT_EQ(out[1].y, 10);
    EXPECT_FLOAT_EQ(out[1].u, 1);
    EXPECT_FLOAT_EQ(out[1].v, 0);
}

TEST(ModelPose, StripsAndFansToTriangles) {
    ModelVertex q[6];
    for (int i = 0; i < 6; ++i)
        q[i].x = static_cast<float>(i);
    const struct {
        int n;
        bool fan;
        std::vector<int> order;
    } cases[] = {
        {5, false, {1, 2, 0, 3, 4, 2, 1, 3, 2}},
        {6, false, {1, 2, 0, 3, 4, 2, 1, 3, 2, 3, 5, 4}},
        {3, false, {1, 2, 0}},
        {4, true, {1, 2, 0, 2, 3, 0}},
        {3, true, {1, 2, 0}},
        {2, false, {}},
        {2, true, {}},
    };
    for (const auto& c : cases) {
        ModelVertex out[12];
        int t = appendRunTriangles(q, c.n, c.fan, out);
        std::vector<int> order;
        for (int i = 0; i < 3 * t; ++i)
            order.push_back(static_cast<int>(out[i].x));
        EXPECT_EQ(order, c.order) << c.n << (c.fan ? " fan" : " strip");
    }
}

} // namespace
