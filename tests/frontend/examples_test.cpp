// The front end's example scripts run headless through the game's own
// executable, as a player's session would: each must end with every
// expectation met.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "sim_script.hpp"

namespace {

using ScriptRun = sim_script::Run;

ScriptRun run_script(const std::string& script) {
    return sim_script::run("examples/" + script);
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
