// The screen the game is shown on, as the front that opens it describes it,
// and the interface scale worked out from it.
//
// Widgets are placed and sized in layout units. A unit is ui_scale() screen
// pixels: never less than one pixel, so the interface's 48-unit touch targets
// and 16-unit text stay touchable and readable on the smallest phone; a
// millimetre-sized amount where the density is known; and capped where it
// would only blow the interface up.
//
// Each front sets the screen on the engine (Engine::set_screen):
//   - the desktop front: the renderer's output size in pixels, and the
//     display's DPI from SDL scaled by output size over window size;
//   - a browser front: browser_screen() from the canvas's CSS size and the
//     device pixel ratio.
#pragma once

namespace pf {

struct Screen {
    float width = 1280, height = 720;  ///< drawable size, pixels
    float ppmm = 0;                    ///< pixels per millimetre; 0 when the front cannot tell
    /// The edges a phone's notch, rounded corners or system bars take, pixels
    /// (a browser's env(safe-area-inset-*) times the device pixel ratio). The
    /// interface keeps within them; what fills the screen still covers them.
    float safe_left = 0, safe_top = 0, safe_right = 0, safe_bottom = 0;

    bool operator==(const Screen&) const = default;
};

/// The smallest touch target of the interface, layout units (48 px at scale 1).
inline constexpr float kTouchUnits = 48;
/// The smallest touch target where the density is known, millimetres.
inline constexpr float kTouchMm = 7;
/// Past this a touch target looks blown up, millimetres.
inline constexpr float kLargestTouchMm = 12;

/// Screen pixels per layout unit for this screen.
float ui_scale(const Screen& s);

/// A browser's canvas: its CSS size, window.devicePixelRatio, and whether the
/// pointer is a finger (matchMedia("(pointer: coarse)")). A CSS pixel is a
/// 96th of an inch on a desktop browser and about a 160th on a phone's.
Screen browser_screen(float css_width, float css_height, float device_pixel_ratio,
                      bool coarse_pointer);

}  // namespace pf
