// End-to-end runs of the real `antmeadow sim`: a script from a file and from
// standard input, the exit statuses, the store file kept between runs, the
// command line's own mistakes, and replays of the game's scenes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string out, err;
    int code = -1;
};

class SimBinary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("antmeadow_sim_test_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& text) {
        std::string p = (dir_ / name).string();
        std::ofstream(p) << text;
        return p;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// Runs `antmeadow sim ARGS`, with `input` (if any) on standard input.
    Outcome sim(const std::string& args, const std::string* input = nullptr) {
        std::string cmd = std::string("'") + ANTMEADOW_BINARY + "' sim " + args;
        if (input) cmd += " < '" + file("stdin.sim", *input) + "'";
        cmd += " > '" + (dir_ / "out.txt").string() + "' 2> '" + (dir_ / "err.txt").string() + "'";
        int status = std::system(cmd.c_str());
        Outcome o;
        o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = slurp(dir_ / "out.txt");
        o.err = slurp(dir_ / "err.txt");
        return o;
    }
    fs::path dir_;
};

TEST_F(SimBinary, RunsAScriptFileAndStandardInputAlike) {
    const std::string script =
        "# the store starts empty\nstore get gold\nstore set gold int 7\necho go\n"
        "expect store gold == 7\nstore get gold\n";
    const std::string want = "store gold = none\ngo\nstore gold = int 7\n";
    Outcome a = sim("'" + file("a.sim", script) + "'");
    EXPECT_EQ(a.out, want);
    EXPECT_EQ(a.code, 0) << a.err;
    Outcome b = sim("", &script);
    EXPECT_EQ(b.out, want);
    EXPECT_EQ(b.code, 0) << b.err;
    Outcome c = sim("-", &script);
    EXPECT_EQ(c.out, want);
}

TEST_F(SimBinary, ExitStatusTellsFailuresFromErrors) {
    std::string fail = "store set k int 1\nexpect store k == 2\necho after\n";
    Outcome f = sim("", &fail);
    EXPECT_EQ(f.code, 1);
    EXPECT_EQ(f.out, "FAIL line 2: store k == 2, actual int 1\nafter\n");
    std::string bad = "echo first\nstep x\necho never\n";
    Outcome e = sim("", &bad);
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.out.rfind("first\nerror line 2: ", 0), 0u) << e.out;
    EXPECT_EQ(e.out.find("never"), std::string::npos);
}

TEST_F(SimBinary, StoreFileCarriesOverToTheNextRun) {
    std::string db = "'" + (dir_ / "prefs.db").string() + "'";
    std::string first = "store set hp float 2.5\n", second = "store get hp\n";
    EXPECT_EQ(sim("--store " + db, &first).code, 0);
    Outcome o = sim("--store " + db, &second);
    EXPECT_EQ(o.out, "store hp = float 2.5\n");
    // Without --store the store is in memory and starts empty.
    EXPECT_EQ(sim("", &second).out, "store hp = none\n");
}

TEST_F(SimBinary, BadCommandLinesExitWithTwoAndSayWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"--seed", "--seed needs a value"},
        {"--seed -3", "--seed needs a whole number"},
        {"--seed 12abc", "--seed needs a whole number"},
        {"--store", "--store needs a value"},
        {"--frobnicate", "unknown option --frobnicate"},
        {"a.sim b.sim", "only one script may be given"},
        {"no/such/script.sim", "cannot read the script no/such/script.sim"},
    };
    for (auto& [args, message] : cases) {
        Outcome o = sim(args);
        EXPECT_EQ(o.code, 2) << args;
        EXPECT_NE(o.err.find(message), std::string::npos) << args << ": " << o.err;
        EXPECT_NE(o.err.find("usage: "), std::string::npos) << args;
    }
}

// Every scene of the game loads, lists its buttons and runs a few seconds,
// and the same seed replays it to the same output.
TEST_F(SimBinary, GameScenesRunAndReplay) {
    for (int scene = 0; scene <= 4; ++scene) {
        std::string script = "scene " + std::to_string(scene) +
                             "\nbuttons\nrun 3\ngui\ntimescale\nrun 2 0.1\nbuttons\n";
        Outcome a = sim("--seed 5", &script);
        EXPECT_EQ(a.code, 0) << "scene " << scene << ":\n" << a.out << a.err;
        Outcome b = sim("--seed 5", &script);
        EXPECT_EQ(a.out, b.out) << "scene " << scene;
    }
}

}  // namespace
