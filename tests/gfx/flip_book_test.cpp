#include <gtest/gtest.h>

#include <set>

#include "gfx/mx_mesh.h"

TEST(FlipBook, ImageFollowsTheTimeAndTheLoopRestarts) {
    // Eight images of 0.1 s: period 0.8; image k from k x 0.8 / 7; the last
    // one until 0.9, then the loop starts again at time - 0.9.
    const float period = 0.8f, frameTime = 0.1f;
    struct Step {
        float dt;
        float time;
        int32_t image;
    } steps[] = {
        {0.05f, 0.05f, 0}, {0.07f, 0.12f, 1}, {0.3f, 0.42f, 3}, {0.39f, 0.81f, 7},
        {0.08f, 0.89f, 7}, {0.03f, 0.02f, 0}, {0.0f, 0.02f, 0},
    };
    float time = 0;
    for (const Step& s : steps) {
        int32_t image = advanceFlipBook(time, s.dt, period, frameTime, 8);
        EXPECT_NEAR(time, s.time, 1e-5) << s.dt;
        EXPECT_EQ(image, s.image) << time;
    }
}

TEST(FlipBook, OneImageOrNoneStaysOnTheFirst) {
    float time = 0;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(advanceFlipBook(time, 0.033f, 0.05f, 0.05f, 1), 0);
    time = 0;
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(advanceFlipBook(time, 0.033f, 0.0f, 0.05f, 0), 0);
    EXPECT_TRUE(time >= 0 && time <= 0.05f) << "no image: the time still loops, finite";
}

TEST(FlipBook, FramesShorterThanAStepStillLoop) {
    // Eight images of 1 ms: a loop of 9 ms, stepped at 20 ms.
    float time = 0;
    std::set<int32_t> shown;
    for (int i = 0; i < 100; ++i) {
        shown.insert(advanceFlipBook(time, 0.02f, 0.008f, 0.001f, 8));
        ASSERT_LE(time, 0.009f) << "step " << i;
    }
    EXPECT_GT(shown.size(), 4u) << "not frozen on the last image";
}
