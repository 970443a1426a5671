// The game's desktop window: resizable, high-DPI aware, vsynced. Its loop:
// poll events -> the frame step (engine frame of the real delta, sound,
// drawing when the picture changed) -> present. Closing the window quits
// through the game's quit handler (it saves), losing the focus pauses, F11
// toggles full screen and F12 writes a screenshot.
#pragma once

#include <string>

#include "platform/front.hpp"
#include "platform/screen.hpp"

namespace pf {
class Engine;
}

namespace pf::render {

struct WindowOptions {
    int width = 1280, height = 720;  ///< first size, window points
    std::string title = "antmeadow";
    GameContract game;           ///< the keys; closing the window quits, losing the focus pauses
    std::string screenshot_dir;  ///< where F12 writes, ending in '/'
    std::string event_script;    ///< test hook: a script of events (see event_script.hpp)
    bool hidden = false;         ///< no visible window (tests)
};

/// Shrinks a first window size, keeping its shape, so the window fits the
/// display's usable area (points) with its frame; never grows it.
void fit_window(int usable_w, int usable_h, int& w, int& h);
/// The screen as the desktop has it: the drawable size, and the density from
/// the display's DPI (per window point) and the pixels per point.
Screen desktop_screen(int pixels_w, int pixels_h, float pixels_per_point, float dpi);

/// Why no window could be seen: empty when there is a display to show it on
/// (DISPLAY or WAYLAND_DISPLAY) or a video driver was asked for by name
/// (SDL_VIDEODRIVER); otherwise SDL would fall back to drawing off screen,
/// and the game would run where nobody sees it.
std::string no_display();

/// Runs the window until the game quits or the window is closed. Returns the
/// exit status: 0, 1 when an event script's check failed, 2 when no window
/// could be made, the game's pictures are missing or the event script is
/// malformed.
int run_window(Engine& e, const WindowOptions& options);

}  // namespace pf::render
