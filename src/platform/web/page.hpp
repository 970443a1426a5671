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
#include <vector>

#include "platform/render/input_map.hpp"

namespace pf {
class Engine;
}

namespace pf::web {

struct PageOptions {
    std::vector<render::KeyBinding> keys;  ///< keys of a desktop browser (see InputMap)
    render::Call on_hide;                  ///< saves when the page is hidden or closed
    render::Call on_pause;                 ///< pauses: its shown button is pressed, else called
};

/// Runs the game in the page's canvas. Returns only when no canvas can be
/// drawn in (2); otherwise the browser drives the frames from here on.
int run_page(Engine& e, const PageOptions& options);

/// Tells the page that the store's file changed (it copies it into the
/// browser's storage soon).
void store_written();

/// Why the browser does not keep the store's file, for the player ("the
/// browser's storage is full"); empty while it does.
std::string storage_refused();

}  // namespace pf::web
