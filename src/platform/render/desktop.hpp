// The desktop's small services for the executable: where the game keeps its
// files, and opening a web page in the system browser.
#pragma once

#include <string>

namespace pf::render {

/// The folder for the game's files (ending in '/'), made if missing; "" if none.
std::string pref_dir();
/// Opens an http(s) address in the system browser; anything else is refused.
bool open_url(const std::string& url);

}  // namespace pf::render
