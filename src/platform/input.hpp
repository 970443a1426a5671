// Pointer and touch input as state the frame reads. The host (window or
// scenario runner) feeds events; the engine turns them into per-frame state.
#pragma once

#include <vector>

#include "platform/math.hpp"

namespace pf {

struct Input {
    bool pointer_down = false;   ///< the primary pointer went down this frame
    bool pointer_held = false;   ///< the primary pointer is held
    bool pointer_up = false;     ///< the primary pointer was released this frame
    Vec2 pointer;                ///< its screen position, pixels, origin bottom left
    std::vector<Vec2> touches;   ///< touches held, screen pixels, origin bottom left
    float wheel = 0;             ///< mouse wheel steps this frame (desktop zoom; 0 when
                                 ///< the pointer is over the interface: a panel that
                                 ///< scrolls took it, any other widget spends it)
    bool pointer_on_ui = false;  ///< the press held began on the interface (a button or a
                                 ///< panel): it is the interface's, not a drag of the world
    bool touches_on_ui = false;  ///< a finger of the touches held landed on the interface (a
                                 ///< button or a panel): the gesture is the interface's, and
                                 ///< no pinch of it zooms the world; it lasts until every
                                 ///< finger lifts
};

}  // namespace pf
