// Options shared by `play` and `shot`: the store file, the seed, the screen
// size and `--set key=value` game settings.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string store;  ///< the store file; "" = the command's default
    bool has_seed = false;
    uint64_t seed = 1;
    int width = 1280, height = 720;
    std::map<std::string, std::string> settings;
    std::string script, out, events;  ///< shot: --script, --out; play: --script-events
};

/// Parses the options the command allows (`allowed` holds their names).
/// Returns "" or the message for the usage line.
std::string parse_options(const std::vector<std::string>& args,
                          const std::vector<std::string>& allowed, Options& o);

}  // namespace app
