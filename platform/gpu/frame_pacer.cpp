#include "platform/gpu/frame_pacer.h"

#include <chrono>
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
}

void FramePacer::beforePresent() {
    if (!pacing_) return;
    double now = clock_();
    if (now < deadline_) {
        sleepUntil_(deadline_);
        deadline_ += interval_;
    } else {
        deadline_ = now + interval_;
    }
}

void FramePacer::afterPresent() {
    if (!on_ || pacing_) return;
    double now = clock_();
    if (lastReturn_ >= 0 && now - lastReturn_ < 0.75 * interval_)
        ++fastPresents_;
    else
        fastPresents_ = 0;
    lastReturn_ = now;
    if (fastPresents_ >= FAST_PRESENTS) {
        pacing_ = true;
        deadline_ = now + interval_;
    }
}

} // namespace gpu
