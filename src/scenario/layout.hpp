// The runner's view of the interface as laid out on the screen: `layout`
// lists every shown widget with its rectangle in screen pixels, and `layout
// check` finds what a player would find wrong with it (a target too small to
// touch, text too small to read or cut out of its box, a widget off the
// screen, two buttons on top of each other), and in what the last GUI pass
// drew over the meadow (a fill or a text off the screen or partly under a
// widget, a text too small or too long for its box).
#pragma once

#include <iosfwd>

namespace pf {
class Engine;
}

namespace pf::scenario {

/// The smallest text the check lets through, pixels high.
inline constexpr int kSmallestTextPx = 14;
/// The smallest touch target it lets through, pixels each way (and 7 mm where
/// the screen's density is known).
inline constexpr float kSmallestTargetPx = 48;

/// Prints one line per shown widget, in drawing order:
/// `NAME KIND LEFT TOP WIDTH HEIGHT` (pixels, origin top left), and
/// `font PX` after it for a text or a captioned button.
void print_layout(Engine& e, std::ostream& out);

/// Prints one line per problem and returns how many there are.
int check_layout(Engine& e, std::ostream& out);

}  // namespace pf::scenario
