// What a player sees and is told, played headless by the game's own
// executable: each script in tests/frontend/scenarios/ must run to its end
// with every expectation met.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Script {
    const char* file;
    std::vector<const char*> prints;  // lines the run must print (what the GUI pass drew)
};

class Scenario : public ::testing::TestWithParam<Script> {};

TEST_P(Scenario, RunsToItsEndWithEveryExpectationMet) {
    std::string cmd = std::string(ANTMEADOW_BINARY) + " sim " + ANTMEADOW_SOURCE_DIR +
                      "/tests/frontend/scenarios/" + GetParam().file + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st)) << out;
    EXPECT_EQ(WEXITSTATUS(st), 0) << out;
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
    for (const char* line : GetParam().prints)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    Feedback, Scenario,
    ::testing::Values(Script{"pages_take_presses.sim", {}}, Script{"cover_hides.sim", {}},
                      Script{"affordability.sim", {}},
                      // The damaged anthill's bar: its hit points, and the pulse of the loss.
                      Script{"raid_alert.sim", {"text \"31 / 80\" ", "frame #ff3b30"}}),
    [](const auto& info) {
        // pages_take_presses.sim -> PagesTakePresses
        std::string name;
        bool up = true;
        for (const char* c = info.param.file; *c && *c != '.'; ++c) {
            if (*c == '_') {
                up = true;
                continue;
            }
            name += up ? char(std::toupper(*c)) : *c;
            up = false;
        }
        return name;
    });

}  // namespace
