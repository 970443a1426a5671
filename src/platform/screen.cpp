#include "platform/screen.hpp"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// The screen the interface was first drawn for, landscape: on a larger one it
// grows with the screen (as a game's interface does), up to kMostByPixels.
constexpr float kReferenceShort = 720, kReferenceLong = 1280;
constexpr float kMostByPixels = 3;
constexpr float kMmPerInch = 25.4f;

bool usable(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

float ui_scale(const Screen& s) {
    if (!usable(s.width) || !usable(s.height)) return 1;
    const float shorter = std::min(s.width, s.height), longer = std::max(s.width, s.height);
    // By pixel size alone: as the reference screen fits into this one, held
    // either way round, but never below one pixel a unit.
    float scale = std::clamp(std::min(shorter / kReferenceShort, longer / kReferenceLong), 1.0f,
                             kMostByPixels);
    if (usable(s.ppmm)) {
        const float touch = kTouchMm * s.ppmm / kTouchUnits;           // 48 units are 7 mm
        const float largest = kLargestTouchMm * s.ppmm / kTouchUnits;  // and at most 12 mm
        scale = std::max({std::min(scale, largest), touch, 1.0f});
    }
    return scale;
}

Screen browser_screen(float css_width, float css_height, float device_pixel_ratio,
                      bool coarse_pointer) {
    const float dpr = usable(device_pixel_ratio) ? device_pixel_ratio : 1;
    Screen s;
    s.width = std::max(1.0f, std::round(css_width * dpr));
    s.height = std::max(1.0f, std::round(css_height * dpr));
    s.ppmm = dpr * (coarse_pointer ? 160.0f : 96.0f) / kMmPerInch;
    return s;
}

}  // namespace pf
