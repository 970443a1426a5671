// antmeadow: the game's one executable.
//   antmeadow [play] [options]     open the window and play
//   antmeadow sim [options] [FILE] run a scenario headless
//   antmeadow shot --script FILE --out FILE.png [--size W H]
//   antmeadow export FILE | import FILE   the saved game as a file
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "platform/render/data_dir.hpp"

namespace app {

namespace {
// Each command's lines of the usage.
constexpr const char* kPlay =
    "antmeadow [play] [--store FILE] [--seed N] [--size W H] [--set KEY=VALUE]\n"
    "                 [--script-events FILE]\n";
constexpr const char* kSim = "antmeadow sim [--seed N] [--store FILE] [SCRIPT]\n";
constexpr const char* kShot =
    "antmeadow shot --script FILE --out FILE.png [--size W H] [--seed N]\n"
    "                      [--store FILE] [--set KEY=VALUE]\n";
constexpr const char* kExport = "antmeadow export FILE [--store FILE]\n";
constexpr const char* kImport = "antmeadow import FILE [--store FILE] [--yes]\n";
constexpr const char* kPictures = "antmeadow pictures DIR     (the web build's PNG pictures)\n";

std::string full_usage() {
    std::string u;
    for (const char* c : {kPlay, kSim, kShot, kExport, kImport, kPictures})
        u += (u.empty() ? "usage: " : "       ") + std::string(c);
    return u + "       antmeadow --help | --version\n";
}

bool is_help(const std::string& a) {
    return a == "--help" || a == "-h";
}
}  // namespace

int usage(const std::string& msg) {
    std::fprintf(stderr, "antmeadow: %s\n", msg.c_str());
    std::fputs(full_usage().c_str(), stderr);
    return 2;
}

bool have_pictures() {
    std::string err;
    if (!pf::render::asset_dir(&err).empty()) return true;
    std::fprintf(stderr, "antmeadow: %s\n", err.c_str());
    return false;
}

}  // namespace app

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Only --help and --version, as often as they come: the first one counts.
    const bool asks = !args.empty() && std::all_of(args.begin(), args.end(), [](auto& a) {
        return app::is_help(a) || a == "--version";
    });
    if (asks && app::is_help(args[0])) {
        std::fputs(app::full_usage().c_str(), stdout);
        return 0;
    }
    if (asks) {
        std::printf("antmeadow %s\n", ANTMEADOW_VERSION);
        return 0;
    }
    std::string cmd = "play";
    if (!args.empty() && (args[0] == "play" || args[0] == "sim" || args[0] == "shot" ||
                          args[0] == "pictures" || args[0] == "export" || args[0] == "import")) {
        cmd = args[0];
        args.erase(args.begin());
        // `antmeadow sim --help`: that command's usage.
        if (!args.empty() && app::is_help(args[0])) {
            const char* u = cmd == "sim"        ? app::kSim
                            : cmd == "shot"     ? app::kShot
                            : cmd == "pictures" ? app::kPictures
                            : cmd == "export"   ? app::kExport
                            : cmd == "import"   ? app::kImport
                                                : app::kPlay;
            std::printf("usage: %s", u);
            return 0;
        }
    }
    if (cmd == "sim") return app::run_sim(args);
    if (cmd == "shot") return app::run_shot(args);
    if (cmd == "pictures") return app::run_pictures(args);
    if (cmd == "export") return app::run_export(args);
    if (cmd == "import") return app::run_import(args);
    return app::run_play(args);
}
