/*
 * Switches between two states: pacing, where `beforePresent` sleeps up to a deadline, and letting
 * go, where presents are only timed. The two calls must bracket each present, since `afterPresent`
 * judges it by the times `beforePresent` left. All times are seconds from one clock, and -1 marks
 * a time not yet known.
 */
#include "platform/gpu/frame_pacer.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace gpu {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleepUntilSeconds(double when) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(when))));
}

} // namespace

FramePacer::FramePacer() : FramePacer(steadySeconds, sleepUntilSeconds) {}

FramePacer::FramePacer(Clock clock, SleepUntil sleepUntil)
    : clock_(std::move(clock)), sleepUntil_(std::move(sleepUntil)) {}

void FramePacer::setRefresh(int hertz, bool on) {
    interval_ = 1.0 / (hertz > 0 ? hertz : 60);
    on_ = on;
    pacing_ = false;
    lastReturn_ = -1;
    fastPresents_ = 0;
    if (on) startPacing();
}

void FramePacer::startPacing() {
    pacing_ = true;
    deadline_ = -1;
    lastInside_ = -1;
    heldPresents_ = heldProbes_ = 0;
    toProbe_ = PROBE_PRESENTS;
}

void FramePacer::beforePresent() {
    if (!pacing_) return;
    double now = clock_();
    skipped_ = 0;
    if (toProbe_ > 0) --toProbe_;
    // A late frame restarts the schedule: with a 10 ms interval, a deadline of 50 and a present at
    // 57, the next deadline is 67, not 60.
    if (deadline_ < 0 || now >= deadline_) {
        deadline_ = now + interval_;
    } else if (toProbe_ == 0 && deadline_ - now >= interval_ / 4) {
        // A probe goes out at once; the deadlines stay where they were.
        skipped_ = deadline_ - now;
        toProbe_ = PROBE_PRESENTS;
        deadline_ += interval_;
    } else {
        sleepUntil_(deadline_);
        deadline_ += interval_;
    }
    // Read again after the sleep, so `slept_` is the time really spent, overshoot included.
    sent_ = clock_();
    slept_ = sent_ - now;
}

void FramePacer::afterPresent() {
    if (!on_) return;
    double now = clock_();
    if (pacing_)
        measureHeld(now);
    else
        measureFast(now);
    // Updated last, because both measurements compare with the previous return.
    lastReturn_ = now;
}

// A probe that a driver held spent the sleep it skipped inside the present,
// on top of what the present before took there.
void FramePacer::measureHeld(double now) {
    double inside = now - sent_;
    // A probe that skipped 8 ms after a present of 2 ms counts as held above 6 ms. Ordinary
    // presents leave the count alone, so "in a row" means successive probes.
    if (skipped_ > 0 && lastInside_ >= 0)
        heldProbes_ = inside - lastInside_ > skipped_ / 2 ? heldProbes_ + 1 : 0;
    lastInside_ = inside;
    bool held = lastReturn_ >= 0 && slept_ < interval_ / 32 &&
                std::abs(now - lastReturn_ - interval_) < interval_ / 16;
    heldPresents_ = held ? heldPresents_ + 1 : 0;
    if (heldPresents_ >= HELD_PRESENTS || heldProbes_ >= HELD_PROBES) {
        pacing_ = false;
        fastPresents_ = 0;
    }
}

void FramePacer::measureFast(double now) {
    if (lastReturn_ >= 0 && now - lastReturn_ < interval_ * 15 / 16)
        ++fastPresents_;
    else
        fastPresents_ = 0;
    if (fastPresents_ >= FAST_PRESENTS) {
        // `startPacing` clears the deadline, so it is set afterwards; the very next present then
        // waits.
        startPacing();
        deadline_ = now + interval_;
    }
}

} // namespace gpu
