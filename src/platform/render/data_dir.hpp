// Where the game finds its pictures, wherever it was copied or installed: in
// share/antmeadow/ beside the executable's bin/ folder, or beside the
// executable itself in a build tree. ANTMEADOW_ASSETS names another folder
// (development: pictures being drawn).
#pragma once

#include <string>
#include <vector>

namespace pf::render {

/// The folders looked in, in order, for an executable in `exe_dir`;
/// `override_dir` (the environment's ANTMEADOW_ASSETS) alone when not empty.
std::vector<std::string> asset_dirs(const std::string& exe_dir, const std::string& override_dir);

/// The first of `dirs` that is a folder; empty with a message naming every
/// one looked in when none is.
std::string first_folder(const std::vector<std::string>& dirs, std::string* error);

/// The game's picture folder for this executable and environment; empty with
/// a message naming where it looked when there is none.
std::string asset_dir(std::string* error = nullptr);

}  // namespace pf::render
