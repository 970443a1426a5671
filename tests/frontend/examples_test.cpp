// The front end's example scripts run headless through the game's own
// executable, as a player's session would: each must end with every
// expectation met.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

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

struct Example {
    const char* script;
    std::vector<const char*> prints;  // lines the session must print (the adverts' results)
};

class ExampleScript : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleScript, RunsToItsEndWithEveryExpectationMet) {
    ScriptRun r = run_script(GetParam().script);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
    for (const char* line : GetParam().prints)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    FrontEnd, ExampleScript,
    ::testing::Values(Example{"scene0_splash.sim", {}}, Example{"scene2_loading.sim", {}},
                      Example{"scene4_manual.sim", {}},
                      Example{"full_flow.sim",
                              {"log info The ad was successfully shown.",
                               "log info The ad was skipped before reaching the end."}}));

}  // namespace
