// A fingerprint of what the window would show: everything the renderer reads
// (the screen's size, the camera, every shown sprite with its place, turn and
// animation frame, the GUI pass's draw list, every shown widget with its
// rectangle and contents, the pointer and hover that light buttons, the
// house advert card). Two equal prints draw the same picture, so a window
// whose print has not changed since its last drawing need not draw again:
// a menu or a paused game rests instead of drawing the same frame 60 times a
// second. Whatever the renderer comes to read must be added here too.
#pragma once

#include <cstdint>

namespace pf {
class Engine;
}

namespace pf::render {

/// Where the mouse hovers, as the renderer is told (drawable pixels).
struct Hover {
    float x = -1, y = -1;
    bool inside = false;
};

/// The print of the engine's current screen.
uint64_t screen_print(Engine& e, const Hover& hover);

}  // namespace pf::render
