/*
 * Exercises how a model picks and plays its sequences and how it turns outside values into small
 * stored codes. Each test builds a model in memory through mdl::build and mdl::attach, calls the
 * setters or animate, then reads the public fields. Controllers, mouth and blends share one
 * pattern: the value is limited to a range, stored as a whole number of steps, and the value that
 * the code stands for is answered.
 */
#include <gtest/gtest.h>

#include "tests/support/model_builder.h"

namespace {

mdl::Sequence sequence(const char* label, float frameRate, int frames) {
    mdl::Sequence s;
    s.label = label;
    s.frameRate = frameRate;
    s.frameCount = frames;
    return s;
}

// Sequences "walk", "idle", "run"; set up as init does.
Model threeSequences() {
    mdl::Spec s = mdl::simpleSpec();
    s.sequences = {sequence("walk", 10, 11), sequence("idle", 10, 1), sequence("run", 10, 5)};
    Model m;
    EXPECT_TRUE(mdl::attach(m, mdl::build(s)));
    m.setUp(0, 0, 0);
    return m;
}

// "idle" sits at index 1 on purpose: a set-up that just took the first sequence would show "walk"
// and fail.
TEST(ModelSequence, SetUpShowsIdle) {
    Model m = threeSequences();
    EXPECT_EQ(m.sequence, 1);
    EXPECT_EQ(m.sequenceLabel, "idle");
    EXPECT_EQ(m.scale, Vec3(1, 1, 1));
    EXPECT_NE(m.bodyPartModel, nullptr);
}

TEST(ModelSequence, SelectByLabel) {
    Model m = threeSequences();
    EXPECT_EQ(m.findSequence("run"), 2);
    // The search minds upper and lower case. A label that is not found answers the sequence count,
    // here 3, one past the last valid index.
    EXPECT_EQ(m.findSequence("Run"), 3);

    m.selectSequenceByName("walk");
    // A frame other than 0, so that an unwanted reset by the failed selection would show.
    m.frame = 4.5f;
    m.selectSequenceByName("jump"); // no such label: nothing changes
    EXPECT_EQ(m.sequence, 0);
    EXPECT_EQ(m.frame, 4.5f);
    EXPECT_EQ(m.sequenceLabel, "walk");

    m.selectSequenceByName("run");
    EXPECT_EQ(m.sequence, 2);
    EXPECT_EQ(m.frame, 0.0f);
    EXPECT_EQ(m.sequenceLabel, "run");
}

// Out-of-range indices are not taken modulo the count: a negative one goes to the last sequence
// and one too large goes to the first. Index 40 shows the difference, as 40 modulo 3 would be 1.
TEST(ModelSequence, SelectByIndexWraps) {
    Model m = threeSequences();
    const struct { int index, expected; } cases[] = {{-1, 2}, {-7, 2}, {3, 0}, {40, 0}, {1, 1}};
    for (const auto& c : cases) {
        m.frame = 2;
        m.selectSequence(c.index);
        EXPECT_EQ(m.sequence, c.expected) << c.index;
        EXPECT_EQ(m.frame, 0.0f);
    }
}

// A sequence of n frames wraps over n - 1, since the last frame closes the loop. At 10 frames a
// second, 0.1 s moves one frame: 9.5 + 1 = 10.5, less 10, is 0.5.
TEST(ModelSequence, FrameAdvanceWraps) {
    Model m = threeSequences();
    const struct {
        int sequence;
        float frame, dt, expected;
    } cases[] = {
        {0, 9.5f, 0.2f, 0.5f},  // dt counts as 0.1: 10.5 wraps over 10 frames
        {0, 2.0f, 0.05f, 2.5f}, // within the sequence
        {0, 9.0f, 0.1f, 0.0f},  // reaching the last frame wraps to the first
        {1, 0.0f, 0.1f, 0.0f},  // one frame: stays at 0
        {2, 3.5f, 0.1f, 0.5f},  // 4.5 wraps over 4 frames
    };
    for (const auto& c : cases) {
        // Selecting resets the frame to 0, so the starting frame must be set after this call.
        m.selectSequence(c.sequence);
        m.frame = c.frame;
        m.animate(c.dt);
        EXPECT_FLOAT_EQ(m.frame, c.expected) << c.sequence << " " << c.frame;
    }
}

// 0.5 - 10 x 0.1 = -0.5, and adding the 10 frames of the loop gives 9.5.
TEST(ModelSequence, BackwardsFrameRateWrapsToTheEnd) {
    mdl::Spec s = mdl::simpleSpec();
    s.sequences = {sequence("idle", -10, 11)};
    Model m;
    ASSERT_TRUE(mdl::attach(m, mdl::build(s)));
    m.frame = 0.5f;
    m.animate(0.1f);
    EXPECT_FLOAT_EQ(m.frame, 9.5f);
}

// Attaches only and does not call setUp, so the tests see the controller codes as they are before
// any set-up.
Model withControllers(std::vector<mdl::Controller> controllers) {
    mdl::Spec s = mdl::simpleSpec();
    s.controllers = std::move(controllers);
    Model m;
    EXPECT_TRUE(mdl::attach(m, mdl::build(s)));
    return m;
}

// The code is the value's place in the range times 255, cut to a whole number and held within
// 0..255. For 370 degrees: 10 / 360 x 255 = 7.08, code 7. Angles are first brought within half a
// turn of the range's middle; moves along an axis are only capped. A reversed range negates the
// angle: 30 becomes -30, and (-30 - 45) / -90 x 255 = 212.5, code 212.
TEST(ModelSequence, ControllerEncoding) {
    const int rotateZ = 0x20, moveX = 0x1;
    const struct {
        int type;
        float start, end, value;
        int code;
        float answer;
    } cases[] = {
        {rotateZ, 0, 360, 370, 7, 360.0f * 7 / 255},         // 370 becomes 10
        {rotateZ, 0, 360, -10, 247, 360.0f * 247 / 255},     // -10 becomes 350
        {rotateZ, -45, 45, 200, 0, -45},                     // 200 becomes -160
        {rotateZ, -45, 45, -200, 255, 45},                   // -200 becomes 160
        {rotateZ, 45, -45, 30, 212, 45 - 90.0f * 212 / 255}, // reversed: -30
        {moveX, 0, 10, 12, 255, 10},
        {moveX, 0, 10, 5, 127, 10.0f * 127 / 255},
        {moveX, 0, 10, -3, 0, 0},
        {moveX, 4, 4, 4, 0, 4}, // an empty range
    };
    for (const auto& c : cases) {
        // The last member is the controller index that callers use. The record is the only one in
        // the table yet answers to index 2, so lookup goes by that member and not by position.
        Model m = withControllers({{c.type, c.start, c.end, 2}});
        EXPECT_FLOAT_EQ(m.setBoneController(2, c.value), c.answer) << c.start << " " << c.value;
        EXPECT_EQ(m.controllers[2], c.code) << c.start << " " << c.value;
    }
}

TEST(ModelSequence, ControllersWithoutARecordChangeNothing) {
    Model m = withControllers({{0x20, 0, 360, 1}});
    // The only record is for index 1, so index 0 finds none: the value comes back unchanged and no
    // code is stored.
    EXPECT_EQ(m.setBoneController(0, 90), 90.0f);
    EXPECT_EQ(m.setBoneController(4, 90), 90.0f); // the mouth is not a controller
    EXPECT_EQ(m.setMouth(0.5f), 0.5f);
    EXPECT_EQ(m.controllers[0], 0);
    EXPECT_EQ(m.mouth, 0);
}

TEST(ModelSequence, MouthEncodesTo64Steps) {
    // The mouth is driven by the record with index 4. Half of the range 0..2 gives 0.5 x 64 = 32,
    // and 5 is capped at 2, code 64.
    Model m = withControllers({{0x1, 0, 2, 4}});
    EXPECT_FLOAT_EQ(m.setMouth(1), 1);
    EXPECT_EQ(m.mouth, 32);
    EXPECT_FLOAT_EQ(m.setMouth(5), 2);
    EXPECT_EQ(m.mouth, 64);
}

TEST(ModelSequence, BlendEncoding) {
    mdl::Spec s = mdl::simpleSpec();
    s.sequences[0].blendType[0] = 0x20;
    s.sequences[0].blendStart[0] = -45;
    s.sequences[0].blendEnd[0] = 45;
    Model m;
    ASSERT_TRUE(mdl::attach(m, mdl::build(s)));
    EXPECT_FLOAT_EQ(m.setBlendValue(0, 200), -45); // 200 becomes -160
    EXPECT_EQ(m.blending[0], 0);
    // The middle of the range falls at 127.5 and is cut to 127, so the answer is about -0.18 and
    // not 0.
    EXPECT_FLOAT_EQ(m.setBlendValue(0, 0), -45.0f + 90.0f * 127 / 255);
    EXPECT_EQ(m.blending[0], 127);
    // Blend 1 has no type: the value is answered and nothing is stored.
    EXPECT_EQ(m.setBlendValue(1, 30), 30.0f);
    EXPECT_EQ(m.blending[1], 0);
}

TEST(ModelSequence, SkinFamilyAndBodyPartChoice) {
    mdl::Spec s = mdl::simpleSpec();
    s.skinFamilies = {{0}, {0}};
    s.bodyParts = {{1, {mdl::square(1), mdl::square(2)}}, {1, {mdl::square(3)}}};
    Model m;
    ASSERT_TRUE(mdl::attach(m, mdl::build(s)));
    EXPECT_EQ(m.selectSkinFamily(1), 1);
    EXPECT_EQ(m.selectSkinFamily(2), 2); // not above the count
    EXPECT_EQ(m.selectSkinFamily(3), 2);

    const auto& parts = m.tables->bodyParts;
    // One body value serves all the parts. Part 0 has two models and shows model 1 for body 1;
    // part 1 has a single model, so the same value gives its model 0.
    m.body = 1;
    m.selectBodyPartMesh(0);
    EXPECT_EQ(m.bodyPartModel, &parts[0].models[1]);
    m.selectBodyPartMesh(1);
    EXPECT_EQ(m.bodyPartModel, &parts[1].models[0]);
    m.selectBodyPartMesh(2); // one past the last body part: body part 0
    EXPECT_EQ(m.bodyPartModel, &parts[0].models[1]);
    m.body = 2;
    // Body 2 wraps round the two models of part 0 back to model 0, and a negative part index also
    // falls back to part 0.
    m.selectBodyPartMesh(-1);
    EXPECT_EQ(m.bodyPartModel, &parts[0].models[0]);
}

TEST(ModelSequence, UpdateMovesAndTicksTimers) {
    Model m = threeSequences();
    // A damping of 0 leaves the speed alone; only the direction of the movement is checked below.
    m.placement.setMotion(Vec3(1, 0, 0), 10, 0);
    m.timers[9].set(1.0f, 1);
    m.update(0.25f);
    EXPECT_GT(m.placement.position.x, 0.0f);
    EXPECT_FLOAT_EQ(m.timers[9].remaining, 0.75f);
}

} // namespace
