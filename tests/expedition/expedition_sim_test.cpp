// The example expedition played headless by the game's own executable, from
// the tap on the hive to the hunters wandering again: every expectation of the
// script must hold.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(ExpeditionScript, PlaysFromTheTapToTheFallenHive) {
    std::string cmd = std::string(ANTMEADOW_BINARY) + " sim " + ANTMEADOW_SOURCE_DIR +
                      "/examples/expedition.sim 2>&1";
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
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
    // The siege was under way when the script looked: the hive was struck.
    EXPECT_NE(out.find("@bh:0/beehome.hp = "), std::string::npos) << out;
}

}  // namespace
