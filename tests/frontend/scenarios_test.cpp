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

#include "sim_script.hpp"

namespace {

struct Script {
    const char* file;
    std::vector<const char*> prints;  // lines the run must print (what the GUI pass drew)
};

class Scenario : public ::testing::TestWithParam<Script> {};

using ScriptRun = sim_script::Run;

ScriptRun run_script(const std::string& file) {
    return sim_script::run("tests/frontend/scenarios/" + file);
}

TEST_P(Scenario, RunsToItsEndWithEveryExpectationMet) {
    ScriptRun r = run_script(GetParam().file);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
    for (const char* line : GetParam().prints)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// The minimap's view frame moves with the camera: moved 50 units east, the
// frame moves a quarter of the map's width (the meadow is 200 units across).
TEST(Minimap, ItsViewFrameFollowsTheCamera) {
    ScriptRun r = run_script("minimap.sim");
    ASSERT_EQ(r.status, 0) << r.out;
    auto after = [&](const std::string& mark, const std::string& line) {
        size_t at = r.out.find(mark);
        EXPECT_NE(at, std::string::npos) << mark;
        at = r.out.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
        float v[4] = {};
        if (at != std::string::npos)
            std::sscanf(r.out.c_str() + at + line.size(), "%f %f %f %f", &v[0], &v[1], &v[2],
                        &v[3]);
        return std::array<float, 4>{v[0], v[1], v[2], v[3]};
    };
    auto map = after("view at 0", "fill #5f8f3eff ");
    auto view0 = after("view at 0", "frame #f4f1e6ff ");
    auto view50 = after("view at 50", "frame #f4f1e6ff ");
    ASSERT_GT(map[2], 0);
    EXPECT_NEAR(view50[0] - view0[0], map[2] / 4, 1.0f);
    EXPECT_NEAR(view50[1], view0[1], 0.01f);
    // At the meadow's middle the frame is centred on the map.
    EXPECT_NEAR(view0[0] + view0[2] / 2, map[0] + map[2] / 2, 1.0f);
}

// The first raid's warning leads to the defender's order button: with the
// home panel open the ring is drawn about that button, and once a defender is
// ordered it is drawn no more.
TEST(FirstRaidHint, TheRingStandsOnTheOrderButtonUntilADefenderIsOrdered) {
    ScriptRun r = run_script("first_raid_hint.sim");
    ASSERT_EQ(r.status, 0) << r.out;
    const size_t open = r.out.find("== home open"), ordered = r.out.find("== ordered");
    ASSERT_NE(open, std::string::npos);
    ASSERT_NE(ordered, std::string::npos);
    const std::string before = r.out.substr(open, ordered - open), after = r.out.substr(ordered);
    EXPECT_NE(before.find("texture hint_ring "), std::string::npos) << before;
    EXPECT_EQ(after.find("texture hint_ring "), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(
    Feedback, Scenario,
    ::testing::Values(Script{"pages_take_presses.sim", {}}, Script{"cover_hides.sim", {}},
                      Script{"affordability.sim", {}}, Script{"minimap.sim", {}},
                      Script{"minimap_phone.sim", {}}, Script{"gameover_summary.sim", {}},
                      Script{"raids_survived.sim", {}}, Script{"raid_wave_saved.sim", {}},
                      Script{"reset_confirm.sim", {}}, Script{"tutorial_upright.sim", {}},
                      Script{"goals_reached.sim", {}}, Script{"goal_feats.sim", {}},
                      Script{"records_kept.sim", {}}, Script{"repair_notice.sim", {}},
                      Script{"shop_pages.sim", {}}, Script{"start_zoom.sim", {}},
                      Script{"first_tap_hint.sim", {"texture hint_ring "}},
                      Script{"first_raid_hint.sim", {}}, Script{"pause_panel.sim", {}},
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
