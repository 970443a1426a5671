// The game in a browser page: the web's counterpart of the desktop window.
// The canvas fills the page at the device pixel ratio and follows every
// resize and turn of the phone; frames run from the browser's animation
// frames and never block. Hiding or leaving the page pauses the game and
// saves it as closing the desktop window does; the store's file is copied
// into the browser's storage after the frames that wrote it, at most once a
// second, and at once when the page is hidden. A quit shows that the tab can
// be closed, since a page cannot close itself.
#pragma once

#include <string>

#include "platform/front.hpp"

namespace pf::web {

/// Runs the game in the page's canvas: the keys of a desktop browser, and
/// the game's pause and save when the page is hidden or closed. Returns only
/// when no canvas can be drawn in (2); otherwise the browser drives the
/// frames from here on.
int run_page(Engine& e, const GameContract& game);

/// Tells the page that the store's file changed (it copies it into the
/// browser's storage soon).
void store_written();

/// Why the browser does not keep the store's file, for the player ("the
/// browser's storage is full"); empty while it does.
std::string storage_refused();

}  // namespace pf::web
