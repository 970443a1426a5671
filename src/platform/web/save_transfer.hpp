// The page's way with save files: an exported save is downloaded (a file in
// the browser's downloads, to carry to another device), and "Import save"
// opens the browser's file picker; the file chosen reaches the game through
// antmeadow_import once the browser has read it.
#pragma once

#include "platform/front.hpp"

namespace pf {
class Engine;
}

namespace pf::web {

/// Save files downloaded from the page and picked into it, for `engine`.
SaveFiles page_save_files(Engine& engine);

}  // namespace pf::web
