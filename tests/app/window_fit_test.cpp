// The desktop window opens within the display's usable area, keeping its
// shape, and tells the engine its screen: pixels, and the density where the
// display reports a believable one.
#include <gtest/gtest.h>

#include "platform/render/window.hpp"

namespace {

TEST(WindowFit, ShrinksToTheUsableAreaKeepingItsShapeNeverGrows) {
    struct Case {
        const char* what;
        int usable_w, usable_h, w, h, want_w, want_h;
    } cases[] = {
        {"fits as asked", 1920, 1040, 1280, 720, 1280, 720},
        {"just fits under its title bar", 1280, 800, 1280, 720, 1280, 720},
        {"a small laptop", 1366, 728, 1280, 720, 1223, 688},
        {"an upright display", 1080, 1880, 1280, 720, 1080, 607},
        {"a large display never grows it", 3840, 2100, 1280, 720, 1280, 720},
        {"an unknown display leaves it", 0, 0, 1280, 720, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = c.w, h = c.h;
        pf::render::fit_window(c.usable_w, c.usable_h, w, h);
        EXPECT_EQ(w, c.want_w);
        EXPECT_EQ(h, c.want_h);
        EXPECT_LE(w, c.usable_w > 0 ? c.usable_w : w);
    }
}

TEST(WindowFit, TheScreenFromTheDrawableAndTheDisplay) {
    pf::Screen s = pf::render::desktop_screen(2560, 1440, 2, 110);
    EXPECT_EQ(s.width, 2560);
    EXPECT_EQ(s.height, 1440);
    EXPECT_NEAR(s.ppmm, 110 * 2 / 25.4f, 1e-3);  // DPI per point, two pixels a point
    EXPECT_EQ(pf::render::desktop_screen(1280, 720, 1, 0).ppmm, 0);      // none reported
    EXPECT_EQ(pf::render::desktop_screen(1280, 720, 1, 20000).ppmm, 0);  // none believable
}

}  // namespace
