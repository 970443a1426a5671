// What of the interface lies over a place of the screen: the shown widgets
// that take presses (a seen panel, a button, a picture), or an open modal
// page, which covers everything. Texts let presses through, and an unseen
// panel only places its children. A widget that steps aside while something
// else stands over it (the minimap, the next-goal line) asks this.
#pragma once

#include <vector>

#include "platform/api.hpp"

namespace frontend {

struct Cover {
    bool modal = false;                 // an open page or panel takes the whole screen
    std::vector<pf::ScreenRect> rects;  // where the other widgets stand, screen pixels
    /// Whether anything of it stands over `r`.
    bool over(const pf::ScreenRect& r) const;
};

/// The cover of every shown widget but `own` (and what they hold or are held
/// by) and those in `skip`, gathered in one walk over the scene.
Cover cover_of_others(pf::Engine& e, const std::vector<pf::Object*>& own,
                      const std::vector<pf::Object*>& skip);

}  // namespace frontend
