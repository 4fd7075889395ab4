// Holds presents to the display's refresh where the driver does not. With
// vsync asked for on a display, presents are held from the first one on:
// each waits for the next refresh deadline. Deadlines follow each other by
// one refresh, so they do not drift; a frame that misses its deadline is
// presented at once and the next deadline is one refresh after it, so no
// burst follows.
//
// While holding, the pacer goes on measuring whether the driver holds
// presents itself, and lets go where it does:
// - presents keep coming back one refresh apart although the pacer slept
//   little or not at all before them;
// - now and then a present the pacer would sleep before for a good part of
//   a refresh goes out at once (a probe): a driver that holds presents keeps
//   it until its refresh, so the present takes about the sleep skipped longer
//   than the one before; one that does not returns as soon as usual. The time
//   inside the present alone says nothing: a software renderer draws the
//   frame there.
// Let go, it measures as before: presents that keep coming back faster than
// the refresh mean the driver does not hold them, and it holds them again.
#pragma once

#include <functional>

namespace gpu {

class FramePacer {
  public:
    using Clock = std::function<double()>;          // seconds, steady
    using SleepUntil = std::function<void(double)>; // returns at or after that time

    // Presents this many in a row that come back sooner than fifteen
    // sixteenths of the refresh interval after the one before mean the
    // driver does not hold them.
    static constexpr int FAST_PRESENTS = 8;
    // Presents this many in a row one refresh apart (to a sixteenth), the
    // pacer sleeping less than a thirty-second of a refresh before each,
    // mean the driver (or the frame's own work) holds them.
    static constexpr int HELD_PRESENTS = 8;
    // A probe at most every this many held presents; this many probes in a
    // row that the driver held mean it holds presents.
    static constexpr int PROBE_PRESENTS = 60;
    static constexpr int HELD_PROBES = 2;

    // The real steady clock and a sleep.
    FramePacer();
    FramePacer(Clock clock, SleepUntil sleepUntil);

    // Refresh rate in hertz (60 when 0 or unknown); `on` false when presents
    // are not to be held (vsync not asked for, or no display to show them).
    // Holds presents from the next one on and measures afresh.
    void setRefresh(int hertz, bool on);
    // Before a present: waits for the deadline when pacing.
    void beforePresent();
    // After a present: measures whether the driver holds presents.
    void afterPresent();

    bool pacing() const { return pacing_; }
    double interval() const { return interval_; }

  private:
    void startPacing();
    void measureHeld(double now);
    void measureFast(double now);

    Clock clock_;
    SleepUntil sleepUntil_;
    bool on_ = false;
    bool pacing_ = false;
    double interval_ = 1.0 / 60;
    double deadline_ = -1; // none before the first present held
    double lastReturn_ = -1;
    int fastPresents_ = 0;
    // The present under way: when it went to the driver, how long the pacer
    // slept before it, and how long a probe skipped (0 when not a probe).
    double sent_ = 0;
    double slept_ = 0;
    double skipped_ = 0;
    double lastInside_ = -1; // time inside the last present
    int heldPresents_ = 0;
    int heldProbes_ = 0;
    int toProbe_ = PROBE_PRESENTS;
};

} // namespace gpu
