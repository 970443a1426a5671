// The interface's scale from the screen: at least a pixel a unit, growing with
// the screen as a game's interface does, 7 mm touch targets where the density
// is known and never past 12 mm; and a browser's canvas described to the engine.
#include "platform/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ScaleCase {
    const char* what;
    pf::Screen screen;
    float want;
};

TEST(UiScale, FromPixelSizeAndDensity) {
    const ScaleCase cases[] = {
        {"the reference desktop", {1280, 720, 0}, 1},
        {"full HD grows with the screen", {1920, 1080, 0}, 1.5f},
        {"4K at unknown density", {3840, 2160, 0}, 3},
        {"past 4K it stops growing", {7680, 4320, 0}, 3},
        {"a small phone upright is never below a pixel a unit", {360, 640, 0}, 1},
        {"a common phone on its side", {915, 412, 0}, 1},
        {"a tablet upright", {768, 1024, 0}, 1},
        {"a phone at full pixel density, turned either way", {1080, 2400, 0}, 1.5f},
        {"the same on its side", {2400, 1080, 0}, 1.5f},
        // 16.5 px/mm: a 48-unit target must be 7 mm, 115.5 px.
        {"a dense phone: 7 mm targets", {1080, 2400, 16.5f}, 7 * 16.5f / 48},
        // 6.4 px/mm (27-inch 4K): by pixels 3, but 48 units would be 22 mm.
        {"a 4K monitor is held to 12 mm", {3840, 2160, 6.4f}, 12 * 6.4f / 48},
        {"a 96 dpi monitor stays at a pixel a unit", {1920, 1080, 3.78f}, 1},
        {"nonsense sizes give one", {0, -5, 0}, 1},
        {"an endless density is unknown", {1280, 720, INFINITY}, 1},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(pf::ui_scale(c.screen), c.want, 1e-4);
    }
}

TEST(UiScale, TouchTargetsAndTextHoldOnEveryScreen) {
    // Whatever the screen, 48 units are at least 48 px and 16-unit text at
    // least 14 px; with a density, 48 units are at least 7 mm.
    for (float w : {320.0f, 360.0f, 915.0f, 2400.0f, 3840.0f})
        for (float h : {320.0f, 640.0f, 1080.0f, 2160.0f})
            for (float ppmm : {0.0f, 3.0f, 10.0f, 18.0f, 30.0f}) {
                float s = pf::ui_scale({w, h, ppmm});
                EXPECT_GE(48 * s, 48) << w << "x" << h;
                EXPECT_GE(16 * s, 14);
                if (ppmm > 0) {
                    EXPECT_GE(48 * s, 7 * ppmm - 1e-3) << w << "x" << h << " " << ppmm;
                }
            }
}

TEST(BrowserScreen, DevicePixelsAndDensityFromTheCssSize) {
    pf::Screen phone = pf::browser_screen(412, 915, 2.625f, true);
    EXPECT_EQ(phone.width, 1082);  // 412 x 2.625, rounded
    EXPECT_EQ(phone.height, 2402);
    EXPECT_NEAR(phone.ppmm, 2.625f * 160 / 25.4f, 1e-3);
    // The phone's interface is then about as many units across as CSS pixels.
    EXPECT_NEAR(phone.width / pf::ui_scale(phone), 412 * 2.625f / (7 * phone.ppmm / 48), 0.5);
    pf::Screen desk = pf::browser_screen(1280, 720, 1, false);
    EXPECT_EQ(desk.width, 1280);
    EXPECT_NEAR(desk.ppmm, 96 / 25.4f, 1e-3);
    EXPECT_EQ(pf::ui_scale(desk), 1);
    pf::Screen odd = pf::browser_screen(800, 600, 0, false);  // no ratio reported
    EXPECT_EQ(odd.width, 800);
}

}  // namespace
