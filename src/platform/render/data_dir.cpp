/*
 * Finds the folder that holds the game's pictures. The environment setting and the executable's
 * folder from SDL become an ordered list of candidates, and the first one that exists as a
 * directory wins. If none does, the result is an empty string, and the message names the folders
 * tried.
 */
#include "platform/render/data_dir.hpp"
#include "platform/shown_path.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pf::render {

namespace fs = std::filesystem;

// The installed data folder as seen from the executable's folder.
#ifndef ANTMEADOW_DATA_FROM_BIN
#define ANTMEADOW_DATA_FROM_BIN "../share/antmeadow"
#endif

std::vector<std::string> asset_dirs(const std::string& exe_dir, const std::string& override_dir) {
    if (!override_dir.empty()) return {override_dir};
    fs::path exe = fs::path(exe_dir).lexically_normal();
    if (!exe.has_filename()) exe = exe.parent_path();  // drop a trailing '/'
    // With the default ANTMEADOW_DATA_FROM_BIN, /opt/game/bin/ gives
    // /opt/game/share/antmeadow/assets, then /opt/game/bin/assets. An empty exe_dir leaves both
    // relative to the working directory.
    return {
        (exe / ANTMEADOW_DATA_FROM_BIN / "assets").lexically_normal().string(),  // installed
        (exe / "assets").string(),                                               // a build tree
    };
}

std::string first_folder(const std::vector<std::string>& dirs, std::string* error) {
    std::string looked;
    for (size_t i = 0; i < dirs.size(); ++i) {
        std::error_code ec;
        if (fs::is_directory(dirs[i], ec)) return dirs[i];
        // Three folders read as "a, b and c"; a lone one gets no joining word, because i == 0 is
        // tested first.
        looked += (i == 0 ? "" : i + 1 == dirs.size() ? " and " : ", ") + shown_path(dirs[i]);
    }
    if (error) *error = "cannot find the game's pictures: looked in " + looked;
    return {};
}

std::string asset_dir(std::string* error) {
    const char* env = std::getenv("ANTMEADOW_ASSETS");
    std::string chosen = env ? env : "";
    std::string exe_dir;
    if (char* base = SDL_GetBasePath()) {
        exe_dir = base;
        SDL_free(base);
    }
    std::string err;
    std::string dir = first_folder(asset_dirs(exe_dir, chosen), &err);
    if (dir.empty() && error)
        *error = err + (chosen.empty() ? "; ANTMEADOW_ASSETS can name their folder"
                                       : " (named by ANTMEADOW_ASSETS)");
    return dir;
}

}  // namespace pf::render
