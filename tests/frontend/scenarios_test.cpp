// What a player sees and is told, played headless by the game's own
// executable: each script in tests/frontend/scenarios/ must run to its end
// with every expectation met.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

class Scenario : public ::testing::TestWithParam<const char*> {};

TEST_P(Scenario, RunsToItsEndWithEveryExpectationMet) {
    std::string cmd = std::string(ANTMEADOW_BINARY) + " sim " + ANTMEADOW_SOURCE_DIR +
                      "/tests/frontend/scenarios/" + GetParam() + " 2>&1";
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
}

INSTANTIATE_TEST_SUITE_P(Feedback, Scenario,
                         ::testing::Values("pages_take_presses.sim", "cover_hides.sim",
                                           "affordability.sim"),
                         [](const auto& info) {
                             // pages_take_presses.sim -> PagesTakePresses
                             std::string name;
                             bool up = true;
                             for (const char* c = info.param; *c && *c != '.'; ++c) {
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
