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
    std::string first = "store set speed float 2.5\n", second = "store get speed\n";
    EXPECT_EQ(sim("--store " + db, &first).code, 0);
    Outcome o = sim("--store " + db, &second);
    EXPECT_EQ(o.out, "store speed = float 2.5\n");
    // Without --store the store is in memory and starts empty.
    EXPECT_EQ(sim("", &second).out, "store speed = none\n");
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

// Each command answers --help with its own usage; --help and --version may
// come more than once.
TEST_F(SimBinary, EachCommandsHelpAndRepeatedFlags) {
    const std::pair<const char*, const char*> cases[] = {
        {"sim --help", "usage: antmeadow sim "},
        {"sim -h", "usage: antmeadow sim "},
        {"play --help", "usage: antmeadow [play] "},
        {"shot --help", "usage: antmeadow shot "},
        {"pictures --help", "usage: antmeadow pictures "},
        {"--version --version", "antmeadow "},
        {"--help --version", "usage: antmeadow"},
    };
    for (const auto& [args, start] : cases) {
        Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << args << ": " << o.err;
        EXPECT_EQ(o.out.rfind(start, 0), 0u) << args << ": " << o.out;
        EXPECT_EQ(o.err, "") << args;
    }
}

// Scripts are read up to 16 MB: a device that never ends is refused with a
// message, from a file and from standard input alike.
TEST_F(SimBinary, AScriptThatNeverEndsIsRefused) {
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        Outcome f = sim(device);
        EXPECT_EQ(f.code, 2) << device;
        EXPECT_NE(f.err.find(std::string("the script ") + device + " is longer than 16 MB"),
                  std::string::npos)
            << f.err;
    }
    // Standard input is read a line at a time: an endless line is refused at
    // the limit, random bytes at their first line that is no command.
    Outcome zero = run("sim - < /dev/zero");
    EXPECT_EQ(zero.code, 2);
    EXPECT_NE(zero.out.find("error line 1: the script is longer than 16 MB"), std::string::npos)
        << zero.out;
    EXPECT_EQ(run("sim - < /dev/urandom").code, 2);
}

// Script lines: a byte-order mark before the first is skipped, a number too
// close to 0 for a float is the nearest one, and one beyond a float's range
// is told what range is taken.
TEST_F(SimBinary, ByteOrderMarksTinyNumbersAndTheRangeOfFloats) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xEF\xBB\xBF"
         "echo hello\n",
         ""},
        {"step 5 1e-45\n", ""},
        {"store set v float 1e-45\nstore get v\n", ""},
        {"step 5 1e39\n", "error line 1: expected a number from -3.4e38 to 3.4e38, got 1e39"},
        {"step 5 inf\n", "error line 1: expected a finite number, got inf"},
    };
    for (const auto& [script, error] : cases) {
        Outcome o = sim("'" + file("s.sim", script) + "'");
        EXPECT_EQ(o.code, error.empty() ? 0 : 2) << script << o.out;
        if (!error.empty()) {
            EXPECT_NE(o.out.find(error), std::string::npos) << o.out;
        }
    }
    EXPECT_EQ(sim("'" +
                  file("s.sim",
                       "\xEF\xBB\xBF"
                       "echo hello\n") +
                  "'")
                  .out,
              "hello\n");
}

// A path with a newline or other control characters shows them escaped, so
// the message stays one line.
TEST_F(SimBinary, PathsInMessagesShowControlCharactersEscaped) {
    const fs::path odd = dir_ / "new\nline\x01";
    const std::pair<std::string, std::string> cases[] = {
        {"'" + (odd / "a.sim").string() + "'", "new\\nline\\x01/a.sim"},
        {"--store '" + (odd / "store.db").string() + "' -", "new\\nline\\x01/store.db"},
    };
    const std::string script = "echo ok\n";
    for (const auto& [args, shown] : cases) {
        Outcome o = sim(args, &script);
        const std::string first = o.err.substr(0, o.err.find('\n'));
        EXPECT_NE(first.find(shown), std::string::npos) << o.err;
    }
}

// A count stored as a float where the game keeps an integer (the colony's
// workers) is read as the integer it holds.
TEST_F(SimBinary, ACountStoredAsAFloatIsReadAsTheWholeNumberItHolds) {
    const std::string store = (dir_ / "s.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                           "NULL, value) WITHOUT ROWID; INSERT INTO prefs VALUES('colr', 1, 404.0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string script = "store get colr\n";
    Outcome o = sim("--store '" + store + "'", &script);
    EXPECT_EQ(o.out, "store colr = int 404\n");
    EXPECT_EQ(o.err, "");
}

// Without a display, and with no video driver asked for, the window would
// open where nobody sees it: play says so and ends.
TEST_F(SimBinary, PlayWithoutADisplaySaysSoAndEnds) {
    const std::string store = (dir_ / "s.db").string();
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 '" +
                            std::string(ANTMEADOW_BINARY) + "' play --store '" + store + "' 2> '" +
                            (dir_ / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string err = slurp(dir_ / "err.txt");
    EXPECT_EQ(err.rfind("antmeadow: no display: ", 0), 0u) << err;
    EXPECT_FALSE(fs::exists(store));  // nothing was written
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
