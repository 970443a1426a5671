// `antmeadow shot` on the game's real scenes and world panels: a picture of the
// screen's size, not blank, with the panel standing out from the meadow where
// it is, and the command line's mistakes refused with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/png_file.hpp"

namespace {

namespace fs = std::filesystem;
using app_test::Surface;

class Shots : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("antmeadow_shots_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int shot(const std::string& script, const std::string& name, const std::string& extra = "") {
        fs::path s = dir_ / (name + ".txt");
        std::ofstream(s) << script;
        std::string cmd = "'" + std::string(ANTMEADOW_BINARY) + "' shot --script '" + s.string() +
                          "' --out '" + (dir_ / (name + ".png")).string() + "' " + extra + " >'" +
                          (dir_ / "log.txt").string() + "' 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string log() {
        std::stringstream t;
        t << std::ifstream(dir_ / "log.txt").rdbuf();
        return t.str();
    }
    Surface load(const std::string& name) { return app_test::load_png(dir_ / (name + ".png")); }
    static uint32_t px(const SDL_Surface* s, int x, int y) {
        return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
    }
    static size_t colours(const SDL_Surface* s) {
        std::set<uint32_t> c;
        for (int y = 0; y < s->h; y += 7)
            for (int x = 0; x < s->w; x += 7) c.insert(px(s, x, y));
        return c.size();
    }
    // Share of pixels in a rectangle that differ between two pictures.
    static double differing(const SDL_Surface* a, const SDL_Surface* b, int x0, int y0, int x1,
                            int y1) {
        int n = 0, all = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = x0; x < x1; x += 3, ++all) n += px(a, x, y) != px(b, x, y);
        return all ? double(n) / all : 0;
    }
    fs::path dir_;
};

// A new game, past the tutorial, in the meadow.
// A new game past its tutorial and its first tap (whose hint stands over the anthill).
const std::string kWorld =
    "scene 1\nstep 2\nclick bt3\nrun 2\n"
    "click next\nstep 2\nclick next\nstep 2\nclick next\nstep 2\nclick next\nstep 2\n"
    "click next\nstore set hint int 0\nrun 3\n";

TEST_F(Shots, EverySceneDrawsAScreenful) {
    const char* scripts[] = {"scene 0\nstep 2\n", "scene 1\nstep 2\n",
                             "scene 1\nstep 2\nclick bt3\nstep 2\n", "scene 3\nstep 2\n",
                             "scene 4\nstep 2\n"};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("scene " + std::to_string(n));
        std::string name = "scene" + std::to_string(n);
        ASSERT_EQ(shot(scripts[n], name), 0) << log();
        Surface s = load(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, 1280);
        EXPECT_EQ(s->h, 720);
        EXPECT_GT(colours(s.get()), 20u);  // pictures and text, not one flat colour
    }
}

TEST_F(Shots, WorldPanelsStandOutWhereTheyAre) {
    ASSERT_EQ(shot(kWorld, "meadow"), 0) << log();
    struct Case {
        const char* name;
        const char* open;
        int x0, y0, x1, y1;  // inside the panel, screen pixels
    } cases[] = {
        {"home", "click homeopen\nstep 2\n", 100, 60, 1180, 600},
        {"pause", "click pon\nstep 2\n", 520, 280, 760, 440},
        {"stats", "click openstat\nstep 2\n", 520, 280, 760, 440},
        {"tutorial", "click openteach\nstep 2\n", 200, 150, 1080, 600},
    };
    Surface meadow = load("meadow");
    ASSERT_TRUE(meadow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(shot(kWorld + c.open, c.name), 0) << log();
        Surface s = load(c.name);
        ASSERT_TRUE(s);
        EXPECT_GT(differing(s.get(), meadow.get(), c.x0, c.y0, c.x1, c.y1), 0.5);
    }
}

// A phone held upright and on its side: the meadow fills the screen, the HUD
// keeps its corners, and each panel stands where it should.
TEST_F(Shots, PhoneScreensHeldEitherWay) {
    struct Size {
        int w, h;
    } sizes[] = {{412, 915}, {915, 412}};
    for (const Size& z : sizes) {
        const std::string size = std::to_string(z.w) + " " + std::to_string(z.h);
        SCOPED_TRACE(size);
        const std::string opt = "--size " + size;
        ASSERT_EQ(shot(kWorld, "meadow", opt), 0) << log();
        ASSERT_EQ(shot(kWorld + "set gameob/active false\nstep 2\n", "bare", opt), 0) << log();
        Surface meadow = load("meadow"), bare = load("bare");
        ASSERT_TRUE(meadow && bare);
        EXPECT_EQ(meadow->w, z.w);
        EXPECT_EQ(meadow->h, z.h);
        EXPECT_GT(colours(meadow.get()), 20u);
        // The counters at the top left, the button bar at the bottom right.
        EXPECT_GT(differing(meadow.get(), bare.get(), 16, 16, 140, 50), 0.3);
        EXPECT_GT(differing(meadow.get(), bare.get(), z.w - 290, z.h - 70, z.w - 20, z.h - 20),
                  0.3);
        // The middle of the meadow, where the anthill stands, is left to it.
        EXPECT_LT(differing(meadow.get(), bare.get(), z.w / 2 - 40, z.h / 2 - 40, z.w / 2 + 40,
                            z.h / 2 + 40),
                  0.05);
        struct Case {
            const char* name;
            const char* open;
            int x0, y0, x1, y1;  // inside the panel, screen pixels
        } cases[] = {
            // Under the counters, across the screen.
            {"home", "click homeopen\nstep 2\n", 30, 110, z.w - 30, z.h - 30},
            {"pause", "click pon\nstep 2\n", z.w / 2 - 100, z.h / 2 - 40, z.w / 2 + 100,
             z.h / 2 + 40},
            {"stats", "click openstat\nstep 2\n", z.w / 2 - 100, z.h / 2 - 20, z.w / 2 + 100,
             z.h / 2 + 40},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(shot(kWorld + c.open, c.name, opt), 0) << log();
            Surface s = load(c.name);
            ASSERT_TRUE(s);
            EXPECT_GT(differing(s.get(), meadow.get(), c.x0, c.y0, c.x1, c.y1), 0.5);
        }
    }
}

TEST_F(Shots, SizeOptionAndMistakes) {
    ASSERT_EQ(shot("scene 1\nstep 2\n", "small", "--size 640 360"), 0) << log();
    Surface s = load("small");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
    EXPECT_EQ(shot("scene 1\n", "bad", "--size 10 10"), 2);
    EXPECT_NE(log().find("--size needs"), std::string::npos);
    EXPECT_EQ(shot("scene 1\n", "nostore", "--store ''"), 2);  // no store rather than none given
    EXPECT_NE(log().find("--store needs a file name"), std::string::npos) << log();
    EXPECT_EQ(shot("no such command\n", "broken"), 2);
    EXPECT_FALSE(fs::exists(dir_ / "broken.png"));  // no picture of a broken run
    EXPECT_EQ(shot("scene 1\nexpect timescale > 5\n", "failed"), 1);
    EXPECT_TRUE(fs::exists(dir_ / "failed.png"));  // a failed check still shows the screen
}

}  // namespace
