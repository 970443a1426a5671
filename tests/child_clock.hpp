// Waiting on a child process by the CPU time it has had, not by the clock on
// the wall: a test that kills a child "after a while" means after the child
// has done a while of work, which on a busy machine takes far longer than the
// same while of wall time.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace child_clock {

/// The CPU time the process has used (all its threads, user and system), or
/// a negative figure once it has ended.
inline std::chrono::milliseconds cpu_used(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::chrono::milliseconds(-1);
    // The command name stands in parentheses and may hold spaces: the fields
    // counted here start after its closing one (state is field 3).
    const size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return std::chrono::milliseconds(-1);
    // A child that has ended (a zombie until it is waited for) is gone.
    const char state = line[close + 2];
    if (state == 'Z' || state == 'X') return std::chrono::milliseconds(-1);
    std::istringstream fields(line.substr(close + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoll(f);
        if (i == 15) stime = std::stoll(f);
    }
    const long tick = sysconf(_SC_CLK_TCK);
    return std::chrono::milliseconds((utime + stime) * 1000 / (tick > 0 ? tick : 100));
}

/// Returns once the child has used `cpu` of CPU time, has ended, or `cap` of
/// wall time has passed, whichever comes first.
inline void wait_for_cpu(pid_t pid, std::chrono::milliseconds cpu,
                         std::chrono::seconds cap = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + cap;
    while (std::chrono::steady_clock::now() < until) {
        const auto used = cpu_used(pid);
        if (used.count() < 0 || used >= cpu) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace child_clock
