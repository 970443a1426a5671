// The menu and world example scripts run headless through the game's own
// executable and must end with every expectation met.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

class ColonyExample : public ::testing::TestWithParam<const char*> {};

TEST_P(ColonyExample, RunsToItsEndWithEveryExpectationMet) {
    std::string cmd = std::string(ANTMEADOW_BINARY) + " sim " + ANTMEADOW_SOURCE_DIR +
                      "/examples/" + GetParam() + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int st = pclose(p);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ColonyExample,
                         ::testing::Values("scene1_menu.sim", "scene3_world.sim"));

}  // namespace
