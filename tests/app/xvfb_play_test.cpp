// The real window under Xvfb: SDL mouse, finger, wheel, key and window events
// pushed into the play loop press a menu button, start a new game, step the
// tutorial, tap the anthill's entrance, close its panel with Escape, drag and
// pinch the view, pause with Space, pause on focus loss, and close the window,
// which saves the game. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
        dir_ = fs::temp_directory_path() /
               ("antmeadow_xvfb_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Runs `antmeadow play` with an event script; returns its exit status.
    int play(const std::string& script, std::string& log) {
        fs::path s = dir_ / "events.txt", out = dir_ / "log.txt";
        std::ofstream(s) << script;
        // The X server's client libraries keep allocations to the process's end,
        // so leak checking is left to the headless tests. The game's own exit status goes to a
        // file: xvfb-run's can be its own (it fails now and then to clean up its temporary folder).
        fs::path status = dir_ / "status";
        std::string game = "'" + std::string(ANTMEADOW_BINARY) + "' play --store '" +
                           (dir_ / "store.sqlite").string() + "' --seed 3 --set ads=off" +
                           " --script-events '" + s.string() + "'; echo \\$? >'" + status.string() +
                           "'";
        // Each run looks for a free display from a number of its own: two window
        // tests started at once by ctest would otherwise race for the same one.
        static int run = 0;
        std::string display = std::to_string(100 + (int(getpid()) * 7 + run++) % 800);
        std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " +
                          display + " -s '-screen 0 1280x800x24' sh -c \"" + game + "\" >'" +
                          out.string() + "' 2>&1";
        std::system(cmd.c_str());
        std::stringstream text;
        text << std::ifstream(out).rdbuf();
        log = text.str();
        int code = -1;
        std::ifstream(status) >> code;
        fs::remove(status);
        return code;
    }
    fs::path dir_;
};

TEST_F(Window, MenuNewGameTutorialEntranceDragPinchPauseAndClose) {
    std::string log;
    int rc = play(R"(frames 3
expect_scene 0
frames 200
expect_scene 1
button bt3
frames 90
expect_scene 3
button next
button next
button next
button next
button next
frames 5
expect_hidden next
tap luch
frames 3
expect_active home
key Escape
frames 3
expect_hidden home
mark Main Camera
drag 900 500 700 420 10
frames 3
expect_moved Main Camera
mark Main Camera
touch 300 500 450 560 10
frames 3
expect_moved Main Camera
pinch 640 360 300 120 12
frames 3
expect_zoomed
mark Main Camera
wheel 2
frames 3
expect_zoomed
shot )" + (dir_ / "meadow.png").string() +
                      R"(
key Space
frames 2
expect_timescale 0
key Space
frames 2
expect_timescale 1.5
focus_lost
frames 2
expect_timescale 0
close
)",
                  log);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("event script line"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(dir_ / "meadow.png"));
    EXPECT_GT(fs::file_size(dir_ / "store.sqlite"), 0u);
}

// In play the window draws only what changed: the menu and the pause panel
// rest (no frame drawn while nothing moves, though the game's frames go on),
// a running meadow draws every frame.
TEST_F(Window, MenuAndPausedGameRestAndARunningMeadowDrawsEveryFrame) {
    std::string log;
    int rc = play(R"(frames 203
expect_scene 1
rest 1
button bt3
frames 90
expect_scene 3
button next
button next
button next
button next
button next
frames 5
rest 1
key Space
frames 2
expect_timescale 0
rest 1
close
)",
                  log);
    ASSERT_EQ(rc, 0) << log;
    std::vector<std::pair<int, int>> rests;  // frames, drawn
    std::istringstream lines(log);
    for (std::string l; std::getline(lines, l);) {
        int frames = 0, drawn = 0;
        auto at = l.find("), ");
        if (l.rfind("rest ", 0) == 0 && at != std::string::npos &&
            std::sscanf(l.c_str() + at + 3, "%d frames, %d drawn", &frames, &drawn) == 2)
            rests.push_back({frames, drawn});
    }
    ASSERT_EQ(rests.size(), 3u) << log;
    EXPECT_GT(rests[0].first, 5) << "the menu's frames go on";
    EXPECT_EQ(rests[0].second, 0) << log;
    EXPECT_GT(rests[1].first, 20) << log;
    EXPECT_EQ(rests[1].second, rests[1].first) << "the meadow runs\n" << log;
    EXPECT_EQ(rests[2].second, 0) << log;
}

// Keys act only on what can be pressed now: the open tutorial keeps Space from
// the pause button beneath it, and Left, Right and Escape page and close it;
// Escape resumes a paused game; Home brings the view back to the anthill.
TEST_F(Window, KeysOnTheTutorialAndThePausePanel) {
    std::string log;
    int rc = play(R"(frames 203
expect_scene 1
button bt3
frames 90
expect_scene 3
expect_active TEACH
key Space
frames 2
expect_timescale 1.5
expect_hidden panelpaus
key Right
key Right
key Left
frames 2
expect_active TEACH
key Escape
frames 2
expect_hidden TEACH
expect_timescale 1.5
key Space
frames 2
expect_timescale 0
key Escape
frames 2
expect_timescale 1.5
expect_hidden panelpaus
drag 900 500 700 420 10
frames 3
mark Main Camera
key Home
frames 2
expect_moved Main Camera
close
)",
                  log);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_EQ(log.find("event script line"), std::string::npos) << log;
}

// F12 writes the screen beside the saved game in use (here --store's
// folder) and says where.
TEST_F(Window, F12SavesAScreenshotBesideTheStoreInUse) {
    std::string log;
    int rc = play("frames 203\nexpect_scene 1\nkey F12\nframes 3\nclose\n", log);
    EXPECT_EQ(rc, 0) << log;
    std::vector<fs::path> shots;
    for (const auto& f : fs::directory_iterator(dir_))
        if (f.path().extension() == ".png") shots.push_back(f.path());
    ASSERT_EQ(shots.size(), 1u) << log;
    EXPECT_NE(log.find("screenshot saved to " + shots[0].string()), std::string::npos) << log;
    EXPECT_GT(fs::file_size(shots[0]), 0u);
}

TEST_F(Window, AFailedCheckFailsTheRunAndABadScriptIsRefused) {
    std::string log;
    EXPECT_EQ(play("frames 2\nexpect_scene 4\nclose\n", log), 1) << log;
    EXPECT_NE(log.find("event script line 2: scene is 0, expected 4"), std::string::npos) << log;
    EXPECT_EQ(play("frames two\n", log), 2) << log;
    EXPECT_NE(log.find("not a number: two"), std::string::npos) << log;
}

}  // namespace
