// The game in a browser page: the web's counterpart of the desktop window.
// The canvas fills the page at the device pixel ratio and follows every
// resize and turn of the phone; frames run from the browser's animation
// frames and never block. Hiding or leaving the page pauses the game and
// saves it as closing the desktop window does. The saved game is the
// store's file in IndexedDB, copied at the first save, when the page is
// hidden or left and at a quit; meanwhile the journal keeps what changed in
// localStorage every second and at once when the page ends, since a copy
// into IndexedDB may never finish then. A quit shows that the tab can be
// closed, since a page cannot close itself.
#pragma once

#include <memory>
#include <string>

#include "platform/front.hpp"
#include "platform/store.hpp"

namespace pf {
class Journal;
}

namespace pf::web {

/// Runs the game in the page's canvas: the keys of a desktop browser, and
/// the game's pause and save when the page is hidden or closed. Returns only
/// when no canvas can be drawn in (2); otherwise the browser drives the
/// frames from here on. `journal` (none: no journal) keeps what changed
/// between two copies of the store.
int run_page(Engine& e, const GameContract& game, Journal* journal);

/// The journal of the store on the browser's storage: the pieces in
/// localStorage folded into `store` (read from its copy in IndexedDB) before
/// anything else reads it. Only for a store the browser gave back. `lost`:
/// the store's file could not be read as it was and started empty, so only
/// pieces made before any copy can be folded into it.
std::unique_ptr<Journal> open_journal(Store& store, bool lost);
/// Whether the saved game was read from the browser's storage at the start
/// (one the browser refused is never written over).
bool store_read();
/// Who keeps the saved game: the browser, which promised to or may clear it.
Store::Keeping storage_keeping();

/// Seconds since the browser began to load the page.
double seconds_since_load();

/// Why the browser does not keep the store's file (browser_refuses,
/// browser_full); none while it does.
StoreCause storage_refused();

}  // namespace pf::web
