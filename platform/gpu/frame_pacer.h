// Holds presents to the display's refresh where the driver does not: once
// presents keep coming back faster than the refresh, each one waits for the
// next refresh deadline. Deadlines follow each other by one refresh, so they
// do not drift; a frame that misses its deadline is presented at once and
// the next deadline is one refresh after it, so no burst follows.
#pragma once

#include <functional>

namespace gpu {

class FramePacer {
  public:
    using Clock = std::function<double()>;          // seconds, steady
    using SleepUntil = std::function<void(double)>; // returns at or after that time

    // Presents this many in a row that come back faster than three quarters
    // of the refresh interval mean the driver does not hold them.
    static constexpr int FAST_PRESENTS = 8;

    // The real steady clock and a sleep.
    FramePacer();
    FramePacer(Clock clock, SleepUntil sleepUntil);

    // Refresh rate in hertz (60 when 0 or unknown); `on` false when presents
    // are not to be held (vsync not asked for, or no display to show them).
    // Starts measuring afresh.
    void setRefresh(int hertz, bool on);
    // Before a present: waits for the deadline when pacing.
    void beforePresent();
    // After a present: measures whether the driver holds presents.
    void afterPresent();

    bool pacing() const { return pacing_; }
    double interval() const { return interval_; }

  private:
    Clock clock_;
    SleepUntil sleepUntil_;
    bool on_ = false;
    bool pacing_ = false;
    double interval_ = 1.0 / 60;
    double deadline_ = 0;
    double lastReturn_ = -1;
    int fastPresents_ = 0;
};

} // namespace gpu
