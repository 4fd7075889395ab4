// Holding presents to the refresh where the driver does not, on a clock of
// the test's own.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gpu/frame_pacer.h"

namespace {

struct FakeDisplay {
    double now = 100;
    int sleeps = 0;
    std::vector<double> presents; // when each present went out
    // Sleeps wake a little late, as they do.
    gpu::FramePacer pacer{[this] { return now; },
                          [this](double until) {
                              ++sleeps;
                              if (until > now) now = until + 0.0003;
                          }};

    // A frame of `work` seconds, then a present that the driver returns at
    // once or, holding it, at the next refresh.
    void frame(double work, bool driverHolds = false) {
        now += work;
        pacer.beforePresent();
        presents.push_back(now);
        if (driverHolds) {
            double refresh = pacer.interval();
            now = (double(long(now / refresh)) + 1) * refresh;
        }
        pacer.afterPresent();
    }

    // Frames of `work` seconds until the pacer holds presents to `hertz`:
    // the first present has nothing to be measured against.
    void startPacing(int hertz, double work) {
        pacer.setRefresh(hertz, true);
        for (int i = 0; i <= gpu::FramePacer::FAST_PRESENTS; ++i)
            frame(work);
    }
};

} // namespace

TEST(FramePacer, FastPresentsAreHeldToDeadlinesOneRefreshApartThatDoNotDrift) {
    FakeDisplay display;
    display.startPacing(60, 0.002);
    ASSERT_TRUE(display.pacer.pacing());
    display.presents.clear();
    for (int i = 0; i < 600; ++i)
        display.frame(0.002 + 0.008 * (i % 3) / 2); // 2 to 10 ms of work
    // Ten seconds of frames at 60 a second, each exactly on its deadline.
    for (size_t i = 1; i < display.presents.size(); ++i)
        EXPECT_NEAR(display.presents[i] - display.presents[0], double(i) / 60, 1e-9) << i;
    EXPECT_EQ(display.sleeps, 600);
}

TEST(FramePacer, ALateFrameIsPresentedAtOnceAndNotFollowedByABurst) {
    FakeDisplay display;
    display.startPacing(50, 0.001);
    display.frame(0.001);
    ASSERT_TRUE(display.pacer.pacing());
    double before = display.presents.back();
    display.frame(0.045); // two refreshes and more
    EXPECT_NEAR(display.presents.back() - before, 0.045, 1e-9);
    for (int i = 0; i < 5; ++i)
        display.frame(0.001);
    for (size_t i = display.presents.size() - 5; i < display.presents.size(); ++i)
        EXPECT_NEAR(display.presents[i] - display.presents[i - 1], 0.02, 1e-3) << i;
}

TEST(FramePacer, NothingWaitsWhereTheDriverHoldsPresentsOrNoneAreToBeHeld) {
    struct Case {
        const char* what;
        int hertz;
        bool on;
        bool driverHolds;
        double work;
    } cases[] = {
        {"the driver holds them", 60, true, true, 0.002},
        {"vsync not asked for", 60, false, false, 0.002},
        {"frames slower than the refresh", 60, true, false, 0.02},
        {"an unknown refresh is 60 Hz", 0, true, false, 0.0134},
    };
    for (const Case& c : cases) {
        FakeDisplay display;
        display.pacer.setRefresh(c.hertz, c.on);
        for (int i = 0; i < 100; ++i)
            display.frame(c.work, c.driverHolds);
        EXPECT_FALSE(display.pacer.pacing()) << c.what;
        EXPECT_EQ(display.sleeps, 0) << c.what;
    }
}

TEST(FramePacer, ANewRefreshMeasuresAfresh) {
    FakeDisplay display;
    display.startPacing(60, 0.001);
    ASSERT_TRUE(display.pacer.pacing());
    display.pacer.setRefresh(60, true);
    EXPECT_FALSE(display.pacer.pacing());
    display.frame(0.001);
    EXPECT_EQ(display.sleeps, 0);
}
