// How many canvas pixels the page gives each CSS pixel: the device's own
// ratio while the frames keep up; on a phone whose frames run long, one step
// lower at a time, down to kLowest, and a step back up once the frames have
// kept up for a while. A step that proved too slow is tried again only after
// a wait that doubles each time, so the picture does not swing between two
// sharpnesses. The interface is sized in CSS pixels, so only the sharpness
// changes, never the layout. Time is counted in the frames' own lengths.
#pragma once

#include <cstddef>
#include <vector>

namespace pf::render {

class PixelRatio {
  public:
    static constexpr double kLowest = 1.75;    // a phone's picture stays sharp enough
    static constexpr double kSlowMs = 20;      // a frame longer than this on average is slow
    static constexpr double kKeptUpMs = 17.5;  // and one this short keeps up (60 a second)
    static constexpr int kJudged = 30;         // frames averaged for one judgement
    // Kept up this long at a step, the one above is tried again: twice this
    // after it first proved slow, doubling each time it does again.
    static constexpr double kFirstWaitMs = 1000;
    static constexpr double kLongestWaitMs = 120000;

    explicit PixelRatio(double device = 1) { set_device(device); }
    /// The device's ratio (another screen, the browser's zoom): the steps
    /// start again from it.
    void set_device(double device);
    /// One frame took `ms`, from one animation frame to the next. True when
    /// the ratio changed.
    bool frame(double ms);
    /// The ratio to draw at.
    double ratio() const { return fixed_ > 0 ? fixed_ : steps_[step_]; }
    double device() const { return steps_.front(); }
    /// Holds the ratio at `ratio` (tests); 0 follows the frames again.
    void fix(double ratio) { fixed_ = ratio > 0 ? ratio : 0; }

  private:
    void change(size_t step);

    std::vector<double> steps_{1};  // the device's ratio first, kLowest (or it) last
    std::vector<double> wait_{0};   // how long each step waits before it is tried
    size_t step_ = 0;
    double fixed_ = 0;
    int frames_ = 0;   // frames in this judgement
    double sum_ = 0;   // their time, ms
    int settle_ = 0;   // frames left before judging (a change remakes the pictures)
    double kept_ = 0;  // ms the frames have kept up at this step
};

}  // namespace pf::render
