// End-to-end runs of the real `antmeadow sim`: a script from a file and from
// standard input, the exit statuses, the store file kept between runs, the
// command line's own mistakes, and replays of the game's scenes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
               ("antmeadow_sim_test_" + std::to_string(::getpid()) + "_" +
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
        return run("sim " + args, input);
    }
    /// Runs `antmeadow ARGS`, with `input` (if any) on standard input.
    Outcome run(const std::string& args, const std::string* input = nullptr) {
        std::string cmd = std::string("'") + ANTMEADOW_BINARY + "' " + args;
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
        {"--store ''", "--store needs a file name"},
        {"/", "the script / is a folder"},
        {"/proc/self/mem", "cannot read the script /proc/self/mem"},  // opens, then fails to read
    };
    for (auto& [args, message] : cases) {
        Outcome o = sim(args);
        EXPECT_EQ(o.code, 2) << args;
        EXPECT_NE(o.err.find(message), std::string::npos) << args << ": " << o.err;
        EXPECT_NE(o.err.find("usage: "), std::string::npos) << args;
    }
}

TEST_F(SimBinary, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* flag : {"--help", "-h"}) {
        Outcome o = run(flag);
        EXPECT_EQ(o.code, 0) << flag;
        EXPECT_EQ(o.out.rfind("usage: antmeadow", 0), 0u) << flag << ": " << o.out;
        EXPECT_NE(o.out.find("antmeadow sim"), std::string::npos) << o.out;
        EXPECT_EQ(o.err, "") << flag;
    }
    Outcome v = run("--version");
    EXPECT_EQ(v.code, 0);
    EXPECT_TRUE(::testing::Matcher<std::string>(
                    ::testing::MatchesRegex("antmeadow [0-9]+\\.[0-9]+\\.[0-9]+\n"))
                    .Matches(v.out))
        << v.out;
}

// A store the game can't use costs the saving, not the game: the run goes on
// in memory, says why on one line, and the menu shows the notice.
TEST_F(SimBinary, AStorePathThatIsAFolderStillRunsTheGame) {
    fs::create_directory(dir_ / "saves");
    const std::string script =
        "store set gold int 7\nstore get gold\nscene 1\nstep\nexpect save_notice/active == true\n";
    Outcome o = sim("--store '" + (dir_ / "saves").string() + "'", &script);
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_EQ(o.out, "store gold = int 7\n");
    EXPECT_NE(o.err.find("the save path is a folder"), std::string::npos) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_TRUE(fs::is_empty(dir_ / "saves"));
    // A store that works shows no notice.
    const std::string fine = "scene 1\nstep\nexpect save_notice/active == false\n";
    EXPECT_EQ(sim("--store '" + (dir_ / "prefs.db").string() + "'", &fine).code, 0);
}

// Writes that never reached the disk make the run fail: here another
// program holds the file's write lock for the whole run.
TEST_F(SimBinary, ARunThatLosesUnsavedKeysDoesNotEndWell) {
    const std::string db = (dir_ / "prefs.db").string();
    const std::string first = "store set gold int 1\n";
    ASSERT_EQ(sim("--store '" + db + "'", &first).code, 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES('x', 0, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string second = "store set gold int 2\nstep\n";
    Outcome o = sim("--store '" + db + "'", &second);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(o.code, 3) << o.err;
    EXPECT_NE(o.err.find("the store lost 1 unsaved key "), std::string::npos) << o.err;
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
