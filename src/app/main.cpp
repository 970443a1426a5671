// antmeadow: the game's one executable.
//   antmeadow [play] [options]     open the window and play
//   antmeadow sim [options] [FILE] run a scenario headless
//   antmeadow shot --script FILE --out FILE.png [--size W H]
#include <cstdio>
#include <string>
#include <vector>

#include "app/commands.hpp"
#include "platform/render/data_dir.hpp"

namespace app {

namespace {
constexpr const char* kUsage =
    "usage: antmeadow [play] [--store FILE] [--seed N] [--size W H] [--set KEY=VALUE]\n"
    "       antmeadow sim [--seed N] [--store FILE] [SCRIPT]\n"
    "       antmeadow shot --script FILE --out FILE.png [--size W H] [--seed N]\n"
    "                      [--store FILE] [--set KEY=VALUE]\n"
    "       antmeadow pictures DIR     (the web build's PNG pictures)\n"
    "       antmeadow --help | --version\n";
}  // namespace

// The text goes to stderr, while --help prints the same text to stdout and succeeds. Returning the
// status lets a command end with "return usage(...)".
int usage(const std::string& msg) {
    std::fprintf(stderr, "antmeadow: %s\n", msg.c_str());
    std::fputs(kUsage, stderr);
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
    // Help and version count only as the sole argument. In "play --help" the word reaches
    // run_play, whose option parser refuses it as unknown.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(app::kUsage, stdout);
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("antmeadow %s\n", ANTMEADOW_VERSION);
        return 0;
    }
    // Without a known command word the game is played and args stays whole, so "--seed 5" alone
    // works like "play --seed 5". A mistyped command also lands in run_play and is reported as an
    // unknown option.
    std::string cmd = "play";
    if (!args.empty() &&
        (args[0] == "play" || args[0] == "sim" || args[0] == "shot" || args[0] == "pictures")) {
        cmd = args[0];
        // The command word is dropped because the commands expect only their own arguments.
        args.erase(args.begin());
    }
    if (cmd == "sim") return app::run_sim(args);
    if (cmd == "shot") return app::run_shot(args);
    if (cmd == "pictures") return app::run_pictures(args);
    return app::run_play(args);
}
