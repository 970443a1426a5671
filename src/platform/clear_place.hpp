// Where a mark drawn over the meadow (a bar, a line of text) may stand: clear
// of what the interface shows a player to read or press, and inside a room
// (the screen's safe area). Screen pixels, origin top left.
#pragma once

#include <vector>

#include "platform/engine.hpp"

namespace pf {

/// Whether a shown widget is something a player reads or presses: a button,
/// a picture, words, or a face of its own. A frame that only places its
/// children, or fills the screen, is not.
bool reads_or_presses(const Widget& w);

/// Where the shown widgets that a player reads or presses stand, each cut to
/// where it can be seen (a scrolling panel's edges); `except` is left out.
std::vector<ScreenRect> taken_places(Engine& e, const Object* except = nullptr);

/// The place nearest to `want` for a rectangle of its size that lies inside
/// `room` and overlaps nothing `taken` (it may touch them); where no place is
/// free, `want` moved inside the room.
ScreenRect place_clear(const ScreenRect& want, const ScreenRect& room,
                       const std::vector<ScreenRect>& taken);

/// place_clear() for a mark placed every frame: the last answer is kept and
/// given again while the mark is wanted at the same place among the same
/// taken places, which is most frames.
class ClearPlace {
  public:
    ScreenRect operator()(const ScreenRect& want, const ScreenRect& room,
                          const std::vector<ScreenRect>& taken);

  private:
    bool known_ = false;
    ScreenRect want_, room_, at_;
    std::vector<ScreenRect> taken_;
};

}  // namespace pf
