#include "platform/render/pixel_ratio.hpp"

#include <algorithm>
#include <cmath>

namespace pf::render {

namespace {

constexpr double kStep = 0.3;      // at most this much lower a step
constexpr double kPausedMs = 250;  // longer: the page was hidden or held, not slow

}  // namespace

void PixelRatio::set_device(double device) {
    if (!std::isfinite(device) || device <= 0) device = 1;
    if (device == steps_.front()) return;
    steps_.clear();
    steps_.push_back(device);
    // Evenly from the device's ratio down to the lowest, none more than kStep apart.
    if (device > kLowest) {
        const int n = int(std::ceil((device - kLowest) / kStep - 1e-9));
        for (int i = 1; i <= n; ++i) steps_.push_back(device - (device - kLowest) * i / n);
    }
    wait_.assign(steps_.size(), kFirstWaitMs);
    change(0);
}

void PixelRatio::change(size_t step) {
    step_ = step;
    frames_ = 0;
    sum_ = 0;
    kept_ = 0;
    settle_ = kJudged;
}

bool PixelRatio::frame(double ms) {
    if (fixed_ > 0 || !(ms >= 0) || ms > kPausedMs) return false;
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    sum_ += ms;
    if (++frames_ < kJudged) return false;
    const double mean = sum_ / frames_;
    const double judged = sum_;
    frames_ = 0;
    sum_ = 0;
    if (mean > kSlowMs) {
        if (step_ + 1 >= steps_.size()) return false;
        // This step was too slow: it waits longer before it is tried again.
        wait_[step_] = std::min(wait_[step_] * 2, kLongestWaitMs);
        change(step_ + 1);
        return true;
    }
    if (mean > kKeptUpMs) {
        kept_ = 0;
        return false;
    }
    kept_ += judged;
    if (step_ == 0 || kept_ < wait_[step_ - 1]) return false;
    change(step_ - 1);
    return true;
}

}  // namespace pf::render
