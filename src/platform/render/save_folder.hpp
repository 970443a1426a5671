// The desktop's way with save files: an exported save is written beside the
// saved game, with the time in its name, and "Import save" takes the newest
// save file in that folder (one copied there from another device, or an
// export of this one). The player is told the file's name either way.
#pragma once

#include <string>

#include "platform/front.hpp"

namespace pf {
class Engine;
}

namespace pf::render {

/// Save files kept in `folder` (ending in '/'), handed to `engine`.
SaveFiles save_folder(Engine& engine, const std::string& folder);

}  // namespace pf::render
