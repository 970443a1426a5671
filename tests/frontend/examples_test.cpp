// The front end's example scripts run headless through the game's own
// executable, as a player's session would: each must end with every
// expectation met.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ScriptRun {
    int status = -1;
    std::string out;
};

ScriptRun run_script(const std::string& script) {
    std::string cmd = std::string(ANTMEADOW_BINARY) + " sim " + ANTMEADOW_SOURCE_DIR +
                      "/examples/" + script + " 2>&1";
    ScriptRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class ExampleScript : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleScript, RunsToItsEndWithEveryExpectationMet) {
    ScriptRun r = run_script(GetParam());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(FrontEnd, ExampleScript,
                         ::testing::Values("scene0_splash.sim", "scene2_loading.sim",
                                           "scene4_manual.sim", "full_flow.sim"));

}  // namespace
