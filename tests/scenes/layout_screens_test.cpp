// Every scene and every world panel, opened one by one, laid out without a
// fault on screens from a small phone to a 4K desktop, held either way: the
// game's own `layout check`, through the game's executable so the text is
// measured with the font the screen draws it in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Screen {
    int w, h;
    const char* kind;
    const char* edges = "";  // density and safe edges, as `screen` takes them
};

const Screen kScreens[] = {
    {360, 640, "small phone"},
    {640, 360, "small phone"},
    {412, 915, "common phone"},
    {915, 412, "common phone"},
    {1080, 2400, "phone at full pixel density"},
    {2400, 1080, "phone at full pixel density"},
    {768, 1024, "tablet"},
    {2048, 1536, "tablet"},
    {1280, 720, "desktop"},
    {1920, 1080, "desktop"},
    {3840, 2160, "desktop"},
    // Beyond the table: a phone on its side with its notch on the left and a
    // bar at the bottom, at its real density (2.625 px a CSS pixel).
    {2402, 1082, "common phone with a notch", " 16.5 115 0 0 55"},
    // The desktop window on a 1280 x 720 display, less its frame and the panel.
    {1208, 680, "desktop window"},
};

// What each case opens, checks that it shows, lays out and checks, then closes.
struct Case {
    const char* name;
    const char* script;
};

const Case kScenes[] = {
    {"splash", "scene 0\nstep 1\nlayout check\n"},
    {"menu, a game saved", "store set sav int 1\nscene 1\nstep 1\nlayout check\n"},
    {"menu, the new-game question",
     "store set sav int 1\nscene 1\nstep 1\nclick bt2\nstep 1\nexpect panel/shown == true\n"
     "layout check\n"},
    {"menu, about",
     "store set sav int 1\nscene 1\nstep 1\nclick bt5\nstep 1\n"
     "expect book/shown == true\nlayout check\n"},
    {"menu, no game", "store set sav int 0\nscene 1\nstep 1\nlayout check\n"},
    {"loading", "scene 2\nstep 1\nlayout check\n"},
    {"manual", "scene 4\nstep 1\nlayout check\nclick stnpls\nstep 1\nlayout check\n"},
    {"tutorial on a new game",
     "store wipe\nscene 3\nstep 2\nexpect TEACH/shown == true\n"
     "layout check\n"},
};

// A new game in the meadow, past the tutorial.
const char* kWorld =
    "store wipe\nscene 1\nstep 2\nclick bt3\nrun 2\n"
    "click next\nstep 1\nclick next\nstep 1\nclick next\nstep 1\nclick next\nstep 1\n"
    "click next\nstep 2\n";

const Case kPanels[] = {
    // The first tap's hint still waits: its line keeps clear of the HUD.
    {"meadow", "expect first_tap_hint/shown == true\nlayout check\n"},
    {"home", "click homeopen\nstep 1\nexpect home/shown == true\nlayout check\nclick cl\nstep 1\n"},
    {"ant counts", "click pm\nstep 1\nexpect panelm/shown == true\nlayout check\nclick cpm\n"},
    {"statistics",
     "click openstat\nstep 1\nexpect gpanel/shown == true\nlayout check\n"
     "click closestat\nstep 1\n"},
    {"pause",
     "click pon\nstep 1\nexpect panelpaus/shown == true\nlayout check\nclick poff\n"
     "step 1\n"},
    {"shop: ants",
     "click bt1\nstep 1\nexpect p1/shown == true\nlayout check\nclick btclose\n"
     "step 1\n"},
    {"shop: upgrades",
     "click bt2\nstep 1\nexpect p2/shown == true\nlayout check\n"
     "click btclose\nstep 1\n"},
    {"shop: anthill",
     "click bt3\nstep 1\nexpect p3/shown == true\nlayout check\n"
     "click btclose\nstep 1\n"},
    {"tutorial",
     "click openteach\nstep 1\nexpect TEACH/shown == true\nlayout check\n"
     "set TEACH/active false\nstep 1\n"},
    {"no hunter",
     "press mi/manager.clcpanelatac\nstep 1\nexpect panelatac/shown == true\n"
     "layout check\npress mi/manager.closepanelatac\nstep 1\n"},
    {"attack",
     "set mi/manager.colh 3\npress mi/manager.clcpanelatac\nstep 1\n"
     "expect panelatac2/shown == true\nlayout check\n"
     "press mi/manager.closepanelatac\nset mi/manager.colh 0\nstep 1\n"},
    {"under way", "set textpred/active true\nstep 1\nlayout check\nset textpred/active false\n"},
    {"muster", "set panr/active true\nstep 1\nlayout check\nset panr/active false\n"},
    {"repair", "set recoverob/active true\nstep 1\nlayout check\nset recoverob/active false\n"},
    // Repair on: its notice beside or under the toggle, and the next goal's line.
    {"repairing",
     "set mi/manager.hp 40\nset mi/manager.recoverb true\nstep 2\n"
     "expect \"recover note\"/shown == true\nlayout check\n"
     "set mi/manager.recoverb false\nset mi/manager.hp 80\nstep 2\n"},
    {"manual",
     "click pon\nstep 1\nclick openmanual\nstep 1\nexpect manual_book/shown == true\n"
     "layout check\nclick manual_book/close\nstep 1\nclick poff\nstep 1\n"},
    // A raid on a damaged anthill: the banner, the arrow at the screen's
    // edge and the repair toggle, wherever the view is.
    {"raid",
     "set raid/raid.t2 100000\nset raid/raid.t3 100000\nset mi/manager.hp 40\n"
     "set raid/raid.t 0.01\nstep 2\nexpect raid_alert/shown == true\n"
     "expect raid_arrow/shown == true\nlayout check\n"
     "set \"Main Camera\"/pos (-60, 30, -10)\nstep 2\nlayout check\n"
     "set \"Main Camera\"/pos (60, -30, -10)\nstep 2\nlayout check\n"
     "set \"Main Camera\"/pos (0, 0, -10)\nstep 1\n"},
    {"game over", "set mi/manager.hp 0\nstep 3\nexpect gameover/shown == true\nlayout check\n"},
};

class LayoutScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("antmeadow_layout_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Runs a script on a screen; the exit status and what it printed.
    int sim(const Screen& s, const std::string& script, std::string& out) {
        fs::path file = dir_ / "script.sim", log = dir_ / "out.txt";
        std::ofstream(file) << "screen " << s.w << " " << s.h << s.edges << "\n" << script;
        std::string cmd = "'" + std::string(ANTMEADOW_BINARY) + "' sim '" + file.string() + "' >'" +
                          log.string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        out = text.str();
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // One run per screen and table, each case marked in the output, so a
    // fault names its screen and its panel.
    void check_table(const char* prefix, const Case* cases, size_t n) {
        for (const Screen& s : kScreens) {
            std::string script = prefix;
            for (size_t i = 0; i < n; ++i)
                script += std::string("echo == ") + cases[i].name + "\n" + cases[i].script;
            std::string out;
            int rc = sim(s, script, out);
            std::string faults;
            std::istringstream lines(out);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("log ", 0) != 0) faults += line + "\n";
            SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + ", " + s.kind);
            EXPECT_EQ(rc, 0) << faults;
            // Only the case markers: no fault, no failed expectation.
            std::istringstream marked(faults);
            for (std::string line; std::getline(marked, line);)
                EXPECT_EQ(line.rfind("== ", 0), 0u) << line << "\nin:\n" << faults;
        }
    }
    fs::path dir_;
};

TEST_F(LayoutScreens, EverySceneFitsEveryScreen) {
    check_table("", kScenes, std::size(kScenes));
}

TEST_F(LayoutScreens, EveryWorldPanelFitsEveryScreen) {
    check_table(kWorld, kPanels, std::size(kPanels));
}

TEST_F(LayoutScreens, EveryWorldPanelFitsEveryScreenWithTheMinimapShown) {
    // Unfolded on a phone, as on a desktop: each panel and the raid with the
    // map shown (where a panel lies over it, it stands aside).
    check_table((std::string(kWorld) + "set \"minimap watch\"/minimap.opened true\n"
                                       "set \"minimap watch\"/minimap.wanted true\nstep 1\n"
                                       "expect minimap/shown == true\n")
                    .c_str(),
                kPanels, std::size(kPanels));
}

// The first raid draws near: the warning on the anthill stands with every
// panel, the minimap shown and folded away. (Where no place is free, the
// warning's ring stands without its line: the meadow's own case, which asks
// for the line, is left out for a check of the meadow alone.)
TEST_F(LayoutScreens, EveryWorldPanelFitsEveryScreenWithTheRaidWarning) {
    std::vector<Case> cases{{"meadow, the warning", "layout check\n"}};
    cases.insert(cases.end(), kPanels + 1, kPanels + std::size(kPanels));
    for (const char* shown : {"true", "false"})
        check_table((std::string(kWorld) + "set \"minimap watch\"/minimap.opened " + shown +
                     "\nset \"minimap watch\"/minimap.wanted " + shown + "\nstep 1\n" +
                     "click homeopen\nstep 1\nclick cl\nstep 1\nset raid/raid.t 30\n"
                     "set raid/raid.t2 100000\nset raid/raid.t3 100000\nstep 1\n"
                     "expect first_tap_hint/text == \"Raids are coming: order defenders\"\n")
                        .c_str(),
                    cases.data(), cases.size());
}

// A raid under way, its insects off the screen: the banner and the arrow
// with every panel, the minimap shown and folded away.
const char* kRaid =
    "set raid/raid.t2 100000\nset raid/raid.t3 100000\nset @bh:0/beehome.t 100000\n"
    "set raid/raid.t 0.01\nstep 2\n"
    "expect raid_alert/shown == true\nexpect raid_arrow/shown == true\n"
    // The raid stays: its bees stand still far from the anthill.
    "set @v:0/bee.speed 0\nset @v:1/bee.speed 0\n";

TEST_F(LayoutScreens, EveryWorldPanelFitsEveryScreenInARaid) {
    for (const char* shown : {"true", "false"})
        check_table((std::string(kWorld) + "set \"minimap watch\"/minimap.opened " + shown +
                     "\nset \"minimap watch\"/minimap.wanted " + shown + "\nstep 1\n" + kRaid)
                        .c_str(),
                    kPanels, std::size(kPanels));
}

TEST_F(LayoutScreens, EveryWorldPanelFitsEveryScreenWithTheMinimapHidden) {
    check_table((std::string(kWorld) +
                 "set \"minimap watch\"/minimap.opened false\n"
                 "set \"minimap watch\"/minimap.wanted false\nstep 1\n"
                 "expect minimap/shown == false\nexpect \"minimap toggle\"/shown == true\n")
                    .c_str(),
                kPanels, std::size(kPanels));
}

// The main menu's buttons in each of its states: what sets the state up, and
// which buttons it shows.
struct MenuState {
    const char* name;
    const char* script;
    std::vector<std::string> shown;
};

const MenuState kMenuStates[] = {
    {"a game saved",
     "store set sav int 1\nscene 1\nstep 1\n",
     {"bt1", "bt2", "bt4", "bt7", "bt6", "bt5"}},
    {"first start", "store set sav int 0\nscene 1\nstep 1\n", {"bt3", "bt4", "bt7", "bt5"}},
    {"the new-game question kept playing",
     "store set sav int 1\nscene 1\nstep 1\nclick bt2\nstep 1\nclick panel/\"panel no\"\nstep 1\n",
     {"bt1", "bt2", "bt4", "bt7", "bt6", "bt5"}},
    // Shown and hidden while the menu is open: the others close up or make room.
    {"a button hidden while shown",
     "store set sav int 1\nscene 1\nstep 1\nset bt4/active false\n"
     "step 1\n",
     {"bt1", "bt2", "bt7", "bt6", "bt5"}},
    {"a button shown while shown",
     "store set sav int 0\nscene 1\nstep 1\nset bt6/active true\n"
     "step 1\n",
     {"bt3", "bt4", "bt7", "bt6", "bt5"}},
};

struct Box {
    std::string name;
    int left, top, w, h;
};

// The menu buttons a `layout` listing shows, in its order.
std::vector<Box> menu_buttons(const std::string& listing) {
    std::vector<Box> boxes;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream row(line);
        Box b;
        std::string kind;
        if (!(row >> b.name >> kind >> b.left >> b.top >> b.w >> b.h) || kind != "button") continue;
        if (b.name.size() == 3 && b.name.rfind("bt", 0) == 0 && b.name[2] >= '1' &&
            b.name[2] <= '7')
            boxes.push_back(b);
    }
    return boxes;
}

// What is uneven about buttons that should stand as one even column, or in
// even rows: sizes that differ, gaps between rows or within a row that
// differ, rows that are not centred on one line. Empty when even. Screen
// pixels, so a pixel of rounding is allowed.
std::string unevenness(std::vector<Box> boxes) {
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    std::ostringstream out;
    for (const Box& b : boxes)
        if (!near(b.w, boxes[0].w) || !near(b.h, boxes[0].h))
            out << b.name << " is " << b.w << " x " << b.h << ", " << boxes[0].name << " "
                << boxes[0].w << " x " << boxes[0].h << "\n";
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    std::vector<std::vector<Box>> rows;
    for (const Box& b : boxes)
        if (!rows.empty() && near(rows.back()[0].top, b.top))
            rows.back().push_back(b);
        else
            rows.push_back({b});
    auto centre = [](const std::vector<Box>& row) {
        return (row.front().left + row.back().left + row.back().w) / 2;
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<Box>& row = rows[r];
        if (!near(centre(row), centre(rows[0])))
            out << "the row of " << row[0].name << " is centred at " << centre(row) << ", that of "
                << rows[0][0].name << " at " << centre(rows[0]) << "\n";
        for (size_t i = 1; i < row.size(); ++i) {
            const int gap = row[i].left - row[i - 1].left - row[i - 1].w;
            const int first = row[1].left - row[0].left - row[0].w;
            if (!near(gap, first))
                out << row[i - 1].name << " and " << row[i].name << " are " << gap << " apart, "
                    << row[0].name << " and " << row[1].name << " " << first << "\n";
        }
        if (r >= 1) {
            const int gap = row[0].top - rows[r - 1][0].top - rows[r - 1][0].h;
            const int first = rows[1][0].top - rows[0][0].top - rows[0][0].h;
            if (gap < 0 || !near(gap, first))
                out << "the rows of " << rows[r - 1][0].name << " and " << row[0].name << " are "
                    << gap << " apart, the first two " << first << "\n";
        }
    }
    return out.str();
}

// What is wrong with the save row under the menu buttons `boxes`: "Export
// save" and "Import save" must stand side by side in a row of their own, as
// tall as the buttons, together as wide as the widest row above, and under
// the last row by the gap between the rows. Empty when right.
std::string save_row_fault(const std::string& listing, std::vector<Box> boxes) {
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    std::vector<Box> pair;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream row(line);
        Box b;
        std::string kind;
        if ((row >> b.name >> kind >> b.left >> b.top >> b.w >> b.h) && kind == "button" &&
            (b.name == "export_save" || b.name == "import_save"))
            pair.push_back(b);
    }
    if (pair.size() != 2 || boxes.empty()) return "no save row\n";
    std::sort(pair.begin(), pair.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
    std::ostringstream out;
    if (pair[0].name != "export_save") out << "Import save stands before Export save\n";
    if (!near(pair[0].top, pair[1].top) || !near(pair[0].w, pair[1].w))
        out << "the save buttons are not one row of two alike\n";
    if (!near(pair[0].h, boxes[0].h))
        out << "the save row is " << pair[0].h << " tall, the buttons " << boxes[0].h << "\n";
    int left = boxes[0].left, right = boxes[0].left + boxes[0].w, bottom = 0;
    for (const Box& b : boxes) {
        left = std::min(left, b.left);
        right = std::max(right, b.left + b.w);
        bottom = std::max(bottom, b.top + b.h);
    }
    if (!near(pair[0].left, left) || !near(pair[1].left + pair[1].w, right))
        out << "the save row spans " << pair[0].left << " to " << pair[1].left + pair[1].w
            << ", the rows " << left << " to " << right << "\n";
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.top < b.top; });
    int row_gap = -1;
    for (const Box& b : boxes)
        if (b.top > boxes[0].top + 1) {
            row_gap = b.top - boxes[0].top - boxes[0].h;
            break;
        }
    const int gap = pair[0].top - bottom;
    if (gap < 0 || (row_gap >= 0 && !near(gap, row_gap)))
        out << "the save row stands " << gap << " under the last row, the rows " << row_gap
            << " apart\n";
    return out.str();
}

TEST(MenuButtons, UnevennessFindsAGapAndAStagger) {
    // A column with a slot left empty, rows set off to the sides, and the even forms.
    EXPECT_NE(
        unevenness(
            {{"bt3", 46, 314, 320, 60}, {"bt4", 46, 382, 320, 60}, {"bt5", 46, 518, 320, 60}}),
        "");
    EXPECT_NE(
        unevenness(
            {{"bt3", 687, 66, 218, 60}, {"bt4", 462, 134, 218, 60}, {"bt5", 574, 202, 218, 60}}),
        "");
    EXPECT_EQ(
        unevenness(
            {{"bt3", 46, 314, 320, 60}, {"bt4", 46, 382, 320, 60}, {"bt5", 46, 451, 320, 60}}),
        "");
    EXPECT_EQ(unevenness({{"bt1", 462, 66, 218, 60},
                          {"bt2", 688, 66, 218, 60},
                          {"bt4", 462, 134, 218, 60},
                          {"bt6", 688, 134, 218, 60},
                          {"bt5", 575, 202, 218, 60}}),
              "");
}

TEST(MenuButtons, SaveRowFaultFindsAPairOutOfPlace) {
    // A column of two with the pair under it: right, then a slot left
    // between, too narrow, the two swapped, and missing.
    const std::vector<Box> column{{"bt1", 46, 100, 320, 60}, {"bt5", 46, 168, 320, 60}};
    struct {
        const char* listing;
        bool right;
    } cases[] = {
        {"export_save button 46 236 156 60\nimport_save button 210 236 156 60\n", true},
        {"export_save button 46 304 156 60\nimport_save button 210 304 156 60\n", false},
        {"export_save button 46 236 120 60\nimport_save button 174 236 120 60\n", false},
        {"import_save button 46 236 156 60\nexport_save button 210 236 156 60\n", false},
        {"export_save button 46 236 156 60\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(save_row_fault(c.listing, column) == "", c.right) << c.listing;
}

TEST_F(LayoutScreens, TheMenuButtonsStandEvenlyOnEveryScreen) {
    // No slot of a hidden button is left empty, in any state of the menu, and
    // the save row stands under the others.
    for (const Screen& s : kScreens) {
        std::string script;
        for (const MenuState& m : kMenuStates)
            script += std::string("echo == ") + m.name + "\n" + m.script + "layout\n";
        std::string out;
        ASSERT_EQ(sim(s, script, out), 0) << out;
        for (const MenuState& m : kMenuStates) {
            SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + ", " + s.kind + ", " +
                         m.name);
            const size_t from = out.find(std::string("== ") + m.name + "\n");
            ASSERT_NE(from, std::string::npos) << out;
            const size_t to = out.find("\n== ", from + 1);
            std::vector<Box> boxes = menu_buttons(out.substr(from, to - from));
            std::vector<std::string> names;
            for (const Box& b : boxes) names.push_back(b.name);
            std::vector<std::string> want = m.shown;
            std::sort(names.begin(), names.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(names, want);
            EXPECT_EQ(unevenness(boxes), "");
            EXPECT_EQ(save_row_fault(out.substr(from, to - from), boxes), "");
        }
    }
}

TEST_F(LayoutScreens, APhoneHeldUprightScrollsTheHomePanelWithoutMovingTheMeadow) {
    // 412 x 915: the four kinds' blocks stack and run below the screen; a drag
    // up the panel brings the hunters' block into view and leaves the camera.
    std::string out;
    int rc = sim({412, 915, "common phone", ""},
                 std::string(kWorld) +
                     "click homeopen\nstep 1\nget \"Main Camera\"/pos\n"
                     "expect \"home body\"/shown == true\n"
                     "pointer down 200 300\nstep 1\npointer move 200 500\nstep 1\n"
                     "pointer move 200 800\nstep 1\npointer up\nstep 1\n"
                     "get \"Main Camera\"/pos\n"
                     "layout\n",
                 out);
    ASSERT_EQ(rc, 0) << out;
    // The camera did not move under the drag.
    size_t first = out.find("\"Main Camera\"/pos = "), second = out.rfind("\"Main Camera\"/pos = ");
    ASSERT_NE(first, second);
    EXPECT_EQ(out.substr(first, out.find('\n', first) - first),
              out.substr(second, out.find('\n', second) - second));
    // The hunters' upgrade button now stands on the screen, within the panel.
    size_t at = out.find("\nlvluph button ");
    ASSERT_NE(at, std::string::npos) << out;
    std::istringstream row(out.substr(at + 15));
    int left, top, w, h;
    row >> left >> top >> w >> h;
    EXPECT_GE(top, 0);
    EXPECT_LE(top + h, 915);
}

TEST_F(LayoutScreens, AFingerOnAnOrderButtonOrdersOnEveryScreen) {
    // The order buttons stand in the home panel's scrolling body, which is made
    // after them; a finger on a button's middle must still reach the button.
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h) + ", " + s.kind);
        std::string open = std::string(kWorld) + "click homeopen\nstep 1\n", out;
        ASSERT_EQ(sim(s,
                      open + "get buyr/rect.x\nget buyr/rect.y\nget buyr/rect.w\n"
                             "get buyr/rect.h\n",
                      out),
                  0)
            << out;
        auto read = [&](const char* what) {
            size_t at = out.find(std::string("buyr/rect.") + what + " = ");
            return at == std::string::npos ? -1.0f : std::stof(out.substr(at + 13));
        };
        float x = read("x"), y = read("y"), w = read("w"), h = read("h");
        ASSERT_GT(w, 0) << out;
        // The runner's pointer counts from the bottom of the screen.
        const int px = int(x + w / 2), py = int(float(s.h) - (y + h / 2));
        ASSERT_EQ(sim(s,
                      open + "get mi/manager.eat\npointer down " + std::to_string(px) + " " +
                          std::to_string(py) +
                          "\nstep 1\npointer up\nstep 1\nexpect mi/manager.eat < 50\n",
                      out),
                  0)
            << out;
    }
}

}  // namespace
