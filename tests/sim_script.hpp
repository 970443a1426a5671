// Runs a scenario script through the game's own executable, headless, as a
// player's session would: its exit status and everything it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sim_script {

struct Run {
    int status = -1;  ///< the exit status, -1 when it did not exit
    std::string out;  ///< standard output and error together
};

/// Runs the script at `path`, relative to the source tree.
inline Run run(const std::string& path) {
    std::string cmd =
        std::string(ANTMEADOW_BINARY) + " sim " + ANTMEADOW_SOURCE_DIR + "/" + path + " 2>&1";
    Run r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace sim_script
