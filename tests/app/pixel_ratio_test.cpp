// The page's pixel ratio that follows its frames: down a step at a time while
// frames run long, back up once they keep up, with a wait that doubles for a
// step that proved slow; and the interface the same size in CSS pixels at
// every step.
#include "platform/render/pixel_ratio.hpp"

#include <gtest/gtest.h>

#include "platform/screen.hpp"

namespace {

using pf::render::PixelRatio;

// Plays `frames` frames of `ms` each; returns how many changed the ratio.
int play(PixelRatio& r, double ms, int frames) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) changes += r.frame(ms);
    return changes;
}

// Frames that play until the ratio changes (at most `most`); how many it took.
int until_change(PixelRatio& r, double ms, int most = 100000) {
    for (int i = 1; i <= most; ++i)
        if (r.frame(ms)) return i;
    return -1;
}

TEST(PixelRatio, StepsRunFromTheDevicesRatioToTheLowestInSmallSteps) {
    for (double device : {3.0, 2.625, 2.0, 1.8}) {
        PixelRatio r(device);
        EXPECT_EQ(r.ratio(), device);
        double last = device;
        int steps = 0;
        while (until_change(r, 40) > 0) {
            EXPECT_LT(r.ratio(), last);
            EXPECT_LE(last - r.ratio(), 0.3 + 1e-9) << device;
            last = r.ratio();
            ++steps;
        }
        EXPECT_DOUBLE_EQ(r.ratio(), PixelRatio::kLowest) << device;
        EXPECT_GE(steps, 1);
    }
    // A screen at or below the lowest keeps its own ratio however slow.
    for (double device : {1.0, 1.5, 1.75}) {
        PixelRatio r(device);
        EXPECT_EQ(play(r, 60, 1000), 0);
        EXPECT_EQ(r.ratio(), device);
    }
}

TEST(PixelRatio, FramesThatKeepUpOrPauseLeaveTheRatioAlone) {
    PixelRatio r(2.625);
    EXPECT_EQ(play(r, 16.7, 2000), 0);
    // A hidden page or frames held by a test: long gaps, not slow frames.
    EXPECT_EQ(play(r, 1000, 100), 0);
    // Frames a little slower than the screen but not slow.
    EXPECT_EQ(play(r, 18.5, 2000), 0);
    EXPECT_EQ(r.ratio(), 2.625);
    // Held by a test, the ratio stays however slow the frames.
    r.fix(2.0);
    EXPECT_EQ(play(r, 50, 1000), 0);
    EXPECT_EQ(r.ratio(), 2.0);
    r.fix(0);
    EXPECT_EQ(r.ratio(), 2.625);
}

TEST(PixelRatio, ASlowStepIsTriedAgainAfterAWaitThatDoubles) {
    PixelRatio r(2.625);
    // Slow: one step down, judged after the frames of a judgement.
    const int first = until_change(r, 25);
    EXPECT_GT(first, PixelRatio::kJudged);
    EXPECT_LE(first, 3 * PixelRatio::kJudged);
    const double lower = r.ratio();
    EXPECT_LT(lower, 2.625);
    // Keeping up there: the step above is tried after a wait, and the wait
    // doubles each time the frames prove slow there again.
    double waited = 0;
    for (int round = 0; round < 4; ++round) {
        const int kept = until_change(r, 16);
        ASSERT_GT(kept, 0);
        EXPECT_EQ(r.ratio(), 2.625);
        if (round > 0) {
            EXPECT_NEAR(kept * 16.0, 2 * waited, 2 * PixelRatio::kJudged * 16.0);
        }
        waited = kept * 16.0;
        ASSERT_GT(until_change(r, 25), 0);
        EXPECT_EQ(r.ratio(), lower);
    }
    // The wait stops growing at its longest.
    for (int round = 0; round < 10; ++round) {
        ASSERT_GT(until_change(r, 16), 0);
        ASSERT_GT(until_change(r, 25), 0);
    }
    const int kept = until_change(r, 16);
    EXPECT_LE(kept * 16.0, PixelRatio::kLongestWaitMs + 3 * PixelRatio::kJudged * 16.0);
}

// The interface is sized in CSS pixels: at every step of a phone's ratio its
// scale in CSS pixels is the same, so a change of ratio moves no widget.
TEST(PixelRatio, TheInterfaceKeepsItsSizeInCssPixelsAtEveryStep) {
    for (auto [w, h] : {std::pair{412.0f, 915.0f}, {915.0f, 412.0f}, {360.0f, 800.0f}}) {
        const float device = 2.625f;
        const float css = pf::ui_scale(pf::browser_screen(w, h, device, true)) / device;
        PixelRatio r(device);
        do {
            const float at = float(r.ratio());
            pf::Screen s = pf::browser_screen(w, h, at, true);
            EXPECT_NEAR(pf::ui_scale(s) / at, css, 1e-4f) << w << " x " << h << " at " << at;
            EXPECT_NEAR(s.width / at, w, 1) << at;
        } while (until_change(r, 40) > 0);
    }
}

}  // namespace
