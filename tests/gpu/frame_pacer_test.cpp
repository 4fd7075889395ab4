// Holding presents to the refresh where the driver does not, on a clock of
// the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/gpu/frame_pacer.h"

namespace {

// What the driver does with a present: it takes `cost` seconds (a software
// renderer draws the frame there), a little more or less from one present to
// the next by `jitter`, then returns or, holding it, returns at the next
// refresh.
struct Driver {
    bool holds = false;
    double cost = 0;
    double jitter = 0;
};

// Frame work in seconds, by frame number.
using Work = std::function<double(int)>;
Work steady(double seconds) {
    return [seconds](int) { return seconds; };
}
double twoToTenMs(int i) {
    return 0.002 + 0.004 * (i % 3);
}

struct FakeDisplay {
    double now = 100;
    int sleeps = 0;
    int frames = 0;
    std::vector<double> presents; // when each present went to the driver
    std::vector<double> returns;  // when the driver gave it back
    // Sleeps wake a little late, as they do.
    gpu::FramePacer pacer{[this] { return now; },
                          [this](double until) {
                              ++sleeps;
                              if (until > now) now = until + 0.0003;
                          }};

    void frame(double work, const Driver& driver = {}) {
        now += work;
        pacer.beforePresent();
        presents.push_back(now);
        now += driver.cost + driver.jitter * (frames % 3 - 1);
        if (driver.holds) {
            double refresh = pacer.interval();
            now = (std::floor(now / refresh) + 1) * refresh;
        }
        returns.push_back(now);
        ++frames;
        pacer.afterPresent();
    }

    void run(int count, const Work& work, const Driver& driver = {}) {
        for (int i = 0; i < count; ++i)
            frame(work(frames), driver);
    }

    // Frames the driver holds: within five seconds the pacer lets go, and
    // sleeps no more.
    void expectLetGo(const Work& work, const Driver& driver, const char* what) {
        run(300, work, driver);
        EXPECT_FALSE(pacer.pacing()) << what;
        int before = sleeps;
        run(300, work, driver);
        EXPECT_EQ(sleeps, before) << what;
    }

    // Returns from `first` on one refresh apart, each.
    void expectNoneDoubled(size_t first, const char* what) const {
        for (size_t i = first + 1; i < returns.size(); ++i)
            ASSERT_NEAR(returns[i] - returns[i - 1], pacer.interval(), 1e-6) << what << " " << i;
    }
};

} // namespace

TEST(FramePacer, PresentsAreHeldToDeadlinesOneRefreshApartThatDoNotDrift) {
    struct Case {
        const char* what;
        Work work;
        Driver driver;
    } cases[] = {
        {"work of 2 to 10 ms", twoToTenMs, {}},
        // A present that takes most of the frame does not look held.
        {"a software renderer drawing in the present", steady(0.001), {false, 0.010, 0.001}},
    };
    for (const Case& c : cases) {
        FakeDisplay display;
        display.pacer.setRefresh(60, true);
        display.run(600, c.work, c.driver); // ten seconds
        EXPECT_TRUE(display.pacer.pacing()) << c.what;
        // Each present on its deadline (the first one that waited is),
        // or early now and then (a probe).
        int early = 0;
        for (size_t i = 2; i < display.presents.size(); ++i) {
            double late = display.presents[i] - display.presents[1] - double(i - 1) / 60;
            if (late < -1e-9) ++early;
            EXPECT_LT(late, 1e-9) << c.what << " " << i;
            EXPECT_GT(late, -1.0 / 60) << c.what << " " << i;
        }
        EXPECT_LE(early, 600 / gpu::FramePacer::PROBE_PRESENTS) << c.what;
        EXPECT_GE(display.sleeps, 598 - early) << c.what;
    }
}

TEST(FramePacer, ALateFrameIsPresentedAtOnceAndNotFollowedByABurst) {
    FakeDisplay display;
    display.pacer.setRefresh(50, true);
    display.run(10, steady(0.001));
    double before = display.presents.back();
    display.frame(0.045); // two refreshes and more
    EXPECT_NEAR(display.presents.back() - before, 0.045, 1e-9);
    display.run(5, steady(0.001));
    for (size_t i = display.presents.size() - 5; i < display.presents.size(); ++i)
        EXPECT_NEAR(display.presents[i] - display.presents[i - 1], 0.02, 1e-3) << i;
}

// After a reset (a new resolution), the first frame loads and takes long;
// from the next one on, presents are one refresh apart, also when frames
// take most of a refresh.
TEST(FramePacer, FramesRightAfterAResetAreHeld) {
    struct Case {
        int hertz;
        double work;
    } cases[] = {{60, 0.002}, {60, 0.014}, {75, 0.001}, {0, 0.0134}}; // 0: unknown, 60 Hz
    for (const Case& c : cases) {
        FakeDisplay display;
        display.pacer.setRefresh(60, true);
        display.run(100, steady(0.001));
        display.pacer.setRefresh(c.hertz, true);
        size_t first = display.presents.size();
        display.frame(0.5);
        display.run(30, steady(c.work));
        double refresh = 1.0 / (c.hertz ? c.hertz : 60);
        EXPECT_DOUBLE_EQ(display.pacer.interval(), refresh);
        for (size_t i = first + 2; i < display.presents.size(); ++i)
            ASSERT_NEAR(display.presents[i] - display.presents[i - 1], refresh, 1e-9)
                << c.hertz << " Hz, " << c.work << " s, frame " << i - first;
    }
}

// Frames as the holding drivers below get them: their work, and how long the
// driver takes over each present before it holds it.
struct Load {
    const char* what;
    Work work;
    double cost;
};
const Load LOADS[] = {
    {"steady work", steady(0.002), 0},
    {"work of 2 to 10 ms", twoToTenMs, 0},
    {"a software renderer", twoToTenMs, 0.004},
};

TEST(FramePacer, ADriverThatHoldsFromTheStartIsNeverDoubledAndSoonNotWaitedFor) {
    for (const Load& l : LOADS) {
        FakeDisplay display;
        display.pacer.setRefresh(60, true);
        display.expectLetGo(l.work, {true, l.cost, l.cost / 4}, l.what);
        display.expectNoneDoubled(0, l.what);
    }
}

// A compositor starts, then goes: the pacer lets go of presents the driver
// holds, and holds them again once the driver no longer does.
TEST(FramePacer, ADriverThatBeginsToHoldAfterPacingBeganIsNotWaitedFor) {
    for (const Load& l : LOADS) {
        FakeDisplay display;
        display.pacer.setRefresh(60, true);
        display.run(120, l.work, {false, l.cost});
        ASSERT_TRUE(display.pacer.pacing()) << l.what;
        size_t holding = display.returns.size();
        display.expectLetGo(l.work, {true, l.cost}, l.what);
        // The first present held comes back at the refresh after it.
        display.expectNoneDoubled(holding + 1, l.what);

        display.run(gpu::FramePacer::FAST_PRESENTS + 2, l.work, {false, l.cost});
        EXPECT_TRUE(display.pacer.pacing()) << l.what;
        size_t paced = display.presents.size();
        display.run(30, l.work, {false, l.cost});
        for (size_t i = paced + 1; i < display.presents.size(); ++i)
            EXPECT_NEAR(display.presents[i] - display.presents[i - 1], 1.0 / 60, 1e-9)
                << l.what << " " << i;
    }
}

TEST(FramePacer, NothingWaitsWithoutVsyncOrForFramesSlowerThanTheRefresh) {
    struct Case {
        const char* what;
        bool on;
        double work;
    } cases[] = {{"vsync not asked for", false, 0.002}, {"frames slower", true, 0.02}};
    for (const Case& c : cases) {
        FakeDisplay display;
        display.pacer.setRefresh(60, c.on);
        display.run(100, steady(c.work));
        EXPECT_EQ(display.sleeps, 0) << c.what;
        if (!c.on) {
            EXPECT_FALSE(display.pacer.pacing());
        }
    }
}
